// The real program, started offscreen in a temporary home: it creates its store, and ends cleanly when asked.
#include "RealProgram.h"
#include "platform/sql/Database.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

TEST(Smoke, StartsCreatesItsStoreAndWritesItsPreferencesWhenClosed) {
    const ProgramHome home;
    Program program(home);
    ASSERT_TRUE(program.start({"--timings"}));
    // Once start-up has shown the window, its store is made, and the program is asked to end as a session
    // would.
    ASSERT_TRUE(program.painted()) << "start-up showed the window";
    {
        Database db;
        ASSERT_TRUE(db.connect(home.store()));
        EXPECT_EQ(db.tableList().value_or(QStringList()),
                  QStringList({"categories", "steps", "backburners", "excuses"}));
        auto rs = db.select("SELECT description FROM categories");
        ASSERT_TRUE(rs && !rs->eof());
        EXPECT_EQ(rs->text(1), "Home");
    }
    program.signal(SIGTERM);
    EXPECT_TRUE(program.endsCleanly());
    EXPECT_TRUE(QFile::exists(home.prefs())) << "closing the window writes the preferences";
}

// With --timings the program writes each phase of its start to standard error with its time, in the order
// they run, from the process's start to the window's first paint; without it, none.
TEST(Smoke, TimingsListTheStartUpPhasesUpToTheFirstPaint) {
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "with --timings" : "without");
        const ProgramHome home;
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(QM_BINARY), asked ? QStringList{"--timings"} : QStringList{});
        ASSERT_TRUE(program.waitForStarted(10000));
        QByteArray err;
        const bool painted = QTest::qWaitFor(
            [&] {
                err += program.readAllStandardError();
                return err.contains("first paint at");
            },
            asked ? 20000 : 3000);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(15000));
        err += program.readAllStandardError();
        if (!asked) {
            EXPECT_FALSE(painted);
            EXPECT_FALSE(err.contains("timings")) << err.toStdString();
            continue;
        }
        ASSERT_TRUE(painted) << err.toStdString();
        QStringList phases;
        double beforeMain = -1;
        for (const QByteArray& line : err.split('\n')) {
            if (!line.startsWith("quillmarch timings: ")) continue;
            const QString text = QString::fromUtf8(line.mid(20));
            EXPECT_TRUE(
                text.contains(QRegularExpression(R"(( [0-9.]+ ms \(ended at [0-9.]+ ms\)| at [0-9.]+ ms)$)")))
                << text.toStdString();
            phases << text.left(text.indexOf(QRegularExpression(R"( (at )?[0-9.]+ ms)")));
            if (phases.size() == 1)
                beforeMain =
                    QRegularExpression(R"(ended at ([0-9.]+) ms)").match(text).captured(1).toDouble();
        }
        // The clock started with the process: the loader and the libraries before main() come first.
        ASSERT_FALSE(phases.isEmpty());
        EXPECT_EQ(phases.first(), "before main");
        EXPECT_GT(beforeMain, 0.0);
        const QStringList order{"before main",  "Qt",        "open store",    "page check",
                                "schema check", "repair",    "category list", "goal rows",
                                "pause",        "goal list", "board cells",   "show",
                                "first paint"};
        int at = -1;
        for (const QString& phase : order) {
            const int found = static_cast<int>(phases.indexOf(phase));
            EXPECT_GT(found, at) << phase.toStdString() << " in " << phases.join(", ").toStdString();
            at = std::max(at, found);
        }
        EXPECT_EQ(phases.last(), "first paint");
    }
}
