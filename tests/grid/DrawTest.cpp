// The new draw: shares per shown category, top-up passes, random trim, ordering within a category, next
// actions, the search word, random placement and view counting.
#include "BoardFixture.h"

using namespace DatabaseMethods;

namespace {

// One case of the share draw. Both lists have one entry per shown category.
struct ShareCase {
    const char* name;
    std::vector<int> eligible; // eligible goals per shown category, in list order
    std::vector<int> cells;    // cells each category gets
};

class NewDraw : public BoardFixture {};

class Shares : public BoardFixture, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(Shares, EachShownCategoryGetsItsCells) {
    const ShareCase& c = GetParam();
    hideHome();
    std::vector<int> cats;
    for (size_t k = 0; k < c.eligible.size(); ++k) {
        cats.push_back(category(QStringLiteral("C%1").arg(k), static_cast<int>(k) + 2));
        // The second argument of category differs for each category.
        goals(cats.back(), c.eligible[k], QStringLiteral("C%1-").arg(k));
        // A completed goal is never eligible.
        goal(cats.back(),
             {.name = QStringLiteral("done"), .order = 0, .completed = QStringLiteral("2026-01-01")});
    }
    fillCategoryList();
    // With the scripted shuffle the cells keep draw order. The shares themselves do not depend on
    // it.
    keepOrder();

    winMain::get().DBpopulateGrid();

