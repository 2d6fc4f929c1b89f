// The real program ended as its users and their sessions end it: Ctrl+Q typed into its window (also while a
// new goal's name is typed), SIGTERM while it is still starting or while a dialog waits for an answer, a
// crash that leaves its lock behind; and the starts it refuses, with exit status 1: a second copy started
// beside a running one, a store it cannot use.
#include "RealProgram.h"
#include "support/DamagedStore.h"
#include "support/QtPrinters.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The program has its signal handlers in place (it catches SIGTERM): the first moment a quit can be asked
// for.
bool catchesSigterm(qint64 pid) {
    const QByteArray status = bytesOf(QStringLiteral("/proc/%1/status").arg(pid));
    const auto m = QRegularExpression("SigCgt:\\s*([0-9a-f]+)").match(QString::fromLatin1(status));
    return m.hasMatch() && (m.captured(1).toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1)));
}

// The lock's first line names the process that holds it.
QByteArray lockHolder(const ProgramHome& home) {
    return bytesOf(home.lock()).split('\n').value(0);
}

const QByteArray kEarlierPrefs = "<?xml version=\"1.0\"?>\n<plist><dict><winwidth>1000</winwidth>"
                                 "<winheight>700</winheight><winsplit2>420</winsplit2></dict></plist>\n";
// The same with a company logo that cannot be found: start-up tells so in an alert before the window shows,
// and nobody answers it offscreen. Whatever the machine's load, the start cannot end before a signal sent
// once the store is open comes.
const QByteArray kPrefsThatHoldTheStart =
    QByteArray(kEarlierPrefs).replace("<dict>", "<dict><printlogo>aGVsbG8=</printlogo>");

// A store file that is no database at all.
bool writeGarbageStore(const QString& store) {
    QDir().mkpath(QFileInfo(store).absolutePath());
    QFile garbage(store);
    return garbage.open(QIODevice::WriteOnly) && garbage.write(QByteArray(2048, 'z')) == 2048;
}

} // namespace

// The cases typed into the real window.
using SmokeOnDisplay = OnDisplay<>;

TEST_F(SmokeOnDisplay, CtrlQTypedIntoTheWindowEndsTheProgramAndSavesItsPreferences) {
    ASSERT_NO_FATAL_FAILURE(startWithWindow());
    ASSERT_FALSE(QFile::exists(home.prefs())) << "a first run writes its preferences when it ends";

    ASSERT_TRUE(x.type(window, "ctrl+q"));

    EXPECT_TRUE(program->endsCleanly()) << "Ctrl+Q ended the program with status 0";
    EXPECT_TRUE(QFile::exists(home.prefs())) << "the preferences were written";
    EXPECT_TRUE(home.storeReady());
    EXPECT_FALSE(QFile::exists(home.lock())) << "the store was given free";
}

TEST_F(SmokeOnDisplay, CtrlQWhileANewGoalIsNamedStoresTheNameBeforeTheProgramEnds) {
    ASSERT_NO_FATAL_FAILURE(startWithWindow());

    ASSERT_TRUE(x.type(window, "ctrl+n")) << "File > New Goal opens a new row for its name";
    ASSERT_TRUE(x.write(window, "Water the plants"));
    ASSERT_TRUE(x.type(window, "ctrl+q"));

    // An alert would wait for an answer that never comes: the program would not end.
    EXPECT_TRUE(program->endsCleanly()) << "ended with status 0, without an alert";
    EXPECT_EQ(storedNames(home.store()), QStringList{"Water the plants"}) << "the typed name was stored";
    EXPECT_FALSE(QFile::exists(home.lock()));
}

