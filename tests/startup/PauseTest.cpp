// The pause of start-up is counted from before the store is opened, so the check of its pages at opening
// costs the user no time when it takes less than the pause.
#include "app/App.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"
#include "support/Doubles.h"
#include "support/UiDoubles.h"
#include "ui/main/winMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class CountingTicks : public TickSource {
public:
    mutable qint64 now = 1000;
    mutable int looks = 0;
    qint64 ticks() const override {
        ++looks;
        return ++now;
    }
};

} // namespace

TEST(StartupPause, TheOpeningOfTheStoreCountsTowardsThePause) {
    QDir(StoreOpening::folder()).removeRecursively();
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/Quillmarch Preferences");
    installProductionServices();
    ServiceDoubles doubles;
    auto ticks = std::make_shared<CountingTicks>();
    services::setTickSource(ticks);
    auto app = std::make_unique<QuillmarchApp>();
    setApp(app.get());
    int looksAtPause = -1, looksAfterPause = -1;
    app->onStep = [&](const QString& step) {
        if (step == "open store") ticks->now += 40; // an opening, page check included, of 40 ticks
        if (step == "pause") looksAtPause = ticks->looks;
        if (step == "update settings") looksAfterPause = ticks->looks;
    };
    ASSERT_TRUE(startQuillmarch());
    EXPECT_GE(looksAtPause, 0);
    EXPECT_LE(looksAfterPause - looksAtPause, 3) << "30 ticks had passed before the pause began";
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());

    winMain::get().close();
    delete &winMain::get();
    DatabaseMethods::DBclose();
    setApp(nullptr);
    services::setTickSource(nullptr);
    prefsHooks() = PrefsHooks{};
}
