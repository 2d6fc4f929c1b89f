// Moving a goal into another category: the contextual menu of the goal list's category column (one entry per
// category in order, the goal's own checked) and Category > Assign Category both end in AssignCategory, which
// moves the goal with its steps, closes the gap in its old category, selects it again and refreshes the
// board.
#include "GoalMovesFixture.h"
#include "store/StoreMessages.h"

class AssignCategory : public GoalMovesFixture {
protected:
    void SetUp() override {
        GoalMovesFixture::SetUp();
        hidden = category(QStringLiteral("Hidden & kept"), 3, QStringLiteral("&h445566"), false);
    }
    int hidden = 0;
};

TEST_F(AssignCategory, TheMenuIsOfferedOnTheCategoryColumnOfAStoredGoal) {
    show2("A:1{a1:1} B:2", "W:1", "B");
    EXPECT_FALSE(contextClick(goalRow("A"), GoalsBoxRow::Name));
    EXPECT_FALSE(contextClick(goalRow("A"), GoalsBoxRow::Tick));
    EXPECT_FALSE(contextClick(goalRow("A"), GoalsBoxRow::Priority));
    EXPECT_FALSE(contextClick(w->GoalsBox->listCount() + 1, GoalsBoxRow::CategoryName))
        << "past the last row";
    EXPECT_EQ(selectedGoal(), "B");
    ASSERT_TRUE(contextClick(goalRow("A"), GoalsBoxRow::CategoryName));
    EXPECT_EQ(menu, QStringList({"[Home]", "Work", "Hidden & kept"}));
    EXPECT_EQ(selectedGoal(), "A") << "the menu is the goal's under the pointer";
    ASSERT_TRUE(contextClick(goalRow("W"), GoalsBoxRow::CategoryName));
    EXPECT_EQ(menu, QStringList({"Home", "[Work]", "Hidden & kept"}));
}

