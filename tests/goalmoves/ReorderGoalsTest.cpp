// Dragging goals with the mouse: a pending goal dropped on a pending goal's place of its own category takes
// it, the goals between make room, and the timer selects the moved goal at its new row once the lists and the
// board are refreshed. A drag of a completed goal, onto a completed goal's place, into another category (also
// one of the same name) writes nothing: the list shows the stored order again with the dragged goal selected
// at its old row. A drag that starts outside the description column moves nothing.
#include "GoalMovesFixture.h"

class ReorderGoals : public GoalMovesFixture {};

TEST_F(ReorderGoals, DraggingPendingGoalsWritesTheNewOrder) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        int column;
        const char* home; // as stored afterwards
        const char* list;
        const char* selected;
        bool accepted;
    };
    const char* before = "A:1{a1:1 a2:0} B:2 C:3 X:0 Y:-1";
    const char* shown = "Y:-1 X:0 A:1 B:2 C:3 W:1 V:2";
    const Case cases[] = {
        {"the last up to the first place", "C", "A", GoalsBoxRow::Name, "A:2{a1:1 a2:0} B:3 C:1 X:0 Y:-1",
         "Y:-1 X:0 C:1 A:2 B:3 W:1 V:2", "C", true},
        {"the first down to the last place", "A", "C", GoalsBoxRow::Name, "A:3{a1:1 a2:0} B:1 C:2 X:0 Y:-1",
         "Y:-1 X:0 B:1 C:2 A:3 W:1 V:2", "A", true},
        {"one place down", "B", "C", GoalsBoxRow::Name, "A:1{a1:1 a2:0} B:3 C:2 X:0 Y:-1",
         "Y:-1 X:0 A:1 C:2 B:3 W:1 V:2", "B", true},
        {"a completed goal", "X", "B", GoalsBoxRow::Name, before, shown, "X", false},
        {"onto a completed goal's place", "B", "Y", GoalsBoxRow::Name, before, shown, "B", false},
        {"into another category", "B", "W", GoalsBoxRow::Name, before, shown, "B", false},
        {"from another category", "V", "A", GoalsBoxRow::Name, before, shown, "V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show2(before, "W:1 V:2", "A");
        ASSERT_EQ(goalList(), shown);
        const QString work = workSketch();
        grids.clear();
        dragGoal(goalRow(c.from), goalRow(c.to), c.column);
        EXPECT_EQ(home(), c.home);
        EXPECT_EQ(workSketch(), work);
        ASSERT_TRUE(goalsSettled());
        EXPECT_EQ(goalList(), c.list);
        EXPECT_EQ(selectedGoal(), c.selected);
        EXPECT_EQ(grids.size(), c.accepted ? 1 : 0) << "the timer refreshes the lists and the board in place";
        EXPECT_FALSE(w->goalLists().state.returndrag);
        EXPECT_EQ(w->goalLists().state.returndragpos, -1);
        EXPECT_FALSE(w->GoalsBox->dragReorderRows()) << "the next press decides again";
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// A drag that starts in the tick, priority or category column moves no row and writes no order. (The goals
// have steps, so that a press in the tick column ticks nothing either.)
TEST_F(ReorderGoals, ADragOutsideTheDescriptionMovesNothing) {
    for (int column : {GoalsBoxRow::Tick, GoalsBoxRow::Priority, GoalsBoxRow::CategoryName}) {
        SCOPED_TRACE(column);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show2("A:1{a1:1} B:2{b1:1} C:3{c1:1}", "", "A");
        const QString list = goalList();
        dragGoal(goalRow("C"), goalRow("A"), column);
        QApplication::processEvents();
        EXPECT_EQ(goalList(), list);
        EXPECT_EQ(home(), "A:1{a1:1} B:2{b1:1} C:3{c1:1}");
        EXPECT_NE(w->draggoalstimer->mode(), Timer::Mode::Single);
        EXPECT_EQ(w->goalLists().state.gooddrag, 0);
    }
}

// Two categories of the same name: a goal dropped among its namesake's goals is refused, as the categories
// are told apart by id (a drop there would write an order of the other category into this one).
TEST_F(ReorderGoals, ACategoryOfTheSameNameIsAnotherCategory) {
    ASSERT_TRUE(DatabaseMethods::DB->execute(
        "UPDATE categories SET description = 'Home' WHERE category_id = ?1", {work}));
    show2("A:1 B:2", "W:1 V:2", "A");
    dragGoal(goalRow("B"), goalRow("W"));
    ASSERT_TRUE(goalsSettled());
    EXPECT_EQ(home(), "A:1 B:2");
    EXPECT_EQ(workSketch(), "V:2 W:1");
    EXPECT_EQ(goalList(), "A:1 B:2 W:1 V:2");
    EXPECT_EQ(selectedGoal(), "B");
}

// Dropped back on its own place (after moving away and back), a goal is accepted: its order is written as it
// was, and the board refresh and the reselection still run.
TEST_F(ReorderGoals, DroppedOnItsOwnPlace) {
    show2("A:1 B:2 C:3", "", "A");
    ListBox* list = w->GoalsBox;
    QWidget* vp = list->viewport();
    const QPoint at = centre(list, 1, GoalsBoxRow::Name);
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    QTest::mouseMove(vp, at + QPoint(0, 15));
    QTest::mouseMove(vp, at);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    EXPECT_EQ(w->goalLists().state.gooddrag, 1);
    ASSERT_TRUE(goalsSettled());
    EXPECT_EQ(home(), "A:1 B:2 C:3");
    EXPECT_EQ(selectedGoal(), "B");
    EXPECT_EQ(grids.size(), 1);
}

// Under a search word the list shows some of a category's goals: the moved goal takes the stored place of the
// goal it was dropped on, and the hidden goals between make room.
TEST_F(ReorderGoals, UnderASearchWordTheHiddenGoalsMakeRoom) {
    show2("planA:1 B:2 planC:3 planD:4", "", "planA");
    w->goalLists().state.searchword = QStringLiteral("plan");
    winMain::get().DBpopulateGoalsBox();
    ASSERT_EQ(goalList(), "planA:1 planC:3 planD:4");
    dragGoal(goalRow("planD"), goalRow("planA"));
    ASSERT_TRUE(goalsSettled());
    EXPECT_EQ(goalList(), "planD:1 planA:2 planC:4");
    EXPECT_EQ(selectedGoal(), "planD");
    EXPECT_EQ(home(), "B:3 planA:2 planC:4 planD:1");
}

// The board follows the new order: a goal moved to the first place of a category that the board draws from
// is refreshed in place, its cells kept.
TEST_F(ReorderGoals, TheBoardIsRefreshedInPlace) {
    show2("A:1 B:2 C:3", "W:1", "A");
    putOnBoard("B");
    dragGoal(goalRow("C"), goalRow("A"));
    ASSERT_TRUE(goalsSettled());
    EXPECT_TRUE(boardIds().contains(ids["B"])) << "a cell whose goal is still chosen keeps it";
    EXPECT_EQ(grids, QList<bool>{false});
}
