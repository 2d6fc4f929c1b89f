// Tab and Shift+Tab typed into the real window, through the X server's keyboard: the focus stays in the list
// the user chose, so the Backspace after it deletes from that list.
#include "RealProgram.h"

// Each key in a run of its own, from the same start: a goal with one step, typed as a user does, the step
// selected with the arrow keys.
class TabKey : public OnDisplay<::testing::TestWithParam<const char*>> {};

TEST_P(TabKey, BackspaceAfterItDeletesTheSelectedStepNotItsGoal) {
    ASSERT_NO_FATAL_FAILURE(startWithWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.storeReady(); }, 15000));
    ASSERT_TRUE(x.type(window, "ctrl+n"));
    ASSERT_TRUE(x.xdotool({"type", "Garden"}));
    ASSERT_TRUE(x.type(window, "Return"));
    ASSERT_TRUE(x.type(window, "ctrl+shift+n"));
    ASSERT_TRUE(x.xdotool({"type", "Dig"}));
    ASSERT_TRUE(x.type(window, "Return"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return storedNames(home.store()) == QStringList({"Garden", "Dig"});
        },
        10000))
        << storedNames(home.store()).join(", ").toStdString();
    ASSERT_TRUE(x.type(window, "Down"));

    ASSERT_TRUE(x.type(window, GetParam()));
    ASSERT_TRUE(x.type(window, "BackSpace"));
    const QString question = x.otherWindowOf(program->pid(), window);
    ASSERT_FALSE(question.isEmpty()) << "Backspace asked nothing";
    ASSERT_TRUE(x.type(question, "Return")); // Delete, the default

    EXPECT_TRUE(QTest::qWaitFor([&] { return storedNames(home.store()) == QStringList{"Garden"}; }, 10000))
        << "the step goes, its goal stays: " << storedNames(home.store()).join(", ").toStdString();
    ASSERT_TRUE(x.type(window, "ctrl+q"));
    EXPECT_TRUE(program->endsCleanly());
}

INSTANTIATE_TEST_SUITE_P(Smoke, TabKey, ::testing::Values("Tab", "shift+Tab"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Tab" : "ShiftTab"); });
