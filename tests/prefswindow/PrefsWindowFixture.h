#pragma once
// The real preferences window over the real main window, with the preferences in a temporary folder and a
// host that lists fonts and keeps the update setting in memory.
#include "prefs/PrefsFixture.h"
#include "support/UiDoubles.h"
#include "ui/main/winMain.h"
#include "ui/prefs/winPrefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

class PrefsWindowHost : public WindowHost {
public:
    QStringList families;
    bool checkAtStartup = false;
    QList<bool> sparkleCalls; // every store of the update setting
    QStringList fontFamilies() override { return families; }
    bool getSparkleprefs() override { return checkAtStartup; }
    void setSparkleprefs(bool on) override {
        sparkleCalls << on;
        checkAtStartup = on;
    }
};

class PrefsWindowTest : public PrefsTest {
protected:
    PrefsWindowHost host;
    DesktopDoubles desktop;
    winMain* w = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        windowShown = true; // saves write while the main window is shown
        host.prefs = std::make_unique<QMpreferences>();
        host.prefs->openprefs(); // the first-run values, and where the file goes
        winMain::setHost(&host);
        w = &winMain::get();
        if (!w->isVisible()) w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (winPrefs* open = winPrefs::current()) open->Cancelbutton_Action();
        settle();
        winMain::setHost(nullptr);
        PrefsTest::TearDown();
    }
    // Lets a closed window go.
    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // File > Preferences as the menu runs it.
    winPrefs& open() {
        w->FilePreferences_Action();
        winPrefs* p = winPrefs::current();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static void type(QLineEdit* field, const QString& text) {
        field->clear();
        QTest::keyClicks(field, text);
    }
};
