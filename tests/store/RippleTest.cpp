// Ripple renumbering against tables of sibling orders.
#include "store/StoreMessages.h"
#include "support/StoreFixture.h"

using namespace DatabaseMethods;

namespace {
// A case describes one ripple call: the sibling orders before, the comparison code, the direction,
// the two bounds and the orders expected after.
struct RippleCase {
    const char* what;
    std::vector<int> before;
    QString code;
    bool up;
    int a, b;
    std::vector<int> after;
};
} // namespace

TEST_F(StoreFixture, RippleCodesAgainstSiblingOrders) {
    // Rows matching the code move one step in the given direction. The codes >=, >, <= and <
    // compare against a alone. >=< moves a <= order < b, so a drag up from 2 to 4 gives
    // {1,3,4,4,5}, and <=> moves b < order <= a. The comparison is numeric, and any other code,
    // even one with a trailing blank, moves nothing.
    const RippleCase cases[] = {
        {"make room", {1, 2, 3, 4}, ">=", true, 3, 0, {1, 2, 4, 5}},
        {"complete 2: close gap", {1, 2, 3, 0, -1}, ">", false, 2, 0, {1, 2, 2, 0, -1}},
        {"complete: room in done part", {1, 2, 0, -1}, "<=", false, 0, 0, {1, 2, -1, -2}},
        {"reopen -1: close gap", {1, 2, 0, -1, -2}, "<", true, -1, 0, {1, 2, 0, -1, -1}},
        {"drag up", {1, 2, 3, 4, 5}, ">=<", true, 2, 4, {1, 3, 4, 4, 5}},
        {"drag down", {1, 2, 3, 4, 5}, "<=>", false, 4, 2, {1, 2, 2, 3, 5}},
        {"drag in place", {1, 2, 3}, "<=>", false, 2, 2, {1, 2, 3}},
        {"empty up range", {1, 2, 3}, ">=<", true, 3, 2, {1, 2, 3}},
        {"numeric, not text", {9, 10, 11}, ">", true, 9, 0, {9, 11, 12}},
        {"unknown code", {1, 2}, "=", true, 1, 0, {1, 2}},
        {"empty code", {1, 2}, "", true, 1, 0, {1, 2}},
        {"trailing blank", {1, 2}, ">= ", true, 1, 0, {1, 2}},
        {"no rows", {}, ">=", true, 1, 0, {}},
    };
    for (const RippleCase& c : cases) {
        const int g = goal(homeId(), {.name = c.what});
        for (int o : c.before)
            step(g, {.order = o});
        DBrippleStepRecord(StoreQuery::stepsOfGoal(g), c.up, c.a, c.b, c.code);
        EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY step_id", {g}), c.after)
            << c.what;
        // Shifted orders stay stored as integers.
        EXPECT_EQ(column("SELECT DISTINCT typeof(myorder) FROM steps WHERE parent_id = ?1", {g}).join(","),
                  c.before.empty() ? "" : "integer")
            << c.what;
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(StoreFixture, CompletingAndReopeningAsCallersDo) {
    const int g = goal(homeId(), {});
    std::vector<int> ids;
    for (int o : {1, 2, 3, 0, -1})
        ids.push_back(step(g, {.order = o}));
    const auto set = StoreQuery::stepsOfGoal(g);
    const auto all = [&] {
        return orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY step_id", {g});
    };

    // Complete the step at 2.
    DBrippleStepRecord(set, false, 2, 0, ">");
    DBrippleStepRecord(set, false, 0, 0, "<=");
    DBeditNameRecord(StoreQuery::stepColumn("myorder", ids[1]), "null", 0, false, "integer");
    EXPECT_EQ(all(), (std::vector<int>{1, 0, 2, -1, -2}));

    // Reopen the one now at -1.
    DBrippleStepRecord(set, true, -1, 0, "<");
    DBrippleStepRecord(set, true, 1, 0, ">=");
    DBeditNameRecord(StoreQuery::stepColumn("myorder", ids[3]), "null", 1, false, "integer");
    EXPECT_EQ(all(), (std::vector<int>{2, 0, 3, 1, -1}));
}

TEST_F(StoreFixture, RippleNameRecordShiftsEveryRow) {
    const int g = goal(homeId(), {});
    for (int o : {1, 2, 0, -1})
        step(g, {.order = o});
    // Every row moves one down, completed ones included.
    DBrippleNameRecord(StoreQuery::stepsOfGoal(g), false);
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY step_id", {g}),
              (std::vector<int>{0, 1, -1, -2}));
    DBrippleNameRecord(StoreQuery::stepsOfGoal(g), true);
    DBrippleNameRecord(StoreQuery::stepsOfGoal(g), true);
    EXPECT_EQ(orders("SELECT myorder FROM steps WHERE parent_id = ?1 ORDER BY step_id", {g}),
              (std::vector<int>{2, 3, 1, 0}));
}

TEST_F(StoreFixture, NullOrderCountsAsZeroAndBadQueryAlerts) {
    const int g = goal(homeId(), {});
    const int s = step(g, {.order = 1});
    EXPECT_TRUE(DB->execute("UPDATE steps SET myorder = NULL WHERE step_id = ?1", {s}))
        << DB->lastError().toStdString();
    // NULL is treated as 0, so it fails >= 1 and stays NULL, then passes <= 0 and becomes -1.
    DBrippleStepRecord(StoreQuery::stepsOfGoal(g), true, 1, 0, ">=");
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("myorder", s)), "");
    DBrippleStepRecord(StoreQuery::stepsOfGoal(g), false, 0, 0, "<=");
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("myorder", s)), "-1");

    // A query naming a missing column produces one alert with the dash prefix.
    DBrippleStepRecord({"SELECT nosuch FROM steps"}, true, 1, 0, ">=");
    ASSERT_EQ(doubles.alerts->messages.size(), 1);
    EXPECT_TRUE(doubles.alerts->messages[0].startsWith(storemsg::kDatabaseErrorDash));
}
