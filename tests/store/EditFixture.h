#pragma once
// What the tests of the step and goal edits share: a store fixture that checks a failed edit leaves nothing.
#include "store/StepEditing.h"
#include "support/StoreFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EditFixture : public StoreFixture {
protected:
    using Call = std::pair<const char*, std::function<DatabaseMethods::StepEdit()>>;
    // A call, and whether it reported the store's failure.
    using FailingCall = std::pair<const char*, std::function<bool()>>;
    // Each call, on a store that refuses a write in the middle of it (set up by the caller), alone and inside
    // a user action: it fails with one alert and leaves every row as it was, its first writes undone too.
    void expectEachFailsWhole(const std::vector<FailingCall>& calls) {
        using namespace DatabaseMethods;
        const QString before = sketchOf(homeId());
        const QStringList rows = stepRows();
        for (bool inAction : {false, true}) {
            for (const auto& [what, call] : calls) {
                SCOPED_TRACE(std::string(what) + (inAction ? ", inside a user action" : ""));
                doubles.alerts->messages.clear();
                {
                    std::optional<StoreAction> action;
                    if (inAction) action.emplace();
                    EXPECT_TRUE(call()) << "the call reports the failure";
                }
                ASSERT_EQ(doubles.alerts->messages.size(), 1)
                    << doubles.alerts->messages.join("\n").toStdString();
                EXPECT_TRUE(doubles.alerts->messages[0].startsWith("Database Error - "));
                EXPECT_TRUE(doubles.alerts->messages[0].contains(kRefused));
                EXPECT_EQ(sketchOf(homeId()), before);
                EXPECT_EQ(stepRows(), rows);
                EXPECT_EQ(column("SELECT n FROM writes"), QStringList{"0"})
                    << "the first write was undone too";
                EXPECT_FALSE(DB->inTransaction());
            }
        }
    }
    void expectEachFailsWhole(const std::vector<Call>& calls) {
        std::vector<FailingCall> failing;
        for (const auto& [what, call] : calls)
            failing.emplace_back(
                what, [call] { return call().outcome == DatabaseMethods::StepEdit::Outcome::Failed; });
        expectEachFailsWhole(failing);
    }
};
