// "+" in the goal list (and File > New Goal, which calls the same AddGoal): a new row opens after the
// selected goal, past the completed goals after a completed one, at the end with none selected; the end of
// its edit stores the goal in the category of the row above at the next pending place, or, in an empty list,
// first in the first shown category; an empty one goes. A double-click renames; an emptied name comes back.
#include "GoalsFixture.h"

class AddTest : public GoalsFixture {};

TEST_F(AddTest, ANewGoalTakesItsPlaceAndCategoryFromTheRowAbove) {
    struct Case {
        const char* what;
        const char* selected; // "" for none
        bool showCompleted;
        const char* word;
        const char* pendingRow; // the goal list with the new row open ("?:order" for it)
        const char* home;
        const char* work;
    };
    const Case cases[] = {
        {"after a pending goal", "B", true, "", "E:0 A:1 B:2 ?:3 C:3 W:1", "A:1 B:2 C:4 E:0 new:3", "W:1"},
        {"after the last goal of the first category", "C", true, "", "E:0 A:1 B:2 C:3 ?:4 W:1",
         "A:1 B:2 C:3 E:0 new:4", "W:1"},
        {"after a completed goal", "E", true, "", "E:0 ?:1 A:1 B:2 C:3 W:1", "A:2 B:3 C:4 E:0 new:1", "W:1"},
        {"none selected: at the end, in the last row's category", "", true, "", "E:0 A:1 B:2 C:3 W:1 ?:2",
         "A:1 B:2 C:3 E:0", "W:1 new:2"},
        {"completed goals hidden", "A", false, "", "A:1 ?:2 B:2 C:3 W:1", "A:1 B:3 C:4 E:0 new:2", "W:1"},
        // The word hides every pending goal of Home: the row above is the completed E. The new goal goes
        // first among the pending goals, and E keeps its completed place.
        {"a search word that shows only a completed goal", "E", true, "E", "E:0 ?:1", "A:2 B:3 C:4 E:0 new:1",
         "W:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->viewdone->setChecked(c.showCompleted);
        w->goalLists().state.searchword = QString::fromUtf8(c.word);
        showBoth("A:1 B:2 C:3 E:0", "W:1", QString::fromUtf8(c.selected));
        if (!*c.selected) w->GoalsBox->setListIndex(-1);
        w->butGoalAdd->Press();
        ASSERT_NE(goalEditor(), nullptr);
        EXPECT_EQ(goalList(), c.pendingRow);
        EXPECT_EQ(stepList(), "") << "the step list is emptied while the goal is typed";
        EXPECT_EQ(goalButtons(), "101") << "no deletion while a new goal is typed";
        typeGoal("new");
        EXPECT_EQ(home(), c.home);
        EXPECT_EQ(workGoals(), c.work);
        EXPECT_FALSE(w->goalLists().state.cellEdit || w->goalLists().state.addingstep);
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// The search word shows only an older completed goal (order -1): "its order + 1" would be 0, a completed
// place that pushes the completed goal at 0 among the pending ones. The new goal goes first among the pending
// goals.
TEST_F(AddTest, BelowAnOlderCompletedGoalTheNewGoalGoesFirst) {
    w->goalLists().state.searchword = QStringLiteral("F");
    showBoth("A:1 E:0 F:-1", "", "F");
    ASSERT_EQ(goalList(), "F:-1");
    w->butGoalAdd->Press();
    EXPECT_EQ(goalList(), "F:-1 ?:1");
    typeGoal("new");
    EXPECT_EQ(home(), "A:2 E:0 F:-1 new:1");
}

TEST_F(AddTest, InAnEmptyListTheNewGoalGoesToTheFirstShownCategory) {
    struct Case {
        const char* what;
        bool homeShown;
        const char* home;
        const char* work;
    };
    const Case cases[] = {
        {"every category shown: the category of order 1", true, "new:1", ""},
        {"only Work shown", false, "", "new:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DatabaseMethods::DB->execute("UPDATE categories SET onview = ?1 WHERE category_id = ?2",
                                                 {c.homeShown ? 1 : 0, homeId()}));
        showBoth("", "", "");
        ASSERT_EQ(w->GoalsBox->listCount(), 0);
        w->AddGoal();
        EXPECT_EQ(goalList(), "?:1");
        typeGoal("new");
        EXPECT_EQ(home(), c.home);
        EXPECT_EQ(workGoals(), c.work);
        EXPECT_EQ(goalList(), "new:1");
        EXPECT_EQ(grids, QList<bool>{false}) << "the empty board takes the new goal";
        EXPECT_EQ(board(), QStringList{"new"});
    }
}

TEST_F(AddTest, AnEmptyNameStoresNothingAndAFullBoardIsNotRefreshed) {
    showBoth("A:1 B:2", "", "A");
    const QStringList rows = stepRows();
    w->butGoalAdd->Press();
    typeGoal("");
    EXPECT_EQ(stepRows(), rows);
    EXPECT_EQ(goalList(), "A:1 B:2");
    EXPECT_TRUE(grids.isEmpty()) << "the board is not touched";
    EXPECT_EQ(goalButtons(), "111");

    // Every cell filled: the new goal is stored and listed, the board left as it is.
    for (int k = 1; k <= 9; ++k)
        w->boardView().state.gs[static_cast<size_t>(k)].id = ids["A"];
    w->butGoalAdd->Press();
    typeGoal("full");
    EXPECT_EQ(home(), "A:1 B:3 full:2");
    EXPECT_EQ(goalList(), "A:1 full:2 B:3");
    EXPECT_TRUE(grids.isEmpty());
}

// "+" while a name is typed: the typed name is stored first, then the next row opens.
TEST_F(AddTest, AddWhileTypingStoresTheTypedNameFirst) {
    showBoth("A:1", "", "A");
    w->butGoalAdd->Press();
    QTest::keyClicks(goalEditor(), "first");
    w->AddGoal(); // as File > New Goal does
    ASSERT_NE(goalEditor(), nullptr);
    EXPECT_EQ(home(), "A:1 first:2");
    typeGoal("second");
    EXPECT_EQ(home(), "A:1 first:3 second:2") << "after the selected A";
    EXPECT_TRUE(ordersHold());
}

TEST_F(AddTest, RenamingInPlace) {
    showBoth("A:1 B:2 E:0", "W:1", "B");
    doubleClickGoal("E");
    ASSERT_NE(goalEditor(), nullptr);
    EXPECT_EQ(goalEditor()->cursorPosition(), 1) << "the caret after the name";
    EXPECT_EQ(goalButtons(), "100") << "edit mode while the name is typed";
    typeGoal(" again");
    EXPECT_EQ(home(), "A:1 B:2 E again:0") << "a completed goal keeps its place";
    EXPECT_EQ(goalButtons(), "111") << "every button back when the edit ends";
    EXPECT_TRUE(grids.isEmpty()) << "the board does not show E";

    // A goal the board shows: the board is refreshed once.
    ASSERT_TRUE(board().contains("A"));
    doubleClickGoal("A");
    typeGoal("!");
    EXPECT_EQ(home(), "A!:1 B:2 E again:0");
    EXPECT_EQ(grids, QList<bool>{false});
    EXPECT_TRUE(board().contains("A!"));

    // An emptied name comes back, and nothing is stored.
    const QStringList before = stepRows();
    doubleClickGoal("B");
    goalEditor()->selectAll();
    QTest::keyClick(goalEditor(), Qt::Key_Backspace);
    typeGoal("");
    EXPECT_EQ(w->GoalsBox->cell(goalRow("B"), GoalsBoxRow::Name), "B");
    EXPECT_EQ(stepRows(), before);
}

// An edit opened and closed at once, as a press on a board cell with the Option key does: the name is written
// as it stands and the board that shows the goal is refreshed.
TEST_F(AddTest, AnEditClosedAtOnceWritesTheNameAsItStands) {
    showBoth("A:1 B:2", "", "A");
    ASSERT_TRUE(DatabaseMethods::DB->execute("CREATE TABLE renames (n INTEGER)"));
    ASSERT_TRUE(DatabaseMethods::DB->execute("INSERT INTO renames VALUES (0)"));
    ASSERT_TRUE(DatabaseMethods::DB->execute("CREATE TRIGGER counted AFTER UPDATE OF description ON steps "
                                             "BEGIN UPDATE renames SET n = n + 1; END"));
    w->GoalsBox->editCell(goalRow("A"), GoalsBoxRow::Name);
    takeWindowFocus(w);
    EXPECT_EQ(goalEditor(), nullptr);
    EXPECT_EQ(column("SELECT n FROM renames"), QStringList{"1"});
    EXPECT_EQ(home(), "A:1 B:2");
    EXPECT_EQ(grids, QList<bool>{false});
}
