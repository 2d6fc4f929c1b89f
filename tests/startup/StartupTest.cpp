// Start-up in its fixed order, the pause, and both ways out: closing the window and a store that cannot open.
#include "app/App.h"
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

namespace {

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

QString prefsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quillmarch Preferences";
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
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
        setApp(nullptr);
        services::setTickSource(nullptr);
        prefsHooks() = PrefsHooks{};
    }
    ServiceDoubles doubles;
    std::shared_ptr<SteppingTicks> ticks = std::make_shared<SteppingTicks>();
    std::unique_ptr<QuillmarchApp> app;
    QStringList steps;
};

} // namespace

TEST_F(Startup, RunsInItsFixedOrderAndShowsTheWindow) {
    ASSERT_TRUE(startQuillmarch());
    EXPECT_EQ(steps, QStringList({"update wrapper", "hide", "preferences", "font list", "open store", "pause",
                                  "update settings", "palette", "logo", "placement", "board", "show"}));
    EXPECT_TRUE(winMain::get().isVisible());
    EXPECT_TRUE(app->dbcheck);
    EXPECT_FALSE(app->memquit);
    EXPECT_GE(ticks->now - 1000, 30) << "the pause lasts at least 30 ticks";
    EXPECT_EQ(app->catCol[10], QColor(155, 153, 90));
    EXPECT_FALSE(app->catCol[0].isValid()) << "entry 0 is never set";
    EXPECT_EQ(winMain::get().CatsList->listCount(), 2);
    EXPECT_EQ(winMain::get().CatsList->cell(1, 1), "Home");
    EXPECT_FALSE(QFile::exists(prefsPath())) << "a first run writes no preferences while the window is hidden";

    winMain::get().close();
    EXPECT_EQ(DatabaseMethods::DB, nullptr);
    EXPECT_TRUE(QFile::exists(prefsPath())) << "closing the window writes the preferences";
}

TEST_F(Startup, RemovalOfOldGoalsRunsOnlyWhenAsked) {
    // A first run writes its preferences at close; the second start reads them with the removal switched on.
    ASSERT_TRUE(startQuillmarch());
    app->prefs->deletegoals = true;
    app->prefs->deletegoalsafter = 1;
    winMain::get().close();
    delete &winMain::get();
    DatabaseMethods::DBclose();

    steps.clear();
    auto second = std::make_unique<QuillmarchApp>();
    setApp(second.get());
    second->onStep = [this](const QString& s) { steps << s; };
    ASSERT_TRUE(startQuillmarch());
    EXPECT_TRUE(steps.contains("remove completed"));
    EXPECT_LT(steps.indexOf("remove completed"), steps.indexOf("show"));
    setApp(app.get());
}

TEST_F(Startup, StoreThatCannotOpenQuitsBeforeTheWindowAndWritesNoPreferences) {
    QDir().mkpath(StoreOpening::folder());
    QFile garbage(StoreOpening::file());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(2048, 'z'));
    garbage.close();

    EXPECT_FALSE(startQuillmarch());
    EXPECT_TRUE(app->memquit);
    EXPECT_FALSE(app->dbcheck);
    EXPECT_FALSE(steps.contains("pause"));
    EXPECT_FALSE(steps.contains("show"));
    EXPECT_FALSE(winMain::get().isVisible());
    EXPECT_EQ(doubles.alerts->messages, QStringList{"The database couldn't be opened."});
    EXPECT_FALSE(QFile::exists(prefsPath()));
}
