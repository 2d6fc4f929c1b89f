// "-" in the goal list (and the Delete key, which calls the same DeleteGoal): it asks first; Delete removes
// the goal with its steps, closes its category's gap, selects the row above and fills the cells that showed
// it; Cancel changes nothing. Deleting steps settles their goal in the goal list and on the board.
#include "GoalsFixture.h"

class DeleteTest : public GoalsFixture {};

TEST_F(DeleteTest, MinusAsksAndDeletesTheSelectedGoal) {
    struct Case {
        const char* what;
        const char* goal;
        int answer; // 0 Delete, 1 Cancel
        const char* home;
        const char* selected;
        QStringList board;
    };
    const Case cases[] = {
        {"a pending goal with steps", "B", 0, "A:1 C:2 E:0 F:-1", "A", {"A", "C", "W"}},
        {"cancelled", "B", 1, "A:1 B:2{b1:1 b2:0} C:3 E:0 F:-1", "B", {"A", "C", "W", "b1"}},
        {"the goal in the first row: the goal that moved into it",
         "F",
         0,
         "A:1 B:2{b1:1 b2:0} C:3 E:0",
         "E",
         {"A", "C", "W", "b1"}},
        {"a completed goal: the older one closes the gap",
         "E",
         0,
         "A:1 B:2{b1:1 b2:0} C:3 F:0",
         "F",
         {"A", "C", "W", "b1"}},
        {"the last goal of a category", "C", 0, "A:1 B:2{b1:1 b2:0} E:0 F:-1", "B", {"A", "W", "b1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showBoth("A:1 B:2{b1:1 b2:0} C:3 E:0 F:-1", "W:1", QString::fromUtf8(c.goal));
        ASSERT_EQ(board(), (QStringList{"A", "C", "W", "b1"}));
        const QStringList workRows = column("SELECT * FROM steps WHERE cat_id = ?1", {work});
        doubles.alerts->answers = {c.answer};
        w->butGoalDelete->Press();
        EXPECT_EQ(doubles.alerts->messages, QStringList{listmsg::kDeleteGoal});
        EXPECT_EQ(home(), c.home);
        EXPECT_EQ(column("SELECT * FROM steps WHERE cat_id = ?1", {work}), workRows);
        EXPECT_EQ(selectedGoal(), c.selected);
        EXPECT_EQ(grids.size(), c.answer == 0 ? 1 : 0);
        EXPECT_EQ(board(), c.board) << "the cells that showed the goal or its step are emptied";
        EXPECT_EQ(stepList(), storedSteps()) << "the step list follows the selection";
        EXPECT_TRUE(ordersHold());
    }
}

TEST_F(DeleteTest, NothingSelectedAsksNothingAndTheLastGoalLeavesNoSelection) {
    showBoth("A:1", "", "");
    w->GoalsBox->setListIndex(-1);
    w->DeleteGoal();
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_EQ(home(), "A:1");

    selectGoal("A");
    doubles.alerts->answers = {0};
    w->DeleteGoal(); // as the Delete key does
    EXPECT_EQ(home(), "");
    EXPECT_EQ(w->GoalsBox->listCount(), 0);
    EXPECT_EQ(selectedGoal(), "(none)");
    EXPECT_EQ(goalButtons(), "101");
    EXPECT_TRUE(board().isEmpty());
}

// Steps deleted from the step list: the goal completes with its last pending step, and the goal completed
// with its only step is reopened; the goal list and the board follow.
TEST_F(DeleteTest, DeletingStepsSettlesTheirGoalInTheGoalListAndOnTheBoard) {
    showBoth("A:1 B:2{b1:1 b2:2 b3:0} C:3 E:0", "", "B");
    const auto deleteStep = [&](const char* step) {
        selectGoal("B");
        selectStep(step);
        doubles.alerts->answers = {0};
        w->butStepDelete->Press();
        EXPECT_TRUE(ordersHold());
    };
    deleteStep("b1");
    EXPECT_EQ(home(), "A:1 B:2{b2:1 b3:0} C:3 E:0");
    EXPECT_EQ(board(), (QStringList{"A", "C", "b2"})) << "the next action after b1 takes its cell";
    deleteStep("b2");
    EXPECT_EQ(home(), "A:1 B:0{b3:0} C:2 E:-1") << "the goal completes";
    EXPECT_EQ(goalList(), "E:-1 B:0 A:1 C:2");
    EXPECT_EQ(board(), (QStringList{"A", "C"}));
    deleteStep("b3");
    EXPECT_EQ(home(), "A:2 B:1 C:3 E:0") << "the complete goal loses its only step and is reopened";
    EXPECT_EQ(goalList(), "E:0 B:1 A:2 C:3");
    EXPECT_EQ(board(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(w->GoalsBox->cell(goalRow("B"), GoalsBoxRow::HasSteps), "false");
}
