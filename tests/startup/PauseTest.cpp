// The pause of start-up is counted from before the store is opened, or from the process's start where main()
// noted it, so the check of its pages at opening and the process's own start cost the user no time when they
// take less than the pause.
#include "app/App.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"
#include "support/Doubles.h"
#include "support/UiDoubles.h"
#include "ui/main/winMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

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

// The looks at the clock from the pause's beginning to its end, with an opening of `openingTicks` and, where
// given, the process started `processAge` ticks before start-up.
int looksDuringPause(qint64 openingTicks, std::optional<qint64> processAge) {
    QDir(StoreOpening::folder()).removeRecursively();
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/Quillmarch Preferences");
    installProductionServices();
    ServiceDoubles doubles;
    auto ticks = std::make_shared<CountingTicks>();
    services::setTickSource(ticks);
    auto app = std::make_unique<QuillmarchApp>();
    setApp(app.get());
    if (processAge) app->pauseFrom = ticks->now - *processAge;
    int looksAtPause = -1, looksAfterPause = -1;
    app->onStep = [&](const QString& step) {
        if (step == "open store") ticks->now += openingTicks;
        if (step == "pause") looksAtPause = ticks->looks;
        if (step == "update settings") looksAfterPause = ticks->looks;
    };
    EXPECT_TRUE(startQuillmarch());
    EXPECT_GE(looksAtPause, 0);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());

    winMain::get().close();
    delete &winMain::get();
    DatabaseMethods::DBclose();
    setApp(nullptr);
    services::setTickSource(nullptr);
    prefsHooks() = PrefsHooks{};
    return looksAfterPause - looksAtPause;
}

} // namespace

TEST(StartupPause, TheOpeningAndTheProcesssOwnStartCountTowardsThePause) {
    struct Case {
        const char* what;
        qint64 opening;
        std::optional<qint64> processAge;
        int fewest, most; // looks at the clock during the pause
    };
    for (const Case& c : {
             Case{"an opening of 40 ticks", 40, std::nullopt, 0, 3},
             Case{"a process started 40 ticks before", 0, 40, 0, 3},
             Case{"a process started 20 ticks before", 0, 20, 5, 14},
             Case{"a quick opening, the process's start unknown", 0, std::nullopt, 25, 35},
         })
        EXPECT_THAT(looksDuringPause(c.opening, c.processAge),
                    ::testing::AllOf(::testing::Ge(c.fewest), ::testing::Le(c.most)))
            << c.what;
}
