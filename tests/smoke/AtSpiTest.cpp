// The real program as a screen reader on Linux reaches it, over AT-SPI: on a virtual display and a session
// bus of the case's own, with the accessibility bus and its registry started before the program, and pyatspi
// (atspi_toggle.py) in the screen reader's place. Skipped with the reason where one of them is missing.
#include "RealProgram.h"
#include "ui/categories/CategoryMessages.h"
#include "ui/prefs/PrefsWindowMessages.h"
#include "ui/shared/ListRows.h"

#include <iostream>

namespace {

// A session bus of its own, as dbus-run-session gives one; the accessibility bus is started on it by its
// first user and goes with it.
class SessionBus {
public:
    SessionBus() {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!m_daemon.waitForStarted(10000)) return;
        // The daemon writes its address once it takes connections.
        if (!QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, 15000)) return;
        m_address = QString::fromLatin1(m_daemon.readLine().trimmed());
    }
    ~SessionBus() {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// The goal's order and whether it has a completion date, as "order done" or "order pending".
QString goalState(const QString& store, const QString& goal) {
    Database db;
    if (!db.connect(store)) return "(no store)";
    auto rs = db.select("SELECT myorder, completiondate FROM steps WHERE description = ?1", {goal});
    if (!rs || rs->eof()) return "(no goal)";
    return rs->text(1) + (rs->text(2).isEmpty() ? " pending" : " done");
}

// The pending goal of the highest order: the one whose row a tick moves the farthest.
QString lastPendingGoal(const QString& store) {
    Database db;
    if (!db.connect(store)) return "(no store)";
    auto rs =
        db.select("SELECT description FROM steps WHERE parent_id = 0 AND myorder > 0 ORDER BY myorder DESC");
    return rs && !rs->eof() ? rs->text(1) : QString("(no goal)");
}

// How many stored categories bear `name`, with their orders.
QString categoriesNamed(const QString& store, const QString& name) {
    Database db;
    if (!db.connect(store)) return "(no store)";
    auto rs = db.select("SELECT myorder FROM categories WHERE description = ?1 ORDER BY myorder", {name});
    QStringList orders;
    for (; rs && !rs->eof(); rs->moveNext())
        orders << rs->text(1);
    return QString::number(orders.size()) + " (" + orders.join(' ') + ")";
}

// pyatspi is the system's Python's (python3-pyatspi), whichever Python comes first on the path.
QString python() {
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

class AtSpi : public OnDisplay<> {
protected:
    void SetUp() override {
        OnDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (const QString why = missing(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString() << ": the AT-SPI case needs a session bus and pyatspi";
        ASSERT_FALSE(bus.address().isEmpty()) << "the session bus did not start";
    }

    static QString missing() {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return "dbus-daemon is not installed";
        if (!QFile::exists("/usr/share/dbus-1/services/org.a11y.Bus.service"))
            return "at-spi2-core is not installed";
        QProcess check;
        check.start(python(), {"-c", "import pyatspi"});
        if (!check.waitForFinished(60000) || check.exitStatus() != QProcess::NormalExit ||
            check.exitCode() != 0)
            return "python3-pyatspi is not installed";
        return {};
    }

    // What the program and the screen reader share: the case's bus and display, never the user's.
    QProcessEnvironment session() const {
        QProcessEnvironment env;
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        env.insert("DISPLAY", x.display());
        return env;
    }

    // The screen reader's step `args` (see atspi_toggle.py); it waits for what it needs itself.
    void screenReader(const QStringList& args) {
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(session());
        env.remove("AT_SPI_BUS_ADDRESS");
        reader.setProcessEnvironment(env);
        reader.setProcessChannelMode(QProcess::MergedChannels);
        reader.start(python(), QStringList{QM_TESTS_DIR "/smoke/atspi_toggle.py"} + args);
        const bool ended = reader.waitForFinished(180000);
        if (!ended) reader.kill();
        const QString said = QString::fromLocal8Bit(reader.readAll()).trimmed();
        std::cout << "[screen reader] " << said.toStdString() << std::endl;
        ASSERT_TRUE(ended && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0)
            << args.join(' ').toStdString() << ": " << said.toStdString();
    }

    // The program started for the screen reader: the registry first, then the program with accessibility on.
    void startForScreenReader() {
        // The registry runs before the program starts, which finds the accessibility bus only as it starts.
        ASSERT_NO_FATAL_FAILURE(screenReader({"registry"}));
        QProcessEnvironment extra = session();
        extra.insert("AT_SPI_BUS_ADDRESS", ""); // none: the one the session bus names
        extra.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        ASSERT_NO_FATAL_FAILURE(startWithWindow(extra));
        ASSERT_TRUE(QTest::qWaitFor([&] { return home.storeReady(); }, 15000));
    }
    void addGoal(const QString& name) {
        ASSERT_TRUE(x.type(window, "ctrl+n"));
        ASSERT_TRUE(x.xdotool({"type", name}));
        ASSERT_TRUE(x.type(window, "Return"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return goalState(home.store(), name).endsWith(" pending"); }, 30000))
            << name.toStdString() << ": " << goalState(home.store(), name).toStdString();
    }
    QString pid() const { return QString::number(program->pid()); }

    SessionBus bus;
};

TEST_F(AtSpi, ToggleOnAGoalsDoneCellStoresTheGoalAsDone) {
    ASSERT_NO_FATAL_FAILURE(startForScreenReader());
    ASSERT_NO_FATAL_FAILURE(addGoal("Garden"));
    ASSERT_EQ(goalState(home.store(), "Garden"), "1 pending");

    ASSERT_NO_FATAL_FAILURE(
        screenReader({"toggle", QString::number(program->pid()), "Garden", listtext::Done}));

    EXPECT_TRUE(QTest::qWaitFor([&] { return goalState(home.store(), "Garden") == "0 done"; }, 30000))
        << goalState(home.store(), "Garden").toStdString();
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}

// A tick told to the screen reader is read by it afterwards, once the lists show the goal done: the cell it
// was told of must read as that goal's ticked box, wherever the goal's row went, or as gone; never as the
// box of the goal that now stands in the ticked row.
TEST_F(AtSpi, ATickIsReadBackAsTheTickedGoalsBoxOrAsGone) {
    ASSERT_NO_FATAL_FAILURE(startForScreenReader());
    for (const char* goal : {"G01", "G02", "G03"})
        ASSERT_NO_FATAL_FAILURE(addGoal(goal));

    // Completed goals hidden: the ticked row leaves the list and the next goal takes its place.
    ASSERT_NO_FATAL_FAILURE(screenReader({"told", pid(), "G01", listtext::Done}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return goalState(home.store(), "G01") == "0 done"; }, 30000));

    // Completed goals shown: the ticked row moves up among them, past the rows above it.
    const QString last = lastPendingGoal(home.store());
    ASSERT_TRUE(x.type(window, "ctrl+k"));
    ASSERT_NO_FATAL_FAILURE(screenReader({"told", pid(), last, listtext::Done, "G01"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return goalState(home.store(), last) == "0 done"; }, 30000))
        << goalState(home.store(), last).toStdString();
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}

// The All row reads ticked while every category is shown, also after a category is hidden and shown again
// (which refills nothing), and the screen reader hears it change with each click.
TEST_F(AtSpi, TheAllRowIsHeardAndReadTickedWhileEveryCategoryIsShown) {
    ASSERT_NO_FATAL_FAILURE(startForScreenReader());
    ASSERT_NO_FATAL_FAILURE(screenReader({"all-row", pid()}));
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}

// The preferences' pop-ups read as Qt's own pop-ups read: by the entry chosen, labelled by what they choose.
TEST_F(AtSpi, ThePreferencesPopUpsReadTheirEntryAndAreLabelledByWhatTheyChoose) {
    {
        QFile prefs(home.prefs());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(
            "<?xml version=\"1.0\"?>\n<plist><dict><winwidth>1000</winwidth><winheight>700</winheight>"
            "<winsplit2>420</winsplit2><printmultisteps>2</printmultisteps>"
            "<printfontstyle>DejaVu Sans</printfontstyle></dict></plist>\n");
    }
    ASSERT_NO_FATAL_FAILURE(startForScreenReader());
    ASSERT_TRUE(x.type(window, "ctrl+comma"));
    ASSERT_NO_FATAL_FAILURE(
        screenReader({"popups", pid(), prefswin::kStepsName + "=" + prefswin::kStepChoices[2],
                      prefswin::kFontName + "=DejaVu Sans"}));
    ASSERT_NO_FATAL_FAILURE(screenReader({"press", pid(), prefswin::kTitle, prefswin::kCancel}));
    ASSERT_NO_FATAL_FAILURE(screenReader({"shows", pid(), prefswin::kTitle, "hidden"}));
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}

// Once the category manager has stored its new category and closed, its controls, which a screen reader
// still finds, act on nothing: its OK stores the category no second time.
TEST_F(AtSpi, OkOfTheClosedCategoryManagerStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(startForScreenReader());
    ASSERT_NO_FATAL_FAILURE(screenReader({"press", pid(), "Quillmarch", catmsg::kManagerTitle}));
    ASSERT_NO_FATAL_FAILURE(screenReader({"shows", pid(), catmsg::kManagerTitle}));
    ASSERT_NO_FATAL_FAILURE(screenReader({"press", pid(), catmsg::kManagerTitle, catmsg::kAddName}));
    const QString manager = x.otherWindowOf(program->pid(), window);
    ASSERT_FALSE(manager.isEmpty()) << "the manager never showed";
    ASSERT_TRUE(x.write(manager, "Work"));
    ASSERT_TRUE(x.type(manager, "Return"));
    ASSERT_NO_FATAL_FAILURE(screenReader({"press", pid(), catmsg::kManagerTitle, catmsg::kOK}));
    ASSERT_NO_FATAL_FAILURE(screenReader({"shows", pid(), catmsg::kManagerTitle, "hidden"}));
    ASSERT_EQ(categoriesNamed(home.store(), "Work").toStdString(), "1 (2)");

    for (const QString& button : {catmsg::kOK, catmsg::kAddName, catmsg::kOK})
        ASSERT_NO_FATAL_FAILURE(screenReader({"press", pid(), catmsg::kManagerTitle, button}));
    EXPECT_EQ(categoriesNamed(home.store(), "Work").toStdString(), "1 (2)");
    ASSERT_NO_FATAL_FAILURE(screenReader({"shows", pid(), catmsg::kManagerTitle, "hidden"}));
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}

} // namespace
