// The real program, started offscreen in a temporary home: it creates its store, and ends cleanly when asked.
#include "platform/sql/Database.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

TEST(Smoke, StartsCreatesItsStoreAndWritesItsPreferencesWhenClosed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QM_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const QString store = home.path() + "/data/Quillmarch/QuillmarchData.rsd";
    const QString prefs = home.path() + "/config/Quillmarch Preferences";
    QStringList tables;
    QString firstCategory;
    const bool ready = QTest::qWaitFor(
        [&] {
            if (!QFile::exists(store)) return false;
            Database db;
            if (!db.connect(store)) return false;
            tables = db.tableList().value_or(QStringList());
            auto rs = db.select("SELECT description FROM categories");
            firstCategory = rs && !rs->eof() ? rs->text(1) : QString();
            return tables.size() == 4 && !firstCategory.isEmpty();
        },
        20000);
    ASSERT_TRUE(ready) << program.readAllStandardError().toStdString();
    EXPECT_EQ(tables, QStringList({"categories", "steps", "backburners", "excuses"}));
    EXPECT_EQ(firstCategory, "Home");

    // Give start-up time to show the window, then ask the program to end as a session would.
    QTest::qWait(1500);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(prefs)) << "closing the window writes the preferences";
}
