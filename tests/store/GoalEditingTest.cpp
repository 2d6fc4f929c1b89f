// The goal list's store operations over small sketched categories: ticking a goal without steps done and
// reopening it, switching a priority with its views, adding, renaming and deleting a goal; the refused cases;
// and a failure in the middle of each, which leaves the store as it was with one alert.
#include "store/GoalEditing.h"
#include "EditFixture.h"
#include "support/OrderInvariants.h"

#include <functional>
#include <optional>

using namespace DatabaseMethods;
using Outcome = GoalEdit::Outcome;

namespace {

// GoalEditing gives the shared edit fixture readers and a writer for single columns of the steps
// table. Each test sketches a category, runs one store operation, then compares the sketch, the
// rows and the alerts.
class GoalEditing : public EditFixture {
protected:
    QString dateOf(int id) {
        return DBreturnString({QStringLiteral("SELECT completiondate FROM steps WHERE step_id = ?1"), {id}});
    }
    int viewsOf(int id) {
        return DBreturnInteger({QStringLiteral("SELECT views FROM steps WHERE step_id = ?1"), {id}});
    }
    // The column name is pasted into the SQL text, while the id and value are bound. The id goes
    // to ?1 and the value to ?2, so the same statement serves views, priority or any other column.
    void set(const QString& column, int id, const QVariant& value) {
        ASSERT_TRUE(DB->execute(QStringLiteral("UPDATE steps SET %1 = ?2 WHERE step_id = ?1").arg(column),
                                {id, value}));
    }
    // The fake clock's time, in the text form a completed goal's date is compared against by
    // dateOf.
    QString now() const { return doubles.clock->when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
};

} // namespace

// In a sketch, positive orders are pending goals, 0 is the most recent completed goal and
// negatives are older ones. Ticking A in "A:1 B:2 C:3 D:0 E:-1" makes A 0 and lowers every other
// order by one. Reopening D in the fourth case makes D 1 and raises the pending goals and E and F
// by one.
TEST_F(GoalEditing, TickingAGoalWithoutStepsCompletesOrReopensIt) {
    struct Case {
        const char* what;
        const char* before;
        const char* goal;
        const char* after;
        bool completed; // else reopened
    };
    const Case cases[] = {
        {"the first pending goal", "A:1 B:2 C:3 D:0 E:-1", "A", "A:0 B:1 C:2 D:-1 E:-2", true},
        {"the last pending goal", "A:1 B:2 D:0", "B", "A:1 B:0 D:-1", true},
        {"the only goal", "A:1", "A", "A:0", true},
        {"the most recent completed goal", "A:1 B:2 D:0 E:-1 F:-2", "D", "A:2 B:3 D:1 E:0 F:-1", false},
        {"the oldest completed goal", "A:1 D:0 E:-1", "E", "A:2 D:0 E:1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own category, named after it, so no case sees another's rows.
        const int cat = category(QString::fromUtf8(c.what), 2);
        auto ids = sketch(cat, QString::fromUtf8(c.before));
        const int goalId = ids[c.goal];
        const GoalEdit r = DBtickGoal(goalId);
        EXPECT_EQ(r.outcome, Outcome::Done);
        EXPECT_EQ(r.goalCompleted, c.completed);
        EXPECT_EQ(r.goalReopened, !c.completed);
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        // Completing sets the date to the clock's time, and reopening clears it to an empty
        // string.
        EXPECT_EQ(dateOf(goalId), c.completed ? now() : QString());
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// A reopened goal takes the lowest views of its category's pending goals without priority, itself counted; a
// priority switch takes the lowest of its new group, itself counted.
TEST_F(GoalEditing, ViewsComeFromTheRangeOfTheGoalsNewGroup) {
    // D is reopened among the non-priority pending goals A(7), B(4) and D(12), giving 4. A then
    // joins the priority group with C(9), giving 7. C then leaves it for B(4), D(4) and C(9),
    // giving 4.
    auto ids = sketch(homeId(), "A:1 B:2 C:3 D:0");
    set("views", ids["A"], 7);
    set("views", ids["B"], 4);
    set("views", ids["C"], 9);
    set("priority", ids["C"], 1);
    set("views", ids["D"], 12);
    EXPECT_TRUE(DBtickGoal(ids["D"]).done());
    EXPECT_EQ(viewsOf(ids["D"]), 4) << "the minimum of A, B and D without priority";

    EXPECT_TRUE(DBswitchGoalPriority(ids["A"]).done());
    EXPECT_EQ(column("SELECT priority FROM steps WHERE step_id = ?1", {ids["A"]}), QStringList{"true"});
    EXPECT_EQ(viewsOf(ids["A"]), 7) << "the minimum of A and C, A's own being the lower";
    EXPECT_TRUE(DBswitchGoalPriority(ids["C"]).done());
    EXPECT_EQ(column("SELECT priority FROM steps WHERE step_id = ?1", {ids["C"]}), QStringList{"false"});
    EXPECT_EQ(viewsOf(ids["C"]), 4);
    // D's reopening moved A, B and C up one place, while the two switches left every order alone.
    EXPECT_EQ(sketchOf(homeId()), "A:2 B:3 C:4 D:1") << "a priority moves nothing";
    EXPECT_TRUE(ordersHold());
}

// Pending goals at or past the chosen place move up by one. Inserting at 4 into "A:1 B:2 C:3 D:4
// E:0" sends D to 5. A place past the end becomes the end, and place 0 becomes 1; completed goals
// keep their orders.
TEST_F(GoalEditing, AddingAGoalMakesRoomAtItsPlace) {
    struct Case {
        const char* what;
        const char* before;
        int order;
        const char* after;
    };
    const Case cases[] = {
        {"into an empty category", "", 1, "new:1"},
        {"after the third goal", "A:1 B:2 C:3 D:4 E:0", 4, "A:1 B:2 C:3 D:5 E:0 new:4"},
        {"first, completed goals kept", "A:1 E:0 F:-1", 1, "A:2 E:0 F:-1 new:1"},
        {"a place past the end is the end", "A:1 B:2 E:0", 9, "A:1 B:2 E:0 new:3"},
        {"a completed place is the first", "A:1 E:0 F:-1", 0, "A:2 E:0 F:-1 new:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cat = category(QString::fromUtf8(c.what), 2);
        sketch(cat, QString::fromUtf8(c.before));
        EXPECT_EQ(DBaddGoal(cat, QStringLiteral("new"), c.order).outcome, Outcome::Done);
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        EXPECT_TRUE(ordersHold());
    }
    // The new goal: no steps, no priority, no date, the middle of its category's views without priority.
    const int cat = category(QStringLiteral("views"), 3);
    // A (2) and B (9) are the pending goals without priority, and the expected 5 lies between
    // them. C's 40 is left out because C gets priority.
    auto ids = sketch(cat, "A:1 B:2 C:3");
    set("views", ids["A"], 2);
    set("views", ids["B"], 9);
    set("views", ids["C"], 40);
    set("priority", ids["C"], 1);
    // The description carries quotes, a semicolon and SQL words, and it must come back verbatim
    // from the row below.
    ASSERT_TRUE(DBaddGoal(cat, QStringLiteral("it's \"typed\"; DROP TABLE steps"), 1).done());
    // The goal is read back by place 1 in its category. Expected: views 5, no steps, no priority,
    // an empty date, parent 0 and bb 0.
    EXPECT_EQ(
        column("SELECT description || '|' || views || '|' || uchild || '|' || priority || '|' || "
               "IFNULL(completiondate, '') || '|' || parent_id || '|' || bb FROM steps WHERE myorder = 1 "
               "AND cat_id = ?1",
               {cat}),
        QStringList{"it's \"typed\"; DROP TABLE steps|5|0|0||0|0"});
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// The gap closes only within the deleted goal's half. Deleting F from "A:1 E:0 F:-1 G:-2 H:-3"
// brings G to -1 and H to -2, leaving the pending A untouched.
TEST_F(GoalEditing, DeletingAGoalClosesTheGapAndTakesItsSteps) {
    struct Case {
        const char* what;
        const char* before;
        const char* goal;
        const char* after;
    };
    const Case cases[] = {
        {"a pending goal", "A:1 B:2 C:3 D:4 E:0", "B", "A:1 C:2 D:3 E:0"},
        {"a completed goal", "A:1 E:0 F:-1 G:-2 H:-3", "F", "A:1 E:0 G:-1 H:-2"},
        {"a goal with steps of every kind", "A:1{a1:1 a2:0} B:2{b1:1}", "A", "B:1{b1:1}"},
        {"the only goal", "A:0{a1:0}", "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cat = category(QString::fromUtf8(c.what), 2);
        auto ids = sketch(cat, QString::fromUtf8(c.before));
        EXPECT_EQ(DBdeleteGoal(ids[c.goal]).outcome, Outcome::Done);
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        // The deleted goal's steps are gone as well: no row still has it as parent.
        EXPECT_EQ(column("SELECT COUNT(*) FROM steps WHERE parent_id = ?1", {ids[c.goal]}), QStringList{"0"});
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// A refusal must send no alert, change no row and leave no transaction open.
TEST_F(GoalEditing, WhatTheOperationsDoNotApplyToIsRefused) {
    auto ids = sketch(homeId(), "A:1{a1:1} B:2 C:0");
    const QString before = sketchOf(homeId());
    // The full rows are compared as well as the sketch, since a refusal could change columns the
    // sketch does not show.
    const QStringList rows = stepRows();
    // Ticking applies only to a goal without steps; the other rows name steps, missing ids, or a
    // completed goal's priority.
    const std::pair<const char*, std::function<GoalEdit()>> calls[] = {
        {"tick a goal with steps", [&] { return DBtickGoal(ids["A"]); }},
        {"tick a step", [&] { return DBtickGoal(ids["a1"]); }},
        {"tick no row", [&] { return DBtickGoal(999); }},
        {"priority of a completed goal", [&] { return DBswitchGoalPriority(ids["C"]); }},
        {"priority of a step", [&] { return DBswitchGoalPriority(ids["a1"]); }},
        {"add to no category", [&] { return DBaddGoal(0, "x", 1); }},
        {"add to a category not stored", [&] { return DBaddGoal(999, "x", 1); }},
        {"delete a step as a goal", [&] { return DBdeleteGoal(ids["a1"]); }},
        {"delete no row", [&] { return DBdeleteGoal(0); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_EQ(call().outcome, Outcome::Refused);
        EXPECT_EQ(sketchOf(homeId()), before);
        EXPECT_EQ(stepRows(), rows);
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_FALSE(DB->inTransaction());
}

// A store that refuses the second write of an operation: the operation fails with one alert and leaves every
// row as it was, whether it ran alone or inside a user action's transaction.
TEST_F(GoalEditing, AFailureInTheMiddleLeavesTheStoreAsItWas) {
    // A has steps in both halves, and there are two pending and two completed goals, so every
    // operation below has more than one row to write.
    auto ids = sketch(homeId(), "A:1{a1:1 a2:2 a3:0} B:2 C:3 D:0 E:-1");
    // The first write goes through and the second is refused, so each failing operation has an
    // earlier write that must be undone.
    refuseWritesAfter(1);
    expectEachFailsWhole({
        {"complete", [&] { return DBtickGoal(ids["B"]); }},
        {"reopen", [&] { return DBtickGoal(ids["D"]); }},
        {"priority", [&] { return DBswitchGoalPriority(ids["B"]); }},
        {"add", [&] { return DBaddGoal(homeId(), "new", 1); }},
        {"delete a goal with steps", [&] { return DBdeleteGoal(ids["A"]); }},
    });
}
