// The in-place refill: what is still chosen stays in its cell, vacated cells (or, when none, the empty cells
// at random) take the new items, and the goal being set aside is left out.
#include "BoardFixture.h"

using namespace DatabaseMethods;

namespace {

class Refill : public BoardFixture {
protected:
    // Draws the board in choice order and returns its cells.
    std::vector<int> drawn() {
        fillCategoryList();
        keepOrder();
        winMain::get().DBpopulateGrid();
        return cells();
    }
    void complete(int stepId) {
        EXPECT_TRUE(DB()->execute(
            QStringLiteral("UPDATE steps SET myorder = 0, completiondate = '2026-02-01 10:00:00' WHERE "
                           "step_id = ?1"),
            {stepId}))
            << DB()->lastError().toStdString();
    }
};

TEST_F(Refill, NothingChangedChangesNothing) {
    for (int count : {12, 4}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(DB()->execute(QStringLiteral("DELETE FROM steps"))) << DB()->lastError().toStdString();
        win().boardView().state.gridstep.fill(0);
        goals(homeId(), count);
        const std::vector<int> before = drawn();
        const int viewsBefore = viewTotal();

        winMain::get().DBreplaceGrid();

        EXPECT_EQ(cells(), before);
        EXPECT_EQ(viewTotal(), viewsBefore);
    }
}

TEST_F(Refill, OnlyTheVacatedCellTakesANewItem) {
    const std::vector<int> ids = goals(homeId(), 12);
    std::vector<int> board = drawn();
    EXPECT_EQ(board, std::vector<int>(ids.begin(), ids.begin() + 9));
    complete(board[3]);

    winMain::get().DBreplaceGrid();

    board[3] = ids[9]; // the least shown goal not on the board
    EXPECT_EQ(cells(), board);
    EXPECT_EQ(views(ids[9]), 1);
    EXPECT_EQ(viewTotal(), 10);
}

TEST_F(Refill, ANewGoalLandsInAnEmptyCellDrawnAtRandom) {
    const std::vector<int> ids = goals(homeId(), 3);
    drawn();
    const int added = goal(homeId(), {.name = "new", .order = 4});
    // The shuffle of the six empty positions 4..9 swaps the last with the first; the walk starts at the last.
    doubles.random->values = {1, 5, 4, 3, 2};

    winMain::get().DBreplaceGrid();

    EXPECT_EQ(cells(), (std::vector<int>{ids[0], ids[1], ids[2], added, 0, 0, 0, 0, 0}));
    EXPECT_EQ(views(added), 1);
}

TEST_F(Refill, VacatedCellsAreRefilledAndEmptyCellsWait) {
    const std::vector<int> ids = goals(homeId(), 5);
    drawn(); // g1..g5 then four empty cells
    const int g6 = goal(homeId(), {.name = "g6", .order = 6});
    const int g7 = goal(homeId(), {.name = "g7", .order = 7});
    complete(ids[0]);

    winMain::get().DBreplaceGrid();

    EXPECT_EQ(cells(), (std::vector<int>{g7, ids[1], ids[2], ids[3], ids[4], 0, 0, 0, 0}));
    EXPECT_EQ(views(g6), 0); // chosen but not shown
    EXPECT_EQ(views(g7), 1);
}

TEST_F(Refill, TheGoalSetAsideIsLeftOut) {
    const int parent = goal(homeId(), {.name = "set aside", .order = 1});
    const int next = step(parent, {.name = "call the bank", .order = 1});
    std::vector<int> plain;
    for (int k = 2; k <= 11; ++k)
        plain.push_back(goal(homeId(), {.name = QStringLiteral("bank %1").arg(k), .order = k}));
    const std::vector<int> board = drawn();
    ASSERT_EQ(board[0], next);

    for (const QString& word : {QString(), QStringLiteral("bank")}) {
        SCOPED_TRACE(word.toStdString());
        win().boardView().state.gridstep[1] = next;
        win().goalLists().state.searchword = word;
        win().boardView().state.backburner_id = parent;
        winMain::get().DBreplaceGrid();
        win().boardView().state.backburner_id = 0;
        const std::vector<int> now = cells();
        EXPECT_EQ(countOf(now, next), 0);
        EXPECT_EQ(countOf(now, parent), 0);
        EXPECT_NE(now[0], 0);
        EXPECT_EQ(std::vector<int>(now.begin() + 1, now.end()),
                  std::vector<int>(board.begin() + 1, board.end()));
    }
}

TEST_F(Refill, APriorityItemOffTheBoardBeatsAnOrdinaryOneOnIt) {
    const std::vector<int> ids = goals(homeId(), 9);
    drawn();
    const int urgent = goal(homeId(), {.name = "urgent", .order = 10, .views = 7, .priority = true});

    winMain::get().DBreplaceGrid();

    // Equal views: the highest id on the board ranks last and gives up its cell.
    std::vector<int> expected = ids;
    expected[8] = urgent;
    EXPECT_EQ(cells(), expected);
    EXPECT_EQ(views(urgent), 8);
}

TEST_F(Refill, NoShownCategoryEmptiesTheBoard) {
    goals(homeId(), 4);
    drawn();
    const int viewsBefore = viewTotal();
    hideHome();
    fillCategoryList();

    winMain::get().DBreplaceGrid();

    EXPECT_EQ(cells(), std::vector<int>(9, 0));
    EXPECT_EQ(viewTotal(), viewsBefore);
}

} // namespace
