// The board's choice on a fixture store with no window at all (this program has no widget application): the
// value of view inputs is all it reads of the view, the cells and chosen entries are what it returns, and the
// views it counts are written in one transaction.
#include "ui/grid/BoardChoice.h"
#include "support/StoreFixture.h"

#include <algorithm>

using namespace DatabaseMethods;

namespace {

class BoardChoice : public StoreFixture {
protected:
    ViewInputs shown(std::vector<int> categoryIds, const QString& word = QString()) {
        ViewInputs view;
        view.shownCategoryIds = std::move(categoryIds);
        view.searchWord = word;
        return view;
    }
    std::vector<int> goals(int catId, int count, const QString& prefix = QStringLiteral("G")) {
        std::vector<int> ids;
        for (int k = 1; k <= count; ++k)
            ids.push_back(goal(catId, {.name = prefix + QString::number(k), .order = k}));
        return ids;
    }
    static std::vector<int> cellsOf(const boardchoice::Choice& c) {
        return {c.cells.begin() + 1, c.cells.end()};
    }
    static std::vector<int> sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    int views(int id) { return orders("SELECT views FROM steps WHERE step_id = ?1", {id}).at(0); }
    int viewTotal() { return orders("SELECT SUM(views) FROM steps").at(0); }
    // The scripted shuffle that leaves the nine entries in their chosen order.
    void keepOrder() { doubles.random->values = {9, 8, 7, 6, 5, 4, 3, 2}; }
};

TEST_F(BoardChoice, NewDrawTakesTheShownCategoriesOfTheValueAndCountsOneViewPerGoalPlaced) {
    const std::vector<int> home = goals(homeId(), 12);
    // Hidden in the store, shown in the value: the value decides.
    const int work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"), false);
    const int plan = goal(work, {.name = "plan", .order = 1});
    goal(work, {.name = "done", .order = 0, .completed = "2026-01-01 10:00:00"}); // never eligible
    const int other = category(QStringLiteral("Other"), 3);
    goals(other, 3, QStringLiteral("O")); // not in the value: never drawn
    keepOrder();

    const boardchoice::Choice c = boardchoice::newDraw(shown({homeId(), work}));

    // Shares of four each; Work has one item, so Home, the larger, tops up to eight.
    const std::vector<int> expected{home[0], home[1], home[2], home[3], home[4],
                                    home[5], home[6], home[7], plan};
    EXPECT_EQ(c.gridgoal, expected);
    EXPECT_EQ(cellsOf(c), expected);
    EXPECT_EQ(c.cells[0], 0);
    EXPECT_EQ(viewTotal(), 9);
    EXPECT_EQ(views(plan), 1);
    EXPECT_EQ(views(home[8]), 0);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(BoardChoice, NewDrawNarrowedByTheSearchWordShowsNextActions) {
    const int match = goal(homeId(), {.name = "Call Bob's bank", .order = 1});
    goal(homeId(), {.name = "Water plants", .order = 2});
    const int parent = goal(homeId(), {.name = "Taxes", .order = 3});
    const int next = step(parent, {.name = "ask the BANK", .order = 1});
    step(parent, {.name = "bank later", .order = 2}); // not a next action
    keepOrder();

    const boardchoice::Choice c = boardchoice::newDraw(shown({homeId()}, QStringLiteral("bank")));

    EXPECT_EQ(sorted(cellsOf(c)), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, match, next}));
    EXPECT_EQ(views(parent), 1) << "a next action counts for its goal";
    EXPECT_EQ(views(next), 0);
}

TEST_F(BoardChoice, RefillKeepsTheCellsOfTheValueAndLeavesTheGoalSetAsideOut) {
    const std::vector<int> ids = goals(homeId(), 12);
    ViewInputs view = shown({homeId()});
    for (int p = 1; p <= 9; ++p)
        view.cells[p] = ids[p - 1];

    boardchoice::Choice c = boardchoice::refill(view);
    EXPECT_EQ(cellsOf(c), std::vector<int>(ids.begin(), ids.begin() + 9)) << "nothing changed, nothing moves";
    EXPECT_EQ(viewTotal(), 0);

    view.setAside = ids[3];
    c = boardchoice::refill(view);
    std::vector<int> expected(ids.begin(), ids.begin() + 9);
    expected[3] = ids[9]; // the least shown item not on the board takes the vacated cell
    EXPECT_EQ(cellsOf(c), expected);
    EXPECT_EQ(views(ids[9]), 1);
    EXPECT_EQ(viewTotal(), 1);
    EXPECT_EQ(view.cells[4], ids[3]) << "the value itself is left as it was";
}