// A start that the store refuses says why in one alert, and ends with status 1 once it is answered.
TEST_F(SmokeOnDisplay, AStoreThatCannotBeUsedEndsTheStartWithStatusOne) {
    const struct {
        const char* name;
        bool (*write)(const QString& store);
    } cases[] = {
        {"damaged pages", writeDamagedStore},
        {"no database", writeGarbageStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramHome own;
        ASSERT_TRUE(c.write(own.store()));
        const QByteArray before = bytesOf(own.store());
        Program refused(own, x.display());
        ASSERT_TRUE(refused.start());
        const QString alert = x.windowOf(refused.pid());
        ASSERT_FALSE(alert.isEmpty()) << "the start shows its alert";
        ASSERT_TRUE(x.type(alert, "Return"));

        EXPECT_TRUE(refused.endsWith(1)) << "a refused start ends with status 1";
        EXPECT_EQ(bytesOf(own.store()), before) << "nothing was written to the store";
        EXPECT_FALSE(QFile::exists(own.prefs()));
    }
}

// The session ends while a dialog waits for the user: the dialog closes as if cancelled and the program quits
// the normal way, without waiting for an answer that nobody will give.
TEST_F(SmokeOnDisplay, SigtermWithADeleteConfirmationOpenDeletesNothingAndQuits) {
    ASSERT_NO_FATAL_FAILURE(startWithWindow());
    ASSERT_TRUE(x.type(window, "ctrl+n"));
    ASSERT_TRUE(x.write(window, "Garden"));
    ASSERT_TRUE(x.type(window, "Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedNames(home.store()) == QStringList{"Garden"}; }, 10000));
    ASSERT_TRUE(x.type(window, "BackSpace"));
    ASSERT_FALSE(x.otherWindowOf(program->pid(), window).isEmpty()) << "Backspace asked to delete the goal";

    program->signal(SIGTERM);

    EXPECT_TRUE(program->endsCleanly()) << "ended by itself with status 0";
    EXPECT_EQ(storedNames(home.store()), QStringList{"Garden"}) << "the confirmation answered Cancel";
    EXPECT_TRUE(QFile::exists(home.prefs())) << "the preferences were written";
    EXPECT_FALSE(QFile::exists(home.lock())) << "the store was closed and given free";
}

TEST_F(SmokeOnDisplay, SigtermWhileAStoreThatCannotBeOpenedIsToldEndsTheStartWithStatusOne) {
    ASSERT_TRUE(writeGarbageStore(home.store()));
    Program refused(home, x.display());
    ASSERT_TRUE(refused.start());
    ASSERT_FALSE(x.windowOf(refused.pid()).isEmpty()) << "the start shows its alert";

    refused.signal(SIGTERM);

    EXPECT_TRUE(refused.endsWith(1)) << "the start ended as refused, without an answer to its alert";
    EXPECT_EQ(bytesOf(home.store()), QByteArray(2048, 'z'));
    EXPECT_FALSE(QFile::exists(home.prefs()));
}

struct Moment {
    const char* name;
    bool (*reached)(const ProgramHome&, const Program&);
    friend void PrintTo(const Moment& moment, std::ostream* os) { *os << moment.name; }
};

class SigtermWhileStarting : public ::testing::TestWithParam<Moment> {};

// The start is held at its alert (see kPrefsThatHoldTheStart), so the signal comes while it is starting,
// never after the window has shown, when writing the preferences at the end would be right.
TEST_P(SigtermWhileStarting, EndsStartUpWithoutAlertsKeepingThePreferences) {
    ProgramHome home;
    {
        QFile prefs(home.prefs());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(kPrefsThatHoldTheStart);
    }
    Program program(home);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetParam().reached(home, program); }, 15000));

    program.signal(SIGTERM);

    // The alert open at the start, or any that came after the signal, would wait for a click that never comes
    // offscreen: the program would not end.
    EXPECT_TRUE(program.endsCleanly()) << "ended by itself with status 0";
    EXPECT_EQ(bytesOf(home.prefs()), kPrefsThatHoldTheStart) << "the preferences are kept";
    EXPECT_FALSE(QFile::exists(home.lock())) << "the store was closed and given free";
    if (QFile::exists(home.store())) {
        Database db;
        ASSERT_TRUE(db.connect(home.store()));
        auto rs = db.select("PRAGMA quick_check");
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->text(1), "ok");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Smoke, SigtermWhileStarting,
    ::testing::Values(Moment{"AsSoonAsItCatchesSignals",
                             [](const ProgramHome&, const Program& p) { return catchesSigterm(p.pid()); }},
                      Moment{"OnceTheStoreIsOpen",
                             [](const ProgramHome& h, const Program&) { return h.storeReady(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Smoke, TheLockOfACrashedCopyIsTakenOverAtTheNextStart) {
    ProgramHome home(testfolders::disk());
    {
        Program crashed(home);
        ASSERT_TRUE(crashed.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return home.storeReady() && QFile::exists(home.lock()); }, 20000));
        crashed.signal(SIGKILL);
        ASSERT_FALSE(crashed.endsCleanly());
    }
    ASSERT_TRUE(QFile::exists(home.lock())) << "a crash leaves its lock behind";

    Program next(home);
    ASSERT_TRUE(next.start({"--timings"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lockHolder(home) == QByteArray::number(next.pid()); }, 20000))
        << "the next start took the lock over";
    ASSERT_TRUE(next.painted()) << "start-up showed the window";
    next.signal(SIGTERM);
    EXPECT_TRUE(next.endsCleanly());
    EXPECT_TRUE(QFile::exists(home.prefs())) << "it ran as usual and wrote its preferences when it ended";
}

TEST_F(SmokeOnDisplay, ASecondCopySaysSoAndLeavesTheFirstOneAlone) {
    {
        QFile prefs(home.prefs());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(kEarlierPrefs);
    }
    Program first(home, x.display());
    ASSERT_TRUE(first.start());
    const QString firstWindow = x.windowOf(first.pid());
    ASSERT_FALSE(firstWindow.isEmpty());
    ASSERT_TRUE(home.storeReady());
    const QByteArray store = bytesOf(home.store());

    Program second(home, x.display());
    ASSERT_TRUE(second.start());
    const QString alert = x.windowOf(second.pid());
    ASSERT_FALSE(alert.isEmpty()) << "the second copy shows its alert";
    ASSERT_TRUE(x.type(alert, "Return"));

    EXPECT_TRUE(second.endsWith(1)) << "the second copy ends once its alert is answered, with status 1";
    EXPECT_TRUE(first.running());
    EXPECT_EQ(bytesOf(home.store()), store);
    EXPECT_EQ(bytesOf(home.prefs()), kEarlierPrefs);
    EXPECT_EQ(lockHolder(home), QByteArray::number(first.pid()));

    ASSERT_TRUE(x.type(firstWindow, "ctrl+q"));
    EXPECT_TRUE(first.endsCleanly());
    EXPECT_NE(bytesOf(home.prefs()), kEarlierPrefs) << "the first copy saved when it ended";
}

namespace {

// A first run's window, 914 x 648 below its menu bar: the board's first cell, the dice, the back-burner box
// (the flame) and the done box (the tick), in the content's own coordinates.
constexpr int kFirstRunContentHeight = 648;
constexpr QPoint kFirstCell{342, 70};
constexpr QPoint kDice{843, 70};
constexpr QPoint kFlame{843, 192};
constexpr QPoint kTick{843, 317};
QPoint inWindow(QSize window, QPoint inContent) {
    return inContent + QPoint(0, window.height() - kFirstRunContentHeight);
}

// A first run's store and preferences, with Home's goals G01 to G10 added.
void makeTenGoals(const ProgramHome& home, const VirtualDisplay& x) {
    Program first(home, x.display());
    ASSERT_TRUE(first.start());
    const QString window = x.windowOf(first.pid());
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.storeReady(); }, 15000));
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    ASSERT_TRUE(first.endsCleanly());
    Database db;
    ASSERT_TRUE(db.connect(home.store()));
    for (int k = 1; k <= 10; ++k)
        ASSERT_TRUE(
            db.execute("INSERT INTO steps (description, creationdate, uchild, myorder, parent_id, cat_id, "
                       "views, bb, priority) SELECT ?1, '2026-01-01 10:00:00', 0, ?2, 0, category_id, 0, "
                       "0, 0 FROM categories WHERE description = 'Home'",
                       {QStringLiteral("G%1").arg(k, 2, 10, QLatin1Char('0')), k}));
}

