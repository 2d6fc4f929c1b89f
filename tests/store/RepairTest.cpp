// Order repair: the exact orders after each call, and the repair loop ending.
#include "store/StoreMessages.h"
#include "store/StoreOpening.h"
#include "support/StoreFixture.h"

using namespace DatabaseMethods;
using Orders = std::vector<int>;

namespace {
const QString kDone = "2026-01-01 00:00:00";
}

TEST_F(StoreFixture, StepRepairOneDefectPerCall) {
    struct Case {
        Orders before;
        std::vector<Orders> afterEachCall; // until a call reports no change
    };
    // Each call fixes one defect per goal and reports a change. For example, {1,3,5} first becomes
    // {1,2,4} and then {1,2,3}. A duplicate 0 pushes the earlier row down to -1, and a duplicate 2
    // pushes the later rows up. Cases with no expected state must report no change on the first
    // call.
    const Case cases[] = {
        {{1, 2, 4}, {{1, 2, 3}}},
        {{1, 3, 5}, {{1, 2, 4}, {1, 2, 3}}},
        {{1, 4}, {{1, 3}, {1, 2}}},
        {{-3, -1, 0, 1}, {{-2, -1, 0, 1}}},
        {{-2, -1, 2, 3}, {{-1, 0, 2, 3}, {-1, 0, 1, 2}}},
        {{-1, 1}, {{0, 1}}},
        {{0, 2, 3}, {{0, 1, 2}}},
        {{0, 0, 1}, {{-1, 0, 1}}},
        {{1, 2, 2, 3}, {{1, 2, 3, 4}}},
        {{0, 0, 0}, {{-1, 0, -1}, {-2, 0, -1}}},
        {{2, 3}, {}},
        {{5}, {}},
        {{-2, -1}, {}},
        {{-2, -1, 1, 2}, {{-1, 0, 1, 2}}},
    };
    for (const Case& c : cases) {
        // The table is emptied so that each case has a single goal and only its steps.
        EXPECT_TRUE(DB->execute("DELETE FROM steps")) << DB->lastError().toStdString();
        const int g = goal(homeId(), {});
        for (int o : c.before)
            step(g, {.order = o, .completed = o <= 0 ? kDone : QString()});
        for (const Orders& want : c.afterEachCall) {
            // Each expected state follows one call that reports a change.
            EXPECT_TRUE(DBcheckStepOrder());
            EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY step_id", {g}), want)
                << ::testing::PrintToString(c.before);
        }
        EXPECT_FALSE(DBcheckStepOrder()) << ::testing::PrintToString(c.before);
        // The goal is created with order 1, so any other value would mean the step repair wrote to
        // it.
        EXPECT_EQ(DBreturnCount({"SELECT * FROM steps WHERE parent_id = 0 AND myorder <> 1"}), 0)
            << "the step repair never writes a goal";
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(StoreFixture, StepRepairMendsEveryGoalInOneCall) {
    // With no steps there is nothing to mend, and the call reports no change.
    EXPECT_FALSE(DBcheckStepOrder()) << "no steps at all";
    const int a = goal(homeId(), {.order = 1});
    const int b = goal(homeId(), {.order = 2});
    for (int o : {1, 3})
        step(a, {.order = o});
    for (int o : {1, 2, 2})
        step(b, {.order = o});
    // One call mends both goals: a's gap {1,3} and b's duplicate {1,2,2}.
    EXPECT_TRUE(DBcheckStepOrder());
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY step_id", {a}), (Orders{1, 2}));
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY step_id", {b}),
              (Orders{1, 2, 3}));
    EXPECT_FALSE(DBcheckStepOrder());
}

TEST_F(StoreFixture, GoalRepairMovesGoalsToTheirStepsPart) {
    EXPECT_FALSE(DBcheckNameOrder()) << "no goals";
    // A -1, B 0 (with a pending step), C 1, D 2: B is reopened to the top.
    const int a = goal(homeId(), {.name = "A", .order = -1, .completed = kDone});
    const int b = goal(homeId(), {.name = "B", .order = 0, .completed = kDone});
    goal(homeId(), {.name = "C", .order = 1});
    goal(homeId(), {.name = "D", .order = 2});
    step(b, {.order = 1});
    const QString goalsSql = "SELECT myorder FROM steps WHERE parent_id = 0 ORDER BY step_id";
    // B is completed at 0 yet has a pending step, so it moves to the top of the pending part at 1.
    // C and D shift to 2 and 3, and A rises from -1 to 0 to close the completed part.
    EXPECT_TRUE(DBcheckNameOrder());
    EXPECT_EQ(orders(goalsSql), (Orders{0, 1, 2, 3}));
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("completiondate", b)), kDone) << "dates are not touched";
    EXPECT_FALSE(DBcheckNameOrder());

    // Now all of B's steps are done: B goes to the top of the completed part.
    EXPECT_TRUE(
        DB->execute("UPDATE steps SET myorder = 0, completiondate = ?1 WHERE parent_id = ?2", {kDone, b}))
        << DB->lastError().toStdString();
    // With all of B's steps done, B drops to 0, C and D return to 1 and 2, and A goes back to -1.
    EXPECT_TRUE(DBcheckNameOrder());
    EXPECT_EQ(orders(goalsSql), (Orders{-1, 0, 1, 2}));
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("completiondate", b)), kDone);
    EXPECT_FALSE(DBcheckNameOrder());
    EXPECT_EQ(DBreturnInteger(StoreQuery::stepColumn("myorder", a)), -1);
}

