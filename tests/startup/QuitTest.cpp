// Quitting: File > Quit and Ctrl+Q on the real window, a quit asked for while an operation runs (it waits for
// the operation, so the store is never freed under it), one asked for before the event loop runs, and the
// session's signal while a dialog waits for an answer (the dialog is cancelled first).
#include "StartupFixture.h"

#include "app/QuitOnSignal.h"
#include "menubar/Menu.h"
#include "platform/ui/AlertDialog.h"
#include "support/DamagedStore.h"
#include "ui/categories/winEditCategories.h"
#include "ui/shared/ListRows.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <tuple>

namespace {

// How long a case waits for a program that should end before it gives up: only one that hangs gets there,
// however loaded the machine.
constexpr int kGiveUpMs = 60000;

// Runs the event loop as the program does after start-up; `kick` runs on its first turn. The exit code, or 99
// when the program did not end.
int runEventLoop(const std::function<void()>& kick) {
    QTimer::singleShot(0, kick);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(kGiveUpMs);
    return QApplication::exec();
}

// A preferences file of an earlier run, with values no first run would write.
const QByteArray kEarlierPrefs = "<?xml version=\"1.0\"?>\n<plist><dict><winwidth>1000</winwidth>"
                                 "<winheight>700</winheight><winleft>31</winleft><wintop>57</wintop>"
                                 "<winsplit2>420</winsplit2><soundfx>false</soundfx></dict></plist>\n";

void writePrefs(const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(prefsPath()).absolutePath());
    QFile f(prefsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct QuitWay {
    const char* name;
    std::function<void(winMain&)> quit;
    friend void PrintTo(const QuitWay& way, std::ostream* os) { *os << way.name; }
};

void chooseQuitFromTheFileMenu(winMain& w) {
    // As a user does: the File menu opens (its enabling pass runs) and Quit is clicked.
    QMenu* file = Menu::instance().find("FileMenu")->menu();
    QAction* quit = Menu::instance().find("FileQuit")->action();
    file->popup(w.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(quit).center());
}

void pressCtrlQ(winMain& w) {
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
}

class QuitCommand : public Startup, public ::testing::WithParamInterface<QuitWay> {};

} // namespace

TEST_P(QuitCommand, ClosesTheStoreSavesThePreferencesAndEndsTheProgram) {
    ASSERT_TRUE(startQuillmarch());
    winMain& w = winMain::get();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // No goal is selected and nothing is being edited: Quit does not depend on any of it.
    const int rc = runEventLoop([&] { GetParam().quit(w); });

    EXPECT_EQ(rc, 0) << "the program ended";
    EXPECT_TRUE(Menu::instance().find("FileQuit")->enabled());
    EXPECT_EQ(DatabaseMethods::DB, nullptr) << "the store is closed";
    EXPECT_TRUE(QFile::exists(prefsPath())) << "the preferences are written";
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Startup, QuitCommand,
                         ::testing::Values(QuitWay{"FileQuit", chooseQuitFromTheFileMenu},
                                           QuitWay{"CtrlQ", pressCtrlQ}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

void closeTheWindow() {
    winMain::get().close();
}

// The session's SIGTERM, handled as a real alert's event loop would handle it.
void sigterm() {
    installQuitOnSignal();
    ::raise(SIGTERM);
    QCoreApplication::processEvents();
}

struct QuitRequest {
    const char* name;
    void (*ask)();
    friend void PrintTo(const QuitRequest& request, std::ostream* os) { *os << request.name; }
};

class QuitDuringAnOperation : public Startup, public ::testing::WithParamInterface<QuitRequest> {};

} // namespace

TEST_P(QuitDuringAnOperation, WaitsUntilTheOperationHasEnded) {
    ASSERT_TRUE(startQuillmarch());
    winMain& w = winMain::get();
    Database* db = DatabaseMethods::DB.get();
    for (int order = 1; order <= 3; ++order)
        ASSERT_TRUE(
            db->execute("INSERT INTO steps (description, myorder, parent_id, cat_id, views, bb, priority, "
                        "uchild) VALUES (?1, ?2, 0, 1, 0, 0, 0, 0)",
                        {QStringLiteral("Goal %1").arg(order), order}));
    // A store that refuses every change of a goal: the rattle's view counts fail inside its transaction.
    ASSERT_TRUE(
        db->execute("CREATE TRIGGER refuse BEFORE UPDATE ON steps BEGIN SELECT RAISE(ABORT, 'refused'); "
                    "END"));
    bool asked = false;
    bool storeKeptDuringTheAlert = false;
    doubles.alerts->whileShown = [&](const QString&) {
        if (asked) return;
        asked = true;
        GetParam().ask();
        storeKeptDuringTheAlert = DatabaseMethods::DB.get() == db && db->isOpen();
    };

    const int rc = runEventLoop([&] {
        QTest::mousePress(w.RattleCanvas, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseRelease(w.RattleCanvas, Qt::LeftButton, {}, QPoint(40, 40));
    });

    ASSERT_TRUE(asked) << "the refused write showed an alert";
    EXPECT_TRUE(storeKeptDuringTheAlert) << "nothing freed the store under the running operation";
    EXPECT_EQ(rc, 0) << "the quit was carried out once the operation had ended";
    EXPECT_EQ(DatabaseMethods::DB, nullptr);
    EXPECT_TRUE(QFile::exists(prefsPath()));
    for (const QString& message : doubles.alerts->messages)
        EXPECT_FALSE(message.contains("no database is open")) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Startup, QuitDuringAnOperation,
                         ::testing::Values(QuitRequest{"WindowClose", closeTheWindow},
                                           QuitRequest{"Sigterm", sigterm}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, AQuitBeforeTheEventLoopEndsStartUpCleanly) {
    installQuitOnSignal();
    // The session ends the program while it starts: the signal is seen in the pause, or by an alert's own
    // event loop (here the one about a company logo that cannot be found).
    const QByteArray noLogo =
        QByteArray(kEarlierPrefs).replace("<dict>", "<dict><printlogo>aGVsbG8=</printlogo>");
    const struct {
        const char* name;
        QByteArray prefs;
        QStringList alerts;
    } cases[] = {
        {"in the pause", kEarlierPrefs, {}},
        {"in an alert while starting",
         noLogo,
         {"Quillmarch could not locate your Company logo. Please relocate your "
          "logo in the Preferences."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePrefs(c.prefs);
        QuillmarchApp starting;
        setApp(&starting);
        QStringList seen;
        starting.onStep = [&](const QString& s) {
            seen << s;
            if (s == "pause" && c.alerts.isEmpty()) ::raise(SIGTERM);
        };
        doubles.alerts->messages.clear();
        doubles.alerts->whileShown = [](const QString&) { sigterm(); };

        EXPECT_FALSE(startQuillmarch()) << "start-up ends without running the event loop";

        EXPECT_EQ(doubles.alerts->messages, c.alerts) << "no alert but the one open when the quit came";
        EXPECT_FALSE(winMain::get().isVisible());
        EXPECT_EQ(DatabaseMethods::DB, nullptr) << "the store is closed";
        EXPECT_EQ(fileBytes(prefsPath()), c.prefs) << "the preferences are kept as they were";
        QLockFile again(StoreOpening::file() + ".lock");
        EXPECT_TRUE(again.tryLock(0)) << "the store is free for the next start";
        delete &winMain::get();
        setApp(app.get());
    }
}

namespace {

// The close box: the window system asks the window to close.
void pressTheCloseBox(winMain& w) {
    w.windowHandle()->close();
}

void sigtermTo(winMain&) {
    sigterm();
}

// A name being typed when the quit comes: how its editor opens, and the name the store holds afterwards.
struct NameEdit {
    const char* name;
    void (*open)(winMain&);
    const char* stored;
    const char* gone; // the name it replaced, or nothing
    friend void PrintTo(const NameEdit& edit, std::ostream* os) { *os << edit.name; }
};

void typeName(ListBox* list, const char* text) {
    QLineEdit* editor = list->activeEditor();
    ASSERT_NE(editor, nullptr) << "an editor is open";
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromUtf8(text));
}

const NameEdit kNameEdits[] = {
    {"NewGoal", [](winMain& w) { w.AddGoal(); }, "Water the plants", nullptr},
    {"GoalRename", [](winMain& w) { w.goalLists().GoalsBox_DoubleClick(); }, "Plant oaks", "Plant trees"},
    {"NewStep", [](winMain& w) { w.AddStep(); }, "Buy a spade", nullptr},
    {"StepRename",
     [](winMain& w) {
         w.StepsBox->setListIndex(0);
         w.goalLists().StepsBox_DoubleClick();
     },
     "Dig deeper", "Dig holes"},
};

const QuitWay kQuitWays[] = {
    {"FileQuit", chooseQuitFromTheFileMenu},
    {"CtrlQ", [](winMain&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier); }},
    {"CloseBox", pressTheCloseBox},
    {"Sigterm", sigtermTo},
};

// A goal "Plant trees" with one step "Dig holes", from an earlier run.
void storeAGoalWithAStep(QuillmarchApp& app) {
    QuillmarchApp first;
    setApp(&first);
    ASSERT_TRUE(startQuillmarch());
    ASSERT_TRUE(DatabaseMethods::DB->execute(
        "INSERT INTO steps (description, myorder, parent_id, cat_id, views, bb, priority, uchild) "
        "VALUES ('Plant trees', 1, 0, 1, 0, 0, 0, 1)"));
    ASSERT_TRUE(DatabaseMethods::DB->execute(
        "INSERT INTO steps (description, myorder, parent_id, cat_id, views, bb, priority, uchild) "
        "VALUES ('Dig holes', 1, last_insert_rowid(), 1, 0, 0, 0, 0)"));
    winMain::get().close();
    delete &winMain::get();
    setApp(&app);
}

qint64 rowsNamed(const QString& name) {
    Database db;
    if (!db.connect(StoreOpening::file())) return -1;
    auto rs = db.select("SELECT COUNT(*) FROM steps WHERE description = ?1", {name});
    return rs && !rs->eof() ? rs->integer(1) : -1;
}

class QuitWhileANameIsTyped : public Startup,
                              public ::testing::WithParamInterface<std::tuple<QuitWay, NameEdit>> {};

} // namespace

TEST_P(QuitWhileANameIsTyped, StoresTheNameBeforeTheStoreClosesWithoutAnAlert) {
    const auto& [way, edit] = GetParam();
    storeAGoalWithAStep(*app);
    ASSERT_TRUE(startQuillmarch());
    winMain& w = winMain::get();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.GoalsBox->setListIndex(0);
    ASSERT_EQ(w.StepsBox->listCount(), 1) << "the goal's step is listed";
    doubles.alerts->messages.clear();

    const int rc = runEventLoop([&] {
        edit.open(w);
        ListBox* list = w.GoalsBox->isEditing() ? w.GoalsBox : w.StepsBox;
        typeName(list, edit.stored);
        ASSERT_TRUE(list->isEditing());
        way.quit(w);
    });

    EXPECT_EQ(rc, 0) << "the program ended";
    EXPECT_EQ(DatabaseMethods::DB, nullptr) << "the store is closed";
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("; ").toStdString();
    EXPECT_EQ(rowsNamed(edit.stored), 1) << "the typed name is in the store";
    if (edit.gone) {
        EXPECT_EQ(rowsNamed(edit.gone), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Startup, QuitWhileANameIsTyped,
                         ::testing::Combine(::testing::ValuesIn(kQuitWays), ::testing::ValuesIn(kNameEdits)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_F(Startup, AQuitWhileACategoryIsNamedEndsThatEditFirstAndStoresNothingOfTheManager) {
    ASSERT_TRUE(startQuillmarch());
    winMain& w = winMain::get();
    doubles.alerts->messages.clear();
    winEditCategories* manager = nullptr;

    // The manager is modal: of the quits, only the session's signal reaches the program while it is open.
    const int rc = runEventLoop([&] {
        w.goalLists().butEdit_Action();
        manager = w.categoryManager();
        ASSERT_TRUE(manager && manager->isVisible());
        manager->butCatAdd_Action();
        typeName(manager->CatsBox, "Garden");
        sigterm();
    });

    EXPECT_EQ(rc, 0);
    EXPECT_EQ(DatabaseMethods::DB, nullptr);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("; ").toStdString();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->CatsBox->isEditing()) << "the name's edit ended before the store closed";
    EXPECT_FALSE(manager->cellEdit);
    EXPECT_EQ(manager->CatsBox->cell(1, CatsBoxRow::Name), "Garden") << "its edit-end kept the name";
    Database db;
    ASSERT_TRUE(db.connect(StoreOpening::file()));
    auto rs = db.select("SELECT description FROM categories ORDER BY myorder");
    QStringList names;
    for (; rs && !rs->eof(); rs->moveNext())
        names << rs->text(1);
    EXPECT_EQ(names, QStringList{"Home"}) << "the manager's rows reach the store only with OK";
}

namespace {

// How a start ends: refused for its store (another copy holds it, it is no database, it is damaged), or
// quit.
enum class Setting { AnotherCopy, NoDatabase, Damaged, QuitWhileStarting, QuitOnceRunning };

// Puts the store in the state a refused start finds; nothing for the quits. `running` is the lock another
// copy holds.
void refuseTheStore(Setting setting, QLockFile& running) {
    QDir().mkpath(StoreOpening::folder());
    running.setStaleLockTime(0);
    switch (setting) {
    case Setting::AnotherCopy:
        ASSERT_TRUE(running.tryLock(0));
        break;
    case Setting::NoDatabase: {
        QFile garbage(StoreOpening::file());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(2048, 'z'));
        break;
    }
    case Setting::Damaged:
        ASSERT_TRUE(writeDamagedStore(StoreOpening::file()));
        break;
    default:
        break;
    }
}

} // namespace

TEST_F(Startup, ARefusedStartEndsWithStatusOneAndAQuitWithZero) {
    installQuitOnSignal();
    const struct {
        const char* name;
        Setting setting;
        int status;
    } cases[] = {
        {"another copy holds the store", Setting::AnotherCopy, 1},
        {"the store is no database", Setting::NoDatabase, 1},
        {"the store is damaged", Setting::Damaged, 1},
        {"a quit while starting", Setting::QuitWhileStarting, 0},
        {"a quit once running", Setting::QuitOnceRunning, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        doubles.alerts->messages.clear();
        QLockFile running(StoreOpening::file() + ".lock");
        ASSERT_NO_FATAL_FAILURE(refuseTheStore(c.setting, running));
        switch (c.setting) {
        case Setting::QuitWhileStarting:
            app->onStep = [](const QString& step) {
                if (step == "pause") ::raise(SIGTERM);
            };
            break;
        case Setting::QuitOnceRunning:
            // Posted as the window shows, so it runs in the event loop that the start hands over to.
            app->onStep = [](const QString& step) {
                if (step == "show") QTimer::singleShot(0, &winMain::get(), [] { winMain::get().close(); });
            };
            break;
        default: // a refused store, set up above
            break;
        }
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(kGiveUpMs);

        EXPECT_EQ(runQuillmarch(), c.status);
        EXPECT_EQ(DatabaseMethods::DB, nullptr);
        EXPECT_EQ(doubles.alerts->messages.size(), c.status) << "a refused start says why, once";
    }
}

namespace {

// The session's SIGTERM, sent as soon as a dialog or menu of class `kind` shows, so that it comes while that
// dialog runs its own event loop with nobody to answer it. After kGiveUpMs it gives up and ends every
// event loop, so that a program that waits for an answer ends the test (and fails it).
class SigtermOnceADialogShows : public QObject {
public:
    explicit SigtermOnceADialogShows(const char* kind) : m_kind(kind) {
        installQuitOnSignal();
        qApp->installEventFilter(this);
        m_watchdog.setSingleShot(true);
        connect(&m_watchdog, &QTimer::timeout, this, [this] {
            gaveUp = true;
            QCoreApplication::exit(99); // every event loop, the dialog's too
        });
        m_watchdog.start(kGiveUpMs);
    }
    ~SigtermOnceADialogShows() override { qApp->removeEventFilter(this); }
    bool shown = false;
    bool gaveUp = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown && watched->inherits(m_kind)) {
            shown = true;
            QTimer::singleShot(0, this, [] { ::raise(SIGTERM); });
        }
        return false;
    }

private:
    const char* m_kind;
    QTimer m_watchdog;
};

// The dialogs and menus still on screen.
QStringList openDialogs() {
    QStringList open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (qobject_cast<QDialog*>(top) || qobject_cast<QMenu*>(top)))
            open << QString::fromLatin1(top->metaObject()->className());
    return open;
}

struct OpenDialog {
    const char* name;
    void (*open)(winMain&);
    const char* shows;
    friend void PrintTo(const OpenDialog& dialog, std::ostream* os) { *os << dialog.name; }
};

void rightClickTheGoalsCategory(winMain& w) {
    QWidget* rows = w.GoalsBox->viewport();
    const QPoint at(rows->width() - 4, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
    QApplication::sendEvent(rows, &click);
}

const OpenDialog kOpenDialogs[] = {
    {"GoalDeleteConfirmation", [](winMain& w) { QTest::keyClick(w.GoalsBox, Qt::Key_Backspace); },
     "QMessageBox"},
    {"StepDeleteConfirmation",
     [](winMain& w) {
         w.StepsBox->setListIndex(0);
         QTest::keyClick(w.StepsBox, Qt::Key_Backspace);
     },
     "QMessageBox"},
    {"AboutWindow", [](winMain& w) { w.FileAbout_Action(); }, "winSplash"},
    {"GoalCategoryMenu", rightClickTheGoalsCategory, "QMenu"},
    {"PageSetup", [](winMain& w) { w.FilePageSetup_Action(); }, "QPageSetupDialog"},
    {"CategoryColourPicker",
     [](winMain& w) {
         w.goalLists().butEdit_Action();
         w.categoryManager()->CatsBox_CellClick(0, CatsBoxRow::Swatch, 0, 0);
     },
     "QColorDialog"},
};

class SigtermWhileADialogIsOpen : public Startup, public ::testing::WithParamInterface<OpenDialog> {};

} // namespace

TEST_P(SigtermWhileADialogIsOpen, CancelsTheDialogAndQuitsTheNormalWay) {
    storeAGoalWithAStep(*app);
    services::setAlerts(std::make_shared<DialogAlerts>());
    ASSERT_TRUE(startQuillmarch());
    winMain& w = winMain::get();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.GoalsBox->setListIndex(0);
    ASSERT_EQ(w.StepsBox->listCount(), 1);
    SigtermOnceADialogShows session(GetParam().shows);

    const int rc = runEventLoop([&] { GetParam().open(w); });

    EXPECT_TRUE(session.shown);
    EXPECT_FALSE(session.gaveUp) << "the signal closed it without an answer";
    EXPECT_EQ(rc, 0) << "the program ended as a quit does";
    EXPECT_EQ(openDialogs(), QStringList());
    EXPECT_EQ(DatabaseMethods::DB, nullptr) << "the store is closed";
    EXPECT_TRUE(QFile::exists(prefsPath())) << "the preferences are written";
    EXPECT_EQ(rowsNamed("Plant trees"), 1) << "a confirmation answered Cancel: nothing is deleted";
    EXPECT_EQ(rowsNamed("Dig holes"), 1);
}

INSTANTIATE_TEST_SUITE_P(Startup, SigtermWhileADialogIsOpen, ::testing::ValuesIn(kOpenDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, ASignalWhileARefusedStartIsToldEndsTheStartAsRefused) {
    const struct {
        const char* name;
        Setting setting;
    } cases[] = {
        {"another copy holds the store", Setting::AnotherCopy},
        {"the store is no database", Setting::NoDatabase},
        {"the store is damaged", Setting::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        services::setAlerts(std::make_shared<DialogAlerts>());
        QLockFile running(StoreOpening::file() + ".lock");
        ASSERT_NO_FATAL_FAILURE(refuseTheStore(c.setting, running));
        const QByteArray before = fileBytes(StoreOpening::file());
        SigtermOnceADialogShows session("QMessageBox");

        EXPECT_EQ(runQuillmarch(), 1) << "the start ends as refused";

        EXPECT_TRUE(session.shown) << "the refusal was being told";
        EXPECT_FALSE(session.gaveUp) << "the signal closed the alert without an answer";
        EXPECT_EQ(openDialogs(), QStringList());
        EXPECT_EQ(DatabaseMethods::DB, nullptr);
        EXPECT_FALSE(QFile::exists(prefsPath())) << "nothing of the run is saved";
        EXPECT_EQ(fileBytes(StoreOpening::file()), before) << "nothing is written to the store";
    }
}