    const std::vector<int> shown = cells();
    int filled = 0;
    for (size_t k = 0; k < cats.size(); ++k) {
        // Counts the cells whose item belongs to category k through its cat_id.
        int inCat = 0;
        for (int id : shown)
            if (id != 0 && DBreturnInteger({QStringLiteral("SELECT cat_id FROM steps WHERE step_id = ?1"),
                                            {id}}) == cats[k])
                ++inCat;
        EXPECT_EQ(inCat, c.cells[k]) << "category " << k;
        filled += inCat;
    }
    EXPECT_EQ(countOf(shown, 0), 9 - filled);
    EXPECT_EQ(viewTotal(), filled); // one view per goal shown
    // gridgoal is nine long even when nothing is shown.
    EXPECT_EQ(win().boardView().state.gridgoal.size(), 9u);
}

// Cells a category cannot fill pass to the others. With 10 and 1 eligible, the second takes its
// one goal and the first takes the other eight.
INSTANTIATE_TEST_SUITE_P(
    Draw, Shares,
    ::testing::Values(ShareCase{"OneCategoryOfTwelve", {12}, {9}}, ShareCase{"TenAndOne", {10, 1}, {8, 1}},
                      ShareCase{"OneZeroFive", {1, 0, 5}, {1, 0, 5}},
                      ShareCase{"ThreeOfFour", {4, 4, 4}, {3, 3, 3}}, ShareCase{"TwoAndTwo", {2, 2}, {2, 2}},
                      // Among equal counts the last in list order sorts last and takes the ninth cell.
                      ShareCase{"TwelveOfWhichFourHaveThree",
                                {0, 3, 0, 0, 3, 0, 3, 0, 0, 0, 3, 0},
                                {0, 2, 0, 0, 2, 0, 2, 0, 0, 0, 3, 0}},
                      ShareCase{"NothingShown", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten categories with one goal each compete for nine cells. The first scripted number picks the
// 1-based slot that is dropped; the rest is the order-keeping shuffle.
TEST_F(NewDraw, TenCategoriesOfOneLoseTheSlotDrawnAtRandom) {
    for (int removed : {4, 10}) {
        SCOPED_TRACE(removed);
        // Clears the store on each pass so the ten categories start over.
        EXPECT_TRUE(DB()->execute(QStringLiteral("DELETE FROM steps"))) << DB()->lastError().toStdString();
        EXPECT_TRUE(DB()->execute(QStringLiteral("DELETE FROM categories")))
            << DB()->lastError().toStdString();
        std::vector<int> only;
        for (int k = 1; k <= 10; ++k)
            only.push_back(goals(category(QStringLiteral("C%1").arg(k), k), 1)[0]);
        fillCategoryList();
        doubles.random->values = {removed, 9, 8, 7, 6, 5, 4, 3, 2};

        winMain::get().DBpopulateGrid();

        std::vector<int> expected = only;
        // The drawn slot is 1-based, so slot 4 removes the fourth category's goal and slot 10 the
        // last.
        expected.erase(expected.begin() + (removed - 1));
        EXPECT_EQ(cells(), expected);
    }
}

TEST_F(NewDraw, PriorityGoalsFirstThenTheLeastShown) {
    hideHome();
    const int a = category(QStringLiteral("A"), 2);
    const int b = category(QStringLiteral("B"), 3);
    const int p5 = goal(a, {.name = "p5", .order = 1, .views = 5, .priority = true});
    const int o2a = goal(a, {.name = "o2a", .order = 2, .views = 2});
    const int p1 = goal(a, {.name = "p1", .order = 3, .views = 1, .priority = true});
    const int o0 = goal(a, {.name = "o0", .order = 4, .views = 0});
    goal(a, {.name = "o2b", .order = 5, .views = 2});
    goals(b, 10); // shares 4 and 4; the larger category takes the ninth cell, so A keeps four
    fillCategoryList();
    keepOrder();

    winMain::get().DBpopulateGrid();

    // With the order kept, the first four entries of gridgoal are category A's share.
    const std::vector<int> groupA(win().boardView().state.gridgoal.begin(),
                                  win().boardView().state.gridgoal.begin() + 4);
    // Priority goals come first, fewest views first. Then come the others by views. o2a and o2b
    // tie at two views, and o2a, listed first, takes the fourth place.
    EXPECT_EQ(groupA, (std::vector<int>{p1, p5, o0, o2a}));
    // Each goal drawn gains one view: p1 goes from 1 to 2 and o0 from 0 to 1.
    EXPECT_EQ(views(p1), 2);
    EXPECT_EQ(views(o0), 1);
}

TEST_F(NewDraw, GoalsWithStepsShowTheirNextAction) {
    const int home = homeId();
    const int plain = goal(home, {.name = "plain", .order = 1});
    const int parent = goal(home, {.name = "parent", .order = 2, .views = 3});
    step(parent, {.name = "done step", .order = 0, .completed = "2026-01-02 10:00:00"});
    // The first uncompleted step by order is the goal's next action.
    const int next = step(parent, {.name = "next", .order = 1});
    step(parent, {.name = "later", .order = 2});
    const int stuck = goal(home, {.name = "all steps done", .order = 3});
    step(stuck, {.name = "finished", .order = 0, .completed = "2026-01-02 10:00:00"});
    fillCategoryList();
    keepOrder();

    winMain::get().DBpopulateGrid();

    // The goal without a next action takes a cell that stays empty and counts no view.
    EXPECT_EQ(sorted(cells()), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, plain, next}));
    // The view is counted on the goal, from 3 to 4, and not on the step shown.
    EXPECT_EQ(views(parent), 4);
    EXPECT_EQ(views(next), 0);
    EXPECT_EQ(views(stuck), 0);
}

// The word is matched without regard to case, against a stepless goal's own name or a goal's next
// action. "bank visit with steps" is left out because its next action does not match. "bank later"
// is left out because it is not the next action.
TEST_F(NewDraw, SearchWordNarrowsTheChoice) {
    const int home = homeId();
    const int match = goal(home, {.name = "Call Bob's bank", .order = 1});
    const int water = goal(home, {.name = "Water plants", .order = 2});
    const int byName = goal(home, {.name = "bank visit with steps", .order = 3});
    const int form = step(byName, {.name = "find the form", .order = 1});
    const int other = goal(home, {.name = "Taxes", .order = 4});
    const int nextMatch = step(other, {.name = "ask the BANK", .order = 1});
    step(other, {.name = "bank later", .order = 2}); // not a next action
    fillCategoryList();
    keepOrder();

    struct Case {
        QString word;
        std::vector<int> shown;
    } cases[] = {{QStringLiteral("bank"), {match, nextMatch}},
                 {QStringLiteral("Bob's"), {match}},
                 {QStringLiteral("nothing like it"), {}},
                 {QString(), {match, water, form, nextMatch}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        win().goalLists().state.searchword = c.word;
        // Each draw gets the full shuffle script again.
        keepOrder();
        winMain::get().DBpopulateGrid();
        std::vector<int> expected = c.shown;
        expected.resize(9, 0);
        EXPECT_EQ(sorted(cells()), sorted(expected));
    }
    // A quote in the word raises no alert.
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(NewDraw, FewerThanNineItemsLandAtTheDrawnPositions) {
    const std::vector<int> ids = goals(homeId(), 3);
    fillCategoryList();
    // Shuffle: the last place swaps with the first, every other place stays.
    doubles.random->values = {1, 8, 7, 6, 5, 4, 3, 2};

    winMain::get().DBpopulateGrid();

    // gridgoal keeps the draw's order padded with zeros, while the cells show the shuffled places:
    // ids[0] ends in cell 9 and cell 1 is empty.
    EXPECT_EQ(cells(), (std::vector<int>{0, ids[1], ids[2], 0, 0, 0, 0, 0, ids[0]}));
    EXPECT_EQ(win().boardView().state.gridgoal, (std::vector<int>{ids[0], ids[1], ids[2], 0, 0, 0, 0, 0, 0}));
}

TEST_F(NewDraw, EveryDrawCountsOneViewPerGoalShown) {
    const std::vector<int> ids = goals(homeId(), 2);
    const int parent = goal(homeId(), {.name = "with steps", .order = 3});
    step(parent, {.name = "s1", .order = 1});
    fillCategoryList();

    winMain::get().DBpopulateGrid();
    winMain::get().DBpopulateGrid();

    // Each draw adds one view per item. The goal with steps gets the view, not its step, so three
    // items over two draws make six.
    EXPECT_EQ(views(ids[0]), 2);
    EXPECT_EQ(views(ids[1]), 2);
    EXPECT_EQ(views(parent), 2);
    EXPECT_EQ(viewTotal(), 6);
}

} // namespace