// Each route and kind of goal: the old category closes its gap, the goal goes to the end of its part of the
// new one with its steps, and is selected again; the board is refreshed in place once.
TEST_F(AssignCategory, TheGoalMovesWithItsSteps) {
    struct Case {
        const char* what;
        const char* goal;
        std::function<void()> act;
        const char* home;
        const char* work;
        const char* list;
    };
    const Case cases[] = {
        {"a pending goal from the contextual menu", "A",
         [this] { ASSERT_TRUE(contextClick(goalRow("A"), GoalsBoxRow::CategoryName, "Work")); },
         "B:1 X:0 Y:-1", "A:3{a1:1 a2:0} V:0 W1:1 W2:2", "Y:-1 X:0 B:1 V:0 W1:1 W2:2 A:3"},
        {"a pending goal from Category > Assign Category", "B", [this] { w->AssignCategory(2, 0); },
         "A:1{a1:1 a2:0} X:0 Y:-1", "B:3 V:0 W1:1 W2:2", "Y:-1 X:0 A:1 V:0 W1:1 W2:2 B:3"},
        {"a completed goal", "X", [this] { w->AssignCategory(2, 0); }, "A:1{a1:1 a2:0} B:2 Y:0",
         "V:0 W1:1 W2:2 X:-1", "Y:0 A:1 B:2 X:-1 V:0 W1:1 W2:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show2("A:1{a1:1 a2:0} B:2 X:0 Y:-1", "W1:1 W2:2 V:0", c.goal);
        grids.clear();
        c.act();
        EXPECT_EQ(home(), c.home);
        EXPECT_EQ(workSketch(), c.work);
        EXPECT_EQ(goalList(), c.list);
        EXPECT_EQ(selectedGoal(), c.goal);
        EXPECT_EQ(grids, QList<bool>{false});
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// Choosing the goal's own category, calling with no goal selected or with an order that names no category:
// nothing is stored, nothing refilled, the board left alone.
TEST_F(AssignCategory, NothingToMoveChangesNothing) {
    show2("A:1{a1:1} B:2", "W:1", "A");
    const QStringList rows = stepRows();
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"the checked entry",
         [this] { ASSERT_TRUE(contextClick(goalRow("A"), GoalsBoxRow::CategoryName, "Home")); }},
        {"the own category from the Category menu", [this] { w->AssignCategory(1, 0); }},
        {"no category of that order", [this] { w->AssignCategory(9, 0); }},
        {"no goal selected",
         [this] {
             w->GoalsBox->setListIndex(-1);
             w->AssignCategory(2, 0);
         }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        selectGoal("A");
        grids.clear();
        const quint64 generation = w->GoalsBox->contentGeneration();
        call();
        EXPECT_EQ(stepRows(), rows);
        EXPECT_TRUE(grids.isEmpty());
        EXPECT_EQ(w->GoalsBox->contentGeneration(), generation) << "the list was not refilled";
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// Into a hidden category the goal leaves the list: the row above its old row is selected, and the board cell
// that showed it is emptied and filled again from what is shown.
TEST_F(AssignCategory, IntoAHiddenCategoryTheGoalLeavesTheListAndTheBoard) {
    show2("A:1 B:2 C:3", "W:1", "B");
    putOnBoard("B");
    ASSERT_TRUE(contextClick(goalRow("B"), GoalsBoxRow::CategoryName, "Hidden & kept"));
    EXPECT_EQ(home(), "A:1 C:2");
    EXPECT_EQ(sketchOf(hidden), "B:1");
    EXPECT_EQ(goalList(), "A:1 C:2 W:1");
    EXPECT_EQ(selectedGoal(), "A");
    EXPECT_FALSE(boardIds().contains(ids["B"]));
    EXPECT_EQ(w->boardView().state.gs[1].id != 0, true) << "the vacated cell is filled from the shown goals";

    // From the first row there is no row above: the refill's own rule selects the first row.
    selectGoal("A");
    w->AssignCategory(3, 0);
    EXPECT_EQ(goalList(), "C:1 W:1");
    EXPECT_EQ(selectedGoal(), "C");
}

// A store that refuses a write in the middle of the move: the store is as it was, one alert, the lists show
// the store again with the goal selected where it was.
TEST_F(AssignCategory, AFailedMoveLeavesTheStoreAsItWasWithOneAlert) {
    for (const char* goal : {"A", "X"}) {
        SCOPED_TRACE(goal);
        ASSERT_TRUE(DatabaseMethods::DB->execute("DELETE FROM steps"));
        show2("A:1{a1:1 a2:0} B:2 X:0{x1:0} Y:-1", "W:1 V:0", goal);
        const QStringList rows = stepRows();
        const QString list = goalList();
        doubles.alerts->messages.clear();
        refuseWritesAfter(1);
        ASSERT_TRUE(contextClick(goalRow(goal), GoalsBoxRow::CategoryName, "Work"));
        ASSERT_EQ(doubles.alerts->messages.size(), 1) << doubles.alerts->messages.join("\n").toStdString();
        EXPECT_EQ(doubles.alerts->messages[0], storemsg::kDatabaseErrorDash + kRefused);
        EXPECT_EQ(stepRows(), rows);
        EXPECT_EQ(column("SELECT n FROM writes"), QStringList{"0"}) << "the first write is undone too";
        EXPECT_FALSE(DatabaseMethods::DB->inTransaction());
        EXPECT_EQ(goalList(), list);
        EXPECT_EQ(selectedGoal(), goal);
        allowWrites();
    }
}

// A cell that shows the goal's next action stays on the board in a shown category, drawn in the colour of the
// goal's new category.
TEST_F(AssignCategory, TheBoardDrawsTheMovedGoalInItsNewColour) {
    ASSERT_TRUE(DatabaseMethods::DB->execute(
        "UPDATE categories SET mycolor = '&h0000FF' WHERE category_id = ?1", {work}));
    show2("A:1{a1:1} B:2", "W:1", "A");
    putOnBoard("a1");
    ASSERT_NE(w->boardView().state.gs[1].catcolor, "&h0000FF");
    w->AssignCategory(2, 0);
    EXPECT_EQ(w->boardView().state.gridstep[1], ids["a1"]);
    EXPECT_EQ(w->boardView().state.gs[1].catcolor, "&h0000FF");
    EXPECT_EQ(w->boardView().state.gs[1].catid, QString::number(work));
}
