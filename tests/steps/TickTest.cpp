// Clicks in the step list's tick column: a pending step is ticked done, a done one reopened; the goal
// completes with its last pending step and reopens with a step, among its category's goals; the goal stays
// selected, the board is refreshed in place and the tick sound plays on completion.
#include "StepsFixture.h"

namespace {

struct TickCase {
    const char* what;
    const char* before;
    const char* goal;
    const char* step;
    const char* after;
    const char* steps; // the step list afterwards
    int sounds;
};

} // namespace

class TickTest : public StepsFixture {};

TEST_F(TickTest, TickingAndReopeningFromTheList) {
    const TickCase cases[] = {
        {"the first pending step", "A:1 B:2{b1:1 b2:2 b3:3 b4:0} C:3 D:0 E:-1", "B", "b1",
         "A:1 B:2{b1:0 b2:1 b3:2 b4:-1} C:3 D:0 E:-1", "b4:-1 b1:0 b2:1 b3:2", 1},
        {"a middle pending step", "A:1 B:2{b1:1 b2:2 b3:3 b4:0} C:3 D:0 E:-1", "B", "b2",
         "A:1 B:2{b1:1 b2:0 b3:2 b4:-1} C:3 D:0 E:-1", "b4:-1 b2:0 b1:1 b3:2", 1},
        {"the last pending step of several", "A:1 B:2{b1:1 b2:2 b3:3 b4:0} C:3 D:0 E:-1", "B", "b3",
         "A:1 B:2{b1:1 b2:2 b3:0 b4:-1} C:3 D:0 E:-1", "b4:-1 b3:0 b1:1 b2:2", 1},
        {"the goal's last pending step completes it", "A:1 B:2{b1:1 b2:0} C:3 D:0 E:-1", "B", "b1",
         "A:1 B:0{b1:0 b2:-1} C:2 D:-1 E:-2", "b2:-1 b1:0", 1},
        {"reopening the most recent done step", "A:1 B:2{b1:1 b2:2 b3:0 b4:-1} C:3", "B", "b3",
         "A:1 B:2{b1:2 b2:3 b3:1 b4:0} C:3", "b4:0 b3:1 b1:2 b2:3", 0},
        {"reopening an older done step", "A:1 B:2{b1:1 b2:0 b3:-1} C:3", "B", "b3",
         "A:1 B:2{b1:2 b2:0 b3:1} C:3", "b2:0 b3:1 b1:2", 0},
        {"reopening a step of a completed goal reopens it", "A:1 B:2 C:-1 D:0{d1:0 d2:-1} E:-2", "D", "d2",
         "A:2 B:3 C:0 D:1{d1:0 d2:1} E:-1", "d1:0 d2:1", 0},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        desktop.sounds->played.clear();
        grids.clear();
        show(c.before, c.goal);
        tick(c.step);
        EXPECT_EQ(home(), c.after);
        EXPECT_EQ(selectedGoal(), c.goal) << "the goal is selected again wherever it moved";
        EXPECT_EQ(stepList(), c.steps);
        EXPECT_EQ(ticksPlayed(), c.sounds);
        EXPECT_EQ(grids, QList<bool>{false}) << "the board is refreshed in place once";
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// With completed items hidden the completed goal leaves the list; the row the refill kept stays selected, and
// the ticked step leaves the step list.
TEST_F(TickTest, CompletedItemsHiddenTheTickedStepAndItsCompletedGoalLeaveTheLists) {
    w->viewdone->setChecked(false);
    show("A:1 B:2{b1:1 b2:2} C:3", "B");
    tick("b1");
    EXPECT_EQ(stepList(), "b2:1");
    tick("b2");
    EXPECT_EQ(home(), "A:1 B:0{b1:-1 b2:0} C:2");
    EXPECT_EQ(columnOf(w->GoalsBox, GoalsBoxRow::Name), (QStringList{"A", "C"}));
    EXPECT_EQ(selectedGoal(), "C") << "the row index the refill kept";
}

TEST_F(TickTest, NoSoundWithSoundsOffAndClicksOutsideTheTickColumnWriteNothing) {
    winMain::host().prefs->soundfx = false;
    show("A:1{a1:1 a2:2}", "A");
    tick("a1");
    EXPECT_EQ(home(), "A:1{a1:0 a2:1}");
    EXPECT_EQ(ticksPlayed(), 0);
    grids.clear();
    selectStep("a2"); // the name column
    EXPECT_EQ(home(), "A:1{a1:0 a2:1}");
    EXPECT_EQ(selectedStep(), "a2") << "the list selects the clicked row";
    EXPECT_TRUE(grids.isEmpty());
    EXPECT_EQ(buttons(), "1111");
}
