// The goal list's moves on the store over small sketched categories: a pending goal to another pending place
// of its category; a goal with its steps into another category, pending or completed, with both categories'
// orders kept; the refused cases; and a failure in the middle, which leaves the store as it was with one
// alert.
#include "store/GoalMoving.h"
#include "EditFixture.h"
#include "support/OrderInvariants.h"
#include "support/StoreFixture.h"

#include <functional>
#include <optional>

using namespace DatabaseMethods;

namespace {
class GoalMoves : public EditFixture {
protected:
    QStringList categoriesOf(const QString& parentOrId, int id) {
        return column(
            QStringLiteral("SELECT cat_id FROM steps WHERE %1 = ?1 ORDER BY step_id").arg(parentOrId), {id});
    }
};
} // namespace

TEST_F(GoalMoves, APendingGoalMovesAmongThePendingOnes) {
    struct Case {
        const char* what;
        const char* goal;
        int order;
        GoalMove outcome;
        const char* after;
    };
    const char* before = "A:1{s:1} B:2 C:3 D:4 X:0 Y:-1";
    const Case cases[] = {
        {"the last up to the first place", "D", 1, GoalMove::Done, "A:2{s:1} B:3 C:4 D:1 X:0 Y:-1"},
        {"the first down to the third place", "A", 3, GoalMove::Done, "A:3{s:1} B:1 C:2 D:4 X:0 Y:-1"},
        {"one place down", "B", 3, GoalMove::Done, "A:1{s:1} B:3 C:2 D:4 X:0 Y:-1"},
        {"onto its own place", "C", 3, GoalMove::Done, before},
        {"a completed goal", "X", 1, GoalMove::Refused, before},
        {"onto a completed place", "B", 0, GoalMove::Refused, before},
        {"past the pending goals", "B", 5, GoalMove::Refused, before},
        {"a step", "s", 1, GoalMove::Refused, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cat = category(QString::fromUtf8(c.what), 2);
        auto ids = sketch(cat, QString::fromUtf8(before));
        EXPECT_EQ(DBmoveGoal(ids[c.goal], c.order), c.outcome);
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// Down and back: the first pending goal to the last place and back to the first gives the starting orders.
TEST_F(GoalMoves, DownAndBackGivesTheStartingOrders) {
    auto ids = sketch(homeId(), "A:1 B:2 C:3 X:0");
    const QString before = sketchOf(homeId());
    ASSERT_EQ(DBmoveGoal(ids["A"], 3), GoalMove::Done);
    EXPECT_EQ(sketchOf(homeId()), "A:3 B:1 C:2 X:0");
    ASSERT_EQ(DBmoveGoal(ids["A"], 1), GoalMove::Done);
    EXPECT_EQ(sketchOf(homeId()), before);
}

TEST_F(GoalMoves, AssigningMovesTheGoalWithItsSteps) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* goal;
        const char* fromAfter;
        const char* toAfter;
    };
    const Case cases[] = {
        {"a pending goal to the end of the pending ones", "P:2{p1:1 p2:0} Q:3 R:1 X:0 Y:-1",
         "A:1 B:2 C:3 D:4", "P", "Q:2 R:1 X:0 Y:-1", "A:1 B:2 C:3 D:4 P:5{p1:1 p2:0}"},
        {"a pending goal into a category of completed goals only", "P:1 Q:2", "X:0 Y:-1", "P", "Q:1",
         "P:1 X:0 Y:-1"},
        {"a pending goal into an empty category", "P:1", "", "P", "", "P:1"},
        {"a completed goal below the completed ones", "A:1 X:-2 Y:-1 Z:0", "B:1 W:-3 V:0", "Y",
         "A:1 X:-1 Z:0", "B:1 V:0 W:-3 Y:-4"},
        {"a completed goal into a category without completed goals", "A:1 Y:-1{y1:0} Z:0", "B:1 C:2", "Y",
         "A:1 Z:0", "B:1 C:2 Y:0{y1:0}"},
        {"the most recent completed goal", "X:-1 Z:0", "W:0", "Z", "X:0", "W:0 Z:-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int from = category(QStringLiteral("from ") + c.what, 2);
        const int to = category(QStringLiteral("to ") + c.what, 3);
        auto ids = sketch(from, QString::fromUtf8(c.from));
        sketch(to, QString::fromUtf8(c.to));
        const int goalId = ids[c.goal];
        EXPECT_EQ(DBassignCategory(goalId, to), GoalMove::Done);
        EXPECT_EQ(sketchOf(from), QString::fromUtf8(c.fromAfter));
        EXPECT_EQ(sketchOf(to), QString::fromUtf8(c.toAfter));
        const QString toText = QString::number(to);
        EXPECT_EQ(categoriesOf("step_id", goalId), QStringList{toText});
        for (const QString& cat : categoriesOf("parent_id", goalId))
            EXPECT_EQ(cat, toText) << "the steps follow their goal";
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// The steps keep everything but their category: names, orders, dates.
TEST_F(GoalMoves, TheStepsKeepTheirRows) {
    const int work = category(QStringLiteral("Work"), 2);
    auto ids = sketch(homeId(), "A:1{a1:1 a2:0 a3:-1}");
    const QString steps = QStringLiteral("SELECT description, myorder, completiondate, views, creationdate "
                                         "FROM steps WHERE parent_id = ?1 ORDER BY step_id");
    const QStringList before = column(steps, {ids["A"]});
    ASSERT_EQ(DBassignCategory(ids["A"], work), GoalMove::Done);
    EXPECT_EQ(column(steps, {ids["A"]}), before);
}

// Nothing to move: the goal's own category, a category or goal that does not exist, a step.
TEST_F(GoalMoves, AssigningRefusesWhatCannotMove) {
    const int work = category(QStringLiteral("Work"), 2);
    auto ids = sketch(homeId(), "A:1{a1:1} B:2");
    const QString before = sketchOf(homeId());
    const QStringList rows = stepRows();
    const std::pair<const char*, std::function<GoalMove()>> calls[] = {
        {"its own category", [&] { return DBassignCategory(ids["A"], homeId()); }},
        {"no such category", [&] { return DBassignCategory(ids["A"], 999); }},
        {"no category", [&] { return DBassignCategory(ids["A"], 0); }},
        {"no such goal", [&] { return DBassignCategory(999, work); }},
        {"a step", [&] { return DBassignCategory(ids["a1"], work); }},
        {"moving no such goal", [&] { return DBmoveGoal(999, 1); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_EQ(call(), GoalMove::Refused);
        EXPECT_EQ(stepRows(), rows);
    }
    EXPECT_EQ(sketchOf(homeId()), before);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_FALSE(DB->inTransaction());
}

// A store that refuses a write in the middle of a move: the move fails with one alert and leaves every row as
// it was, whether it ran alone or inside a user action's transaction.
TEST_F(GoalMoves, AFailureInTheMiddleLeavesTheStoreAsItWas) {
    const int work = category(QStringLiteral("Work"), 2);
    sketch(work, "W:1 V:0");
    auto ids = sketch(homeId(), "A:1{a1:1 a2:0} B:2 C:3 X:0{x1:0} Y:-1");
    const std::vector<FailingCall> calls = {
        {"a move", [&] { return DBmoveGoal(ids["C"], 1) == GoalMove::Failed; }},
        {"assigning a pending goal", [&] { return DBassignCategory(ids["A"], work) == GoalMove::Failed; }},
        {"assigning a completed goal", [&] { return DBassignCategory(ids["X"], work) == GoalMove::Failed; }},
    };
    for (int allowed : {0, 1, 2}) {
        SCOPED_TRACE("refused after " + std::to_string(allowed));
        refuseWritesAfter(allowed);
        expectEachFailsWhole(calls);
    }
    allowWrites();
}
