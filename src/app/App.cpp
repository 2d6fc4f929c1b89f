#include "app/App.h"

#include "BuildOptions.h"
#include "app/AppMessages.h"
#include "app/FontList.h"
#include "app/Sparkle.h"
#include "app/winSplash.h"
#include "menubar/Menu.h"
#include "platform/system/DesktopServices.h"
#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/DesktopServicesQt.h"
#include "platform/ui/StoreWait.h"
#include "resources/Resources.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLockFile>
#include <algorithm>

namespace {
// Read inside the pause, the goal list's first screen costs the user no time when the window fills its list;
// the rest is read after the window's first paint.
void readGoalsAhead() {
    if (DatabaseMethods::DB && DatabaseMethods::DB->isOpen())
        winMain::get().goalLists().readFirstScreenAhead();
}
QuillmarchApp*& appSlot() {
    static QuillmarchApp* app = nullptr;
    return app;
}
// Logs the first paint of the window's content for --timings, then goes.
class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            timings::finish(QStringLiteral("first paint"));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QuillmarchApp& App() {
    if (!appSlot()) setApp(new QuillmarchApp); // a program that never set one still has one
    return *appSlot();
}

void setApp(QuillmarchApp* app) {
    appSlot() = app;
    winMain::setHost(app); // the main window is handed what it needs of the application
}

QuillmarchApp::QuillmarchApp() = default;
QuillmarchApp::~QuillmarchApp() {
    if (appSlot() == this) setApp(nullptr);
}

bool QuillmarchApp::lockStore() {
    if (m_storeLock) return true;
    QDir().mkpath(StoreOpening::folder());
    auto lock = std::make_unique<QLockFile>(StoreOpening::file() + appmsg::kLockSuffix);
    // Only a lock whose program has ended is stale, however long the first copy has been running.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_storeLock = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) return false;
    // A folder that cannot hold the lock cannot hold the store either: opening the store says so.
    services::systemLog(QStringLiteral("QLockFile::tryLock failed with error #%1").arg(lock->error()));
    return true;
}

void QuillmarchApp::unlockStore() {
    m_storeLock.reset();
}

void QuillmarchApp::checkForUpdates() {
    Sparkle::CheckForUpdates(true);
}

std::optional<PrintFontRow> QuillmarchApp::printFont(const QString& family) {
    const std::optional<fontlist::PrintFont> font = fontlist::printFont(dbfont, family);
    if (!font) return std::nullopt;
    return PrintFontRow{font->id, font->style};
}

QStringList QuillmarchApp::fontFamilies() {
    return fontlist::fontFamilies(dbfont);
}

bool QuillmarchApp::getSparkleprefs() {
    return ::getSparkleprefs();
}

void QuillmarchApp::setSparkleprefs(bool on) {
    ::setSparkleprefs(on);
}

AboutWindow* QuillmarchApp::aboutWindow() {
    return winSplash::instance();
}

void QuillmarchApp::step(const QString& name) {
    timings::begin(name);
    if (onStep) onStep(name);
}

void QuillmarchApp::Event_Open() {
    step(QStringLiteral("update wrapper"));
    Sparkle::Initialize();
    step(QStringLiteral("hide"));
    winMain::get().hide();
    step(QStringLiteral("preferences"));
    prefs = std::make_unique<QMpreferences>();
    prefs->openprefs();
    step(QStringLiteral("font list"));
    createFontDatabase();
    start();
}

void QuillmarchApp::start() {
    // The pause is counted from the process's start where main() noted it, else from here: the libraries'
    // loading, the window's making and the store's check of its pages at opening cost the user no time.
    const qint64 began = pauseFrom ? std::min(*pauseFrom, Ticks()) : Ticks();
    if (!DatabaseMethods::DB) {
        step(QStringLiteral("open store"));
        winMain::get().opendatabase();
    }
    if (memquit || winMain::get().closeWanted()) return; // a quit asked for while starting ends start-up here
    if (prefs->deletegoals) {
        step(QStringLiteral("remove completed"));
        DatabaseMethods::DBremoveCompleted(prefs->deletegoals, prefs->deletegoalsafter);
    }
    step(QStringLiteral("goal rows"));
    readGoalsAhead();
    step(QStringLiteral("pause"));
    waitTicksSince(began, 30);
    if (winMain::get().closeWanted()) return;
    showmainscreen();
}

void QuillmarchApp::showmainscreen() {
    winMain& w = winMain::get();
    step(QStringLiteral("update settings"));
    firstsetsparkle();
    step(QStringLiteral("palette"));
    w.setCatCols();
    step(QStringLiteral("logo"));
    w.getcompanylogo();
    step(QStringLiteral("placement"));
    w.sizewindow();
    step(QStringLiteral("board"));
    w.remembergrid();
    step(QStringLiteral("show"));
    if (timings::enabled()) {
        // The last mark of start-up: the window's first paint.
        auto* firstPaint = new FirstPaintWatch(w.content());
        w.content()->installEventFilter(firstPaint);
    }
    w.show();
}

void QuillmarchApp::firstsetsparkle() {
    ::firstsetsparkle();
}

void QuillmarchApp::createFontDatabase() {
    fontlist::createFontDatabase(dbfont);
}

double QuillmarchApp::extractversion(const QString& text) {
    return fontlist::extractversion(text);
}

void createMainWindow() {
    winMain::get();
}

bool startQuillmarch() {
    winMain& w = winMain::get();
    App().startRefused = false;
    if (!App().lockStore()) {
        showAlert(appmsg::kAlreadyRunning);
        App().startRefused = true;
        return false;
    }
    App().startingUp = true;
    App().Event_Open();
    App().startingUp = false;
    if (App().memquit || w.closeWanted()) {
        App().startRefused = App().memquit; // only a store that opening refused sets it
        w.hide(); // nothing of a run that never reached its event loop is saved: the preferences stay as they
                  // were
        w.close(); // closes the store
        return false;
    }
    return true;
}

int runQuillmarch() {
    if (!startQuillmarch()) return App().startRefused ? 1 : 0;
    return QApplication::exec();
}

void quitQuillmarch() {
    if (winMain::exists())
        winMain::get().close();
    else
        QCoreApplication::quit();
}

void setDesktopIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Quillmarch"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QM_DESKTOP_ID));
    QGuiApplication::setWindowIcon(resources::appIcon());
}

void installProductionServices() {
    services::setAlerts(std::make_shared<DialogAlerts>());
    installDesktopServices();
    storewait::install();
    PrefsHooks& hooks = prefsHooks();
    hooks.mainWindowVisible = [] { return winMain::exists() && winMain::get().isVisible(); };
    hooks.showCompleted = [] { return winMain::exists() && winMain::get().viewdone->isChecked(); };
    hooks.gridStepIds = [] {
        std::array<qint32, 9> ids{};
        if (winMain::exists())
            for (int k = 1; k <= 9; ++k)
                ids[k - 1] = winMain::get().boardView().state.gs[k].id;
        return ids;
    };
    Menu& menu = Menu::instance();
    menu.setQuitAction(quitQuillmarch);
    // The item's own action runs before the window's handler, as the update item always has.
    menu.setUpdateItemAction([] { return SparkleCheckForUpdatesMenuItem::Event_Action(); });
}