// A refill on a full board reads what a candidate shows only for the cells' items and their goals: goals
// shown by their next actions, goals without steps, and (with a word) next actions themselves stay in their
// cells, and a vacated cell gets what the least shown candidate not on the board shows.
TEST_F(BoardChoice, RefillOfAFullBoardKeepsWhatEachCellShows) {
    std::vector<int> ids, shows; // each goal, and what its cell shows
    for (int k = 1; k <= 14; ++k) {
        const int g = goal(homeId(), {.name = QStringLiteral("Goal %1 key").arg(k), .order = k});
        ids.push_back(g);
        shows.push_back(g);
        if (k % 2 == 1) {
            shows.back() = step(g, {.name = QStringLiteral("key step %1").arg(k), .order = 1});
            step(g, {.name = "later", .order = 2});
        }
        ASSERT_TRUE(DB->execute("UPDATE steps SET views = ?1 WHERE step_id = ?2", {k, g}));
    }
    for (const QString& word : {QString(), QStringLiteral("key")}) {
        ViewInputs view = shown({homeId()}, word);
        for (int p = 1; p <= 9; ++p)
            view.cells[p] = shows[p + 2]; // the four least shown are off the board
        boardchoice::Choice c = boardchoice::refill(view);
        EXPECT_EQ(cellsOf(c), std::vector<int>(view.cells.begin() + 1, view.cells.end()))
            << "nothing changed, nothing moves: " << word.toStdString();

        view.cells[6] = -1; // an item no longer chosen
        c = boardchoice::refill(view);
        std::vector<int> expected(view.cells.begin() + 1, view.cells.end());
        // The least shown not on the board: without a word goal 1, by its next action; with the word its
        // next action is a candidate of its own with no views, and the least shown.
        expected[5] = shows[0];
        EXPECT_EQ(cellsOf(c), expected) << word.toStdString();
    }
}

TEST_F(BoardChoice, ViewsOfADrawAreOneTransactionOfTheUserAction) {
    goals(homeId(), 4);
    // A trigger refuses the third view: within the user action the draw's first two go with it, and one
    // alert.
    ASSERT_TRUE(DB->execute(
        "CREATE TRIGGER refuse BEFORE UPDATE OF views ON steps WHEN (SELECT SUM(views) FROM steps) >= 2 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    keepOrder();
    {
        StoreAction action;
        const boardchoice::Choice c = boardchoice::newDraw(shown({homeId()}));
        EXPECT_EQ(std::count(c.cells.begin() + 1, c.cells.end(), 0), 5);
    }
    EXPECT_EQ(viewTotal(), 0);
    EXPECT_EQ(doubles.alerts->messages.size(), 1);
}

TEST_F(BoardChoice, CellRecordsComeFromTheStoreAndAStaleIdKeepsTheRestOfItsRecord) {
    const int parent = goal(homeId(), {.name = "Move house", .order = 1});
    step(parent, {.name = "book van", .order = 0, .completed = "2026-01-03 10:00:00"});
    const int next = step(parent, {.name = "pack books", .order = 1});
    boardchoice::Records before{};
    before[2] = GridStep{"old", 7, 50, "3", "&h112233", "4", "1"};
    boardchoice::Cells cells{};
    cells[1] = next;
    cells[2] = 99999;

    const boardchoice::Records r = boardchoice::cellRecords(cells, before);

    EXPECT_EQ(r[1].id, next);
    EXPECT_EQ(r[1].desc, "pack books");
    EXPECT_EQ(r[1].parentid, QString::number(parent));
    EXPECT_EQ(r[1].catcolor, "&h48BE78");
    EXPECT_DOUBLE_EQ(r[1].percentage, 50.0);
    EXPECT_EQ(r[2].id, 0);
    EXPECT_TRUE(r[2].desc.isEmpty());
    EXPECT_EQ(r[2].parentid, "3");
    EXPECT_EQ(r[3].id, 0);
}

} // namespace
