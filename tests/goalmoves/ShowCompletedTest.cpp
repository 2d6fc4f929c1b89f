// "show completed": the button switches the hidden box, which refills the lists with or without the completed
// goals and steps and keeps the selected goal selected wherever it now stands; View > Show/Hide Completed
// names what choosing it does.
#include "GoalMovesFixture.h"

class ShowCompleted : public GoalMovesFixture {
protected:
    void SetUp() override {
        GoalMovesFixture::SetUp();
        // The window as start-up leaves it with completed items hidden.
        w->butviewdone->Value = false;
        w->viewdone->setChecked(false);
        Menu::instance().find(QStringLiteral("ViewHideCompleted"))->setText(listtext::ShowCompleted);
    }
    void press() { QTest::mouseClick(w->butviewdone, Qt::LeftButton, {}, w->butviewdone->rect().center()); }
};

TEST_F(ShowCompleted, TheButtonSwitchesTheListsAndKeepsTheSelectedGoal) {
    show2("A:1{a1:1 a2:0} B:2 X:0{x1:0} Y:-1", "W:1 V:0", "B");
    ASSERT_EQ(goalList(), "A:1 B:2 W:1");
    EXPECT_TRUE(w->butviewdone->Toggles);

    press();
    EXPECT_TRUE(w->viewdone->isChecked());
    EXPECT_TRUE(w->butviewdone->Value);
    EXPECT_EQ(completedCaption(), listtext::HideCompleted);
    EXPECT_EQ(goalList(), "Y:-1 X:0 A:1 B:2 V:0 W:1");
    EXPECT_EQ(selectedGoal(), "B") << "the same goal, at its new row";

    selectGoal("A");
    ASSERT_EQ(stepList(), "a2:0 a1:1");
    press();
    EXPECT_FALSE(w->viewdone->isChecked());
    EXPECT_FALSE(w->butviewdone->Value);
    EXPECT_EQ(completedCaption(), listtext::ShowCompleted);
    EXPECT_EQ(goalList(), "A:1 B:2 W:1");
    EXPECT_EQ(selectedGoal(), "A");
    EXPECT_EQ(stepList(), "a1:1") << "its completed step hidden with the rest";

    press();
    selectGoal("X");
    press();
    EXPECT_EQ(selectedGoal(), "A") << "a completed goal leaves the list: the first row is selected";
    EXPECT_EQ(stepList(), "a1:1");
    EXPECT_TRUE(grids.isEmpty()) << "the board does not change with what the lists show";
}

// With no goal selected the refill selects the first row; Show Completed with a pending goal selected shows
// its completed steps too.
TEST_F(ShowCompleted, WithNoGoalSelectedTheFirstRowIsSelected) {
    show2("A:1 B:2 X:0", "", "B");
    w->GoalsBox->setListIndex(-1);
    press();
    EXPECT_EQ(goalList(), "X:0 A:1 B:2");
    EXPECT_EQ(selectedGoal(), "X");
}

// A name being typed is committed before the lists are refilled: the new step is stored and listed.
TEST_F(ShowCompleted, ANameBeingTypedIsCommittedFirst) {
    show2("A:1{a1:1 a2:0}", "", "A");
    w->butStepAdd->Press();
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), "new");
    press();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(w->goalLists().state.cellEdit || w->goalLists().state.addingstep);
    EXPECT_EQ(home(), "A:1{a1:1 a2:0 new:2}");
    EXPECT_TRUE(w->viewdone->isChecked());
    EXPECT_EQ(selectedGoal(), "A");
    EXPECT_EQ(stepList(), "a2:0 a1:1 new:2");
}