TEST_F(StoreFixture, GoalRepairVisitsCategoriesByTheirOrderOnly) {
    const int visited = category("Second", 2);
    const int outside = category("Outside", 9);
    for (int o : {1, 3})
        goal(visited, {.order = o});
    for (int o : {1, 3})
        goal(outside, {.order = o});
    const int lonely = goal(homeId(), {.order = 4});
    // The category at order 2 is mended from {1,3} to {1,2}. The one at order 9 is not visited and
    // keeps its gap, and the second call finds nothing left to do.
    EXPECT_TRUE(DBcheckNameOrder());
    EXPECT_FALSE(DBcheckNameOrder());
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE cat_id = ?1 ORDER BY step_id", {visited}),
              (Orders{1, 2}));
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE cat_id = ?1 ORDER BY step_id", {outside}),
              (Orders{1, 3}));
    EXPECT_EQ(DBreturnInteger(StoreQuery::stepColumn("myorder", lonely)), 4)
        << "a single goal keeps its value";
}

TEST_F(StoreFixture, RepairOfAStoreThatRefusesWritesEnds) {
    const int g = goal(homeId(), {});
    for (int o : {1, 5})
        step(g, {.order = o});
    // The trigger makes every update to steps abort.
    EXPECT_TRUE(DB->execute(
        "CREATE TRIGGER frozen BEFORE UPDATE ON steps BEGIN SELECT RAISE(ABORT, 'attempt to write a "
        "readonly database'); END"))
        << DB->lastError().toStdString();
    // The failed write is alerted and the call reports no change, so a loop over it stops.
    EXPECT_FALSE(DBcheckStepOrder()) << "a repair whose write failed reports no change";
    ASSERT_FALSE(doubles.alerts->messages.isEmpty());
    EXPECT_TRUE(doubles.alerts->messages[0].contains("readonly"));
    doubles.alerts->messages.clear();
    // The settling loop therefore ends at once, with at most two alerts.
    EXPECT_TRUE(StoreOpening::repairUntilSettled(DBcheckStepOrder));
    EXPECT_LE(doubles.alerts->messages.size(), 2);
}

TEST_F(StoreFixture, RepairLoopIsBounded) {
    int calls = 0;
    // A repair that always reports a change is cut off after 50 calls, and the loop then returns
    // false and raises one alert.
    EXPECT_FALSE(StoreOpening::repairUntilSettled([&] { return ++calls > 0; }, 50));
    EXPECT_EQ(calls, 50);
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(storemsg::kDatabaseErrorDash));
}

TEST_F(StoreFixture, RepairLoopsSettleAMessyStore) {
    const int cat = category("Work", 2);
    const int a = goal(cat, {.order = 2});
    goal(cat, {.order = 2});
    goal(cat, {.order = 7});
    goal(cat, {.order = -4, .completed = kDone});
    for (int o : {3, 3, -2, 9})
        step(a, {.order = o, .completed = o <= 0 ? kDone : QString()});
    // Steps are settled first, then goals. After both loops, a's steps {3,3,-2,9} and the
    // category's goals {2,2,7,-4}, sorted, each run from 0 to 3 with no alerts.
    EXPECT_TRUE(StoreOpening::repairUntilSettled(DBcheckStepOrder));
    EXPECT_TRUE(StoreOpening::repairUntilSettled(DBcheckNameOrder));
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY myorder", {a}),
              (Orders{0, 1, 2, 3}));
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = 0 AND cat_id = ?1 ORDER BY myorder", {cat}),
              (Orders{0, 1, 2, 3}));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}
