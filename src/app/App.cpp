#include "app/App.h"

#include "app/FontList.h"
#include "app/Sparkle.h"
#include "platform/system/DesktopServices.h"
#include "platform/system/Services.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/DesktopServicesQt.h"
#include "store/DatabaseMethods.h"
#include "ui/main/winMain.h"

#include <QCoreApplication>
#include <QThread>

namespace {
QuillmarchApp*& appSlot() {
    static QuillmarchApp* app = nullptr;
    return app;
}
} // namespace

QuillmarchApp& App() {
    if (!appSlot()) appSlot() = new QuillmarchApp; // a program that never set one still has one
    return *appSlot();
}

void setApp(QuillmarchApp* app) { appSlot() = app; }

QuillmarchApp::QuillmarchApp() = default;
QuillmarchApp::~QuillmarchApp() {
    if (appSlot() == this) appSlot() = nullptr;
}

void QuillmarchApp::step(const QString& name) {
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
    // The pause is counted from here, so the store's check of its pages at opening costs the user no time.
    const qint64 began = Ticks();
    if (!DatabaseMethods::DB) {
        step(QStringLiteral("open store"));
        winMain::get().opendatabase();
    }
    if (memquit) return;
    if (prefs->deletegoals) {
        step(QStringLiteral("remove completed"));
        DatabaseMethods::DBremoveCompleted(prefs->deletegoals, prefs->deletegoalsafter);
    }
    step(QStringLiteral("pause"));
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Ticks() - began < 30) QThread::msleep(5);
    } while (Ticks() - began < 30);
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
    w.show();
}

void QuillmarchApp::firstsetsparkle() { ::firstsetsparkle(); }

void QuillmarchApp::createFontDatabase() { fontlist::createFontDatabase(dbfont); }

double QuillmarchApp::extractversion(const QString& text) { return fontlist::extractversion(text); }

bool startQuillmarch() {
    winMain& w = winMain::get();
    App().Event_Open();
    if (App().memquit) {
        w.close(); // closes the store; the preferences are left as they were
        return false;
    }
    return true;
}

void installProductionServices() {
    services::setAlerts(std::make_shared<DialogAlerts>());
    installDesktopServices();
    PrefsHooks& hooks = prefsHooks();
    hooks.mainWindowVisible = [] { return winMain::exists() && winMain::get().isVisible(); };
    hooks.showCompleted = [] { return winMain::exists() && winMain::get().viewdone->isChecked(); };
    hooks.gridStepIds = [] {
        std::array<qint32, 9> ids{};
        if (winMain::exists())
            for (int k = 1; k <= 9; ++k) ids[k - 1] = winMain::get().gs[k].id;
        return ids;
    };
}
