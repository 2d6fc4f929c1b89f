#pragma once
// The real start-up in a temporary home: production services with recorded alerts, ticks that move on at each
// look, and the steps of start-up in order. The window and the store are closed again after each case.
#include "app/App.h"
#include "app/QuitOnSignal.h"
#include "menubar/Menu.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"
#include "support/Doubles.h"
#include "support/UiDoubles.h"
#include "ui/main/winMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

// Ticks that move on by a few at each look, as a busy machine would.
class SteppingTicks : public TickSource {
public:
    mutable qint64 now = 1000;
    mutable int looks = 0;
    qint64 ticks() const override {
        ++looks;
        return now += 7;
    }
};

inline QString prefsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Quillmarch Preferences";
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        discardQuitSignals(); // one raised by an earlier case, after its run had ended
        QDir(StoreOpening::folder()).removeRecursively();
        QFile::remove(prefsPath());
        installProductionServices();
        services::setAlerts(doubles.alerts);
        services::setTickSource(ticks);
        app = std::make_unique<QuillmarchApp>();
        setApp(app.get());
        app->onStep = [this](const QString& s) { steps << s; };
    }
    void TearDown() override {
        if (winMain::exists()) delete &winMain::get();
        DatabaseMethods::DBclose();
        app->unlockStore();
        setApp(nullptr);
        services::setTickSource(nullptr);
        prefsHooks() = PrefsHooks{};
    }
    ServiceDoubles doubles;
    std::shared_ptr<SteppingTicks> ticks = std::make_shared<SteppingTicks>();
    std::unique_ptr<QuillmarchApp> app;
    QStringList steps;
};