// What a board drop leaves in the store: whether the file is whole, the goals completed and set aside.
QString dropsStored(const QString& store) {
    Database db;
    if (!db.connect(store)) return "(no store)";
    const auto one = [&](const char* sql) {
        auto rs = db.select(QString::fromLatin1(sql));
        return rs && !rs->eof() ? rs->text(1) : QStringLiteral("(failed)");
    };
    return QStringLiteral("%1, %2 completed, %3 set aside")
        .arg(one("PRAGMA quick_check"), one("SELECT count(*) FROM steps WHERE completiondate IS NOT NULL"),
             one("SELECT count(*) FROM backburners"));
}

} // namespace

// The session ends while a board cell dropped on the tick or the flame waits for another program that holds
// the store (its write lock, or a read it does not end): the drop's action is refused once the wait is over
// and the program quits the normal way, its alert unanswered, the store as it was.
TEST_F(SmokeOnDisplay, SigtermDuringABoardDropsWaitEndsTheProgramWithTheStoreWhole) {
    ProgramHome made;
    ASSERT_NO_FATAL_FAILURE(makeTenGoals(made, x));
    const struct {
        const char* name;
        QPoint at;
    } boxes[] = {{"the tick", kTick}, {"the flame", kFlame}};
    for (const auto& o : kOtherProgramHolds) {
        for (const auto& box : boxes) {
            SCOPED_TRACE(std::string("another program holds ") + o.holds + ", the cell dropped on " +
                         box.name);
            ProgramHome own;
            QDir().mkpath(QFileInfo(own.store()).absolutePath());
            ASSERT_TRUE(QFile::copy(made.store(), own.store()));
            ASSERT_TRUE(QFile::copy(made.prefs(), own.prefs()));
            Program program(own, x.display());
            ASSERT_TRUE(program.start());
            const QString window = x.windowOf(program.pid());
            ASSERT_FALSE(window.isEmpty());
            const QSize size = x.sizeOf(window);
            // A click, where Ctrl+Return would be read with the Control key as it is when handled, which
            // xdotool has let go by then on a loaded machine.
            ASSERT_TRUE(x.click(window, inWindow(size, kDice))) << "the dice draw the board";
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    Database db;
                    auto rs = db.connect(own.store()) ? db.select("SELECT sum(views) FROM steps") : nullptr;
                    return rs && !rs->eof() && rs->integer(1) > 0;
                },
                15000))
                << "the board was drawn";

            Database other;
            ASSERT_TRUE(other.connect(own.store()));
            ASSERT_TRUE(o.take(other));
            ASSERT_TRUE(x.drag(window, inWindow(size, kFirstCell), inWindow(size, box.at)));
            ASSERT_TRUE(program.waitsForTheStore()) << "the drop waited for the other program";
            program.signal(SIGTERM);

            EXPECT_TRUE(program.endsCleanly(30000)) << "ended by itself with status 0";
            ASSERT_TRUE(other.rollback());
            EXPECT_EQ(dropsStored(own.store()), "ok, 0 completed, 0 set aside");
            EXPECT_FALSE(QFile::exists(own.lock())) << "the store was closed and given free";
        }
    }
}
