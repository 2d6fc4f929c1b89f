// Clicks in the goal list's tick and priority columns: a goal without steps is completed (with the tick
// sound) or reopened among its category's goals, a goal with steps is left to its steps, a pending goal's
// priority is switched; the board is refreshed in place after each change and left alone otherwise.
#include "GoalsFixture.h"

class TickTest : public GoalsFixture {};

TEST_F(TickTest, TicksAndPrioritiesFromTheGoalList) {
    struct Case {
        const char* what;
        const char* goal;
        int column;
        const char* after;
        const char* priority; // of the goal afterwards
        int sounds;
        int refreshes;
        QStringList board; // afterwards
        const char* list;  // the goal list afterwards
    };
    const char* const kSame = "D:0 A:1 B:2 C:3 V:0 W:1";
    const int tick = GoalsBoxRow::Tick, star = GoalsBoxRow::Priority;
    const Case cases[] = {
        {"completing a goal without steps",
         "A",
         tick,
         "A:0 B:1{b1:1} C:2 D:-1",
         "false",
         1,
         1,
         {"C", "W", "b1"},
         "D:-1 A:0 B:1 C:2 V:0 W:1"},
        {"reopening a completed goal",
         "D",
         tick,
         "A:2 B:3{b1:1} C:4 D:1",
         "false",
         0,
         1,
         {"A", "C", "D", "W", "b1"},
         "D:1 A:2 B:3 C:4 V:0 W:1"},
        {"the tick of a goal with steps",
         "B",
         tick,
         "A:1 B:2{b1:1} C:3 D:0",
         "false",
         0,
         0,
         {"A", "C", "W", "b1"},
         kSame},
        {"priority on", "C", star, "A:1 B:2{b1:1} C:3 D:0", "true", 0, 1, {"A", "C", "W", "b1"}, kSame},
        {"the priority of a completed goal",
         "D",
         star,
         "A:1 B:2{b1:1} C:3 D:0",
         "false",
         0,
         0,
         {"A", "C", "W", "b1"},
         kSame},
        {"a click on a name",
         "A",
         GoalsBoxRow::Name,
         "A:1 B:2{b1:1} C:3 D:0",
         "false",
         0,
         0,
         {"A", "C", "W", "b1"},
         kSame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showBoth("A:1 B:2{b1:1} C:3 D:0", "W:1 V:0", "B");
        ASSERT_EQ(board(), (QStringList{"A", "C", "W", "b1"}));
        clickGoal(c.goal, c.column);
        EXPECT_EQ(home(), c.after);
        EXPECT_EQ(workGoals(), "V:0 W:1");
        EXPECT_EQ(priorityOf(c.goal), c.priority);
        EXPECT_EQ(ticksPlayed(), c.sounds);
        EXPECT_EQ(grids.size(), c.refreshes);
        EXPECT_FALSE(grids.contains(true)) << "refreshed in place, never a new draw";
        EXPECT_EQ(board(), c.board);
        EXPECT_EQ(goalList(), c.list);
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// The priority switched on and off again: the goal takes the lowest views of its new group, itself counted;
// the selection stays on its row.
TEST_F(TickTest, APriorityTakesTheLowestViewsOfItsNewGroup) {
    showBoth("A:1 B:2 C:3", "", "B");
    ASSERT_TRUE(DatabaseMethods::DB->execute("UPDATE steps SET views = 10 * myorder")); // A 10, B 20, C 30
    ASSERT_TRUE(DatabaseMethods::DB->execute("UPDATE steps SET priority = 1 WHERE step_id = ?1", {ids["C"]}));
    const auto views = [&](const char* goal) {
        return column("SELECT views FROM steps WHERE step_id = ?1", {ids[goal]}).value(0);
    };
    clickGoal("B", GoalsBoxRow::Priority);
    EXPECT_EQ(priorityOf("B"), "true");
    EXPECT_EQ(views("B"), "20") << "B's own views are the lowest of B and C";
    EXPECT_EQ(selectedGoal(), "B");
    EXPECT_EQ(w->GoalsBox->cell(goalRow("B"), GoalsBoxRow::HasPriority), "true") << "the list shows it";
    clickGoal("C", GoalsBoxRow::Priority);
    EXPECT_EQ(priorityOf("C"), "false");
    EXPECT_EQ(views("C"), "10") << "A's views, the lowest without priority";
    EXPECT_EQ(home(), "A:1 B:2 C:3");
}

TEST_F(TickTest, NoSoundWithSoundsOffAndTheCompletedGoalLeavesAListThatHidesThem) {
    winMain::host().prefs->soundfx = false;
    w->viewdone->setChecked(false);
    showBoth("A:1 B:2 C:3", "W:1", "B");
    clickGoal("B", GoalsBoxRow::Tick);
    EXPECT_EQ(home(), "A:1 B:0 C:2");
    EXPECT_EQ(ticksPlayed(), 0);
    EXPECT_EQ(goalList(), "A:1 C:2 W:1");
    EXPECT_EQ(board(), (QStringList{"A", "C", "W"}));
    EXPECT_EQ(stepList(), "") << "the step list follows the selection the refill left";
}
