// The step list's store operations over small sketched categories: ticking done and reopening (with the goal
// completing and reopening among its category's goals), adding, moving, deleting; the refused cases; and a
// failure in the middle of each, which leaves the store as it was with one alert.
#include "store/StepEditing.h"
#include "EditFixture.h"
#include "support/OrderInvariants.h"

#include <functional>
#include <optional>

using namespace DatabaseMethods;
using Outcome = StepEdit::Outcome;

namespace {

class StepEditing : public EditFixture {
protected:
    // Reads a row's completion date from the steps table, which also holds goals (the tests pass
    // goal ids too); the cases expect an empty QString for a pending row.
    QString dateOf(int id) {
        return DBreturnString({QStringLiteral("SELECT completiondate FROM steps WHERE step_id = ?1"), {id}});
    }
    int viewsOf(int id) {
        return DBreturnInteger({QStringLiteral("SELECT views FROM steps WHERE step_id = ?1"), {id}});
    }
    // Formats the fake clock's time the way the stored dates look, so a date set by an edit can be
    // compared with exact equality.
    QString now() const { return doubles.clock->when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
    // What a case expects of the goal besides the orders.
    struct Effect {
        bool stepDone = false, goalCompleted = false, goalReopened = false;
    };
    // Requires a Done outcome as well, so a refused or failed edit fails every case that uses this
    // check.
    void expectEffect(const StepEdit& r, const Effect& e) {
        EXPECT_EQ(r.outcome, Outcome::Done);
        EXPECT_EQ(r.stepDone, e.stepDone);
        EXPECT_EQ(r.goalCompleted, e.goalCompleted);
        EXPECT_EQ(r.goalReopened, e.goalReopened);
    }
};

// The sketches give each goal and step an order: pending ones count up from 1 in list order, and
// done ones count down from 0, with 0 the most recently done.
struct TickCase {
    const char* what;
    const char* before;
    const char* goal;
    const char* step;
    const char* after;
    bool stepDone, goalCompleted, goalReopened;
};

} // namespace

TEST_F(StepEditing, TickingAndReopeningKeepBothOrders) {
    // Ticking a pending step gives it 0, closes the gap among the pending steps and pushes each
    // done step one lower; for example, ticking b1 turns b2:2 into 1 and b4:0 into -1. Reopening
    // gives the step 1, moves every pending step up one, and raises only the done steps that were
    // below it: reopening a5:-2 leaves a3:0 and a4:-1 as they were.
    const TickCase cases[] = {
        {"the first pending step", "A:1 B:2{b1:1 b2:2 b3:3 b4:0 b5:-1} C:3", "B", "b1",
         "A:1 B:2{b1:0 b2:1 b3:2 b4:-1 b5:-2} C:3", true, false, false},
        {"a middle pending step", "A:1 B:2{b1:1 b2:2 b3:3 b4:0 b5:-1} C:3", "B", "b2",
         "A:1 B:2{b1:1 b2:0 b3:2 b4:-1 b5:-2} C:3", true, false, false},
        {"the last pending step of several", "A:1 B:2{b1:1 b2:2 b3:3 b4:0} C:3", "B", "b3",
         "A:1 B:2{b1:1 b2:2 b3:0 b4:-1} C:3", true, false, false},
        {"the goal's last pending step completes the goal", "A:1 B:2{b1:1 b2:0} C:3 D:0 E:-1", "B", "b1",
         "A:1 B:0{b1:0 b2:-1} C:2 D:-1 E:-2", true, true, false},
        {"the only step of the category's last goal", "A:1{a1:1} D:0", "A", "a1", "A:0{a1:0} D:-1", true,
         true, false},
        {"reopening the most recent done step", "A:1{a1:1 a2:2 a3:0 a4:-1 a5:-2}", "A", "a3",
         "A:1{a1:2 a2:3 a3:1 a4:0 a5:-1}", false, false, false},
        {"reopening the oldest done step", "A:1{a1:1 a2:2 a3:0 a4:-1 a5:-2}", "A", "a5",
         "A:1{a1:2 a2:3 a3:0 a4:-1 a5:1}", false, false, false},
        {"reopening a step of a completed goal reopens it", "A:1 B:2 C:-1 D:0{d1:0 d2:-1} E:-2", "D", "d2",
         "A:2 B:3 C:0 D:1{d1:0 d2:1} E:-1", false, false, true},
        {"reopening a step of the oldest completed goal", "A:1 C:0 D:-1{d1:0}", "D", "d1",
         "A:2 C:0 D:1{d1:1}", false, false, true},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh category per case keeps the rows of earlier cases out of this case's sketch and
        // orders.
        const int cat = category(QString::fromUtf8(c.what), 2);
        auto ids = sketch(cat, QString::fromUtf8(c.before));
        // The sketch's result maps each name in the sketch to the row id it created.
        const int goalId = ids[c.goal], stepId = ids[c.step];
        const StepEdit r = DBtickStep(goalId, stepId);
        expectEffect(r, {c.stepDone, c.goalCompleted, c.goalReopened});
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        // A step ticked done is dated with the clock's time; a reopened step's date is cleared.
        EXPECT_EQ(dateOf(stepId), c.stepDone ? now() : QString());
        if (c.goalCompleted) {
            EXPECT_EQ(dateOf(goalId), now());
        }
        if (!c.stepDone) {
            EXPECT_EQ(dateOf(goalId), QString()) << "a reopened step's goal is pending";
        }
        EXPECT_TRUE(ordersHold());
    }
    // Alerts are checked once after all cases; if any appeared, the joined messages are printed
    // with the failure.
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
    // No edit may leave a transaction open behind it.
    EXPECT_FALSE(DB->inTransaction());
}

// The reopened step's goal takes the middle of its category's views range, itself counted once it is pending.
TEST_F(StepEditing, ReopeningSetsTheGoalsViewsToTheMiddleOfItsCategory) {
    const int low = goal(homeId(), {.name = "low", .order = 1, .views = 10});
    const int done =
        goal(homeId(), {.name = "done", .order = 0, .views = 50, .completed = "2026-02-01 10:00:00"});
    // If this priority goal's 90 counted, the range would be 10 to 90 and the middle 50, not 30.
    goal(homeId(), {.name = "priority", .order = 2, .views = 90, .priority = true});
    const int s = step(done, {.name = "s", .order = 0, .completed = "2026-02-01 10:00:00"});
    // The step is already done, so the tick reopens it, and with it the completed goal.
    ASSERT_TRUE(DBtickStep(done, s).done());
    // Pending without priority, by id: low (10), then done (50): minimum 10, maximum 50, middle 30.
    EXPECT_EQ(viewsOf(done), 30);
    EXPECT_EQ(viewsOf(low), 10);
    EXPECT_TRUE(ordersHold());
}

TEST_F(StepEditing, AddingAStepMakesRoomAndReopensACompletedGoal) {
    struct Case {
        const char* what;
        const char* before;
        const char* goal;
        int order;
        const char* after;
        bool reopened;
    };
    // The requested place is clamped to the pending range, 1 up to one past the last pending step:
    // with one pending step, 7 becomes 2 and -3 becomes 1. Adding to a completed goal reopens it
    // at 1, shifts pending goals up one and raises only the done goals below it, so D:0 stays 0
    // when C was at -1.
    const Case cases[] = {
        {"after the selected step", "A:1{a1:1 a2:2 a3:0}", "A", 2, "A:1{a1:1 a2:3 a3:0 new:2}", false},
        {"at the end", "A:1{a1:1 a2:2 a3:0}", "A", 3, "A:1{a1:1 a2:2 a3:0 new:3}", false},
        {"the first step of a goal", "A:1 B:2", "B", 1, "A:1 B:2{new:1}", false},
        {"a place past the end is the end", "A:1{a1:1}", "A", 7, "A:1{a1:1 new:2}", false},
        {"a place before the first is the first", "A:1{a1:1}", "A", -3, "A:1{a1:2 new:1}", false},
        {"a completed goal with done steps", "A:1 B:2 C:0{c1:0} D:-1", "C", 1, "A:2 B:3 C:1{c1:0 new:1} D:0",
         true},
        {"a completed goal without steps", "A:1 C:-1 D:0", "C", 1, "A:2 C:1{new:1} D:0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cat = category(QString::fromUtf8(c.what), 2);
        auto ids = sketch(cat, QString::fromUtf8(c.before));
        const int goalId = ids[c.goal];
        const int viewsBefore = viewsOf(goalId);
        const StepEdit r = DBaddStep(goalId, QStringLiteral("new"), c.order);
        expectEffect(r, {false, false, c.reopened});
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        EXPECT_EQ(dateOf(goalId), QString());
        // Unlike reopening by a tick, reopening by an add leaves the goal's views alone.
        EXPECT_EQ(viewsOf(goalId), viewsBefore) << "the goal's views stay";
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// What a person types is stored as typed, never read as SQL or as a separator.
TEST_F(StepEditing, NamesAreStoredAsTyped) {
    auto ids = sketch(homeId(), "A:1{a1:1}");
    // Quotes, a semicolon, a statement and a comment marker together would each show up in the
    // stored text if the name were spliced into SQL or split on a separator.
    const QString typed = QStringLiteral("x' OR '1'='1 <*> \"quoted\"; DROP TABLE steps; --");
    ASSERT_TRUE(DBaddStep(ids["A"], typed, 2).done());
    EXPECT_EQ(column("SELECT description FROM steps WHERE parent_id = ?1 AND myorder = 2", {ids["A"]}),
              QStringList{typed});
    ASSERT_TRUE(DBrenameStep(ids["a1"], typed + QStringLiteral(" again")).done());
    EXPECT_EQ(column("SELECT description FROM steps WHERE step_id = ?1", {ids["a1"]}),
              QStringList{typed + QStringLiteral(" again")});
    // Goal A, step a1 and the added step are the only three rows, so the name ran no statement and
    // added no row.
    EXPECT_EQ(column("SELECT COUNT(*) FROM steps"), QStringList{"3"});
}

TEST_F(StepEditing, MovingAPendingStepAmongThePendingOnes) {
    struct Case {
        const char* what;
        const char* step;
        int order;
        Outcome outcome;
        const char* after;
    };
    const char* before = "A:1{s0:0 s1:1 s2:2 s3:3 s4:4}";
    // Only pending steps move, and only within places 1 to 4: unlike an add, a place outside that
    // range is refused rather than clamped. Moving s1 to 3 pulls s2 and s3 down to 1 and 2; moving
    // s4 to 1 pushes s1 to s3 up one.
    const Case cases[] = {
        {"the last to the first place", "s4", 1, Outcome::Done, "A:1{s0:0 s1:2 s2:3 s3:4 s4:1}"},
        {"the first to the third place", "s1", 3, Outcome::Done, "A:1{s0:0 s1:3 s2:1 s3:2 s4:4}"},
        {"onto its own place", "s2", 2, Outcome::Done, before},
        {"a done step", "s0", 1, Outcome::Refused, before},
        {"onto a done place", "s1", 0, Outcome::Refused, before},
        {"past the pending steps", "s1", 5, Outcome::Refused, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cat = category(QString::fromUtf8(c.what), 2);
        auto ids = sketch(cat, QString::fromUtf8(before));
        // A refused move must leave the sketch exactly as before, as the after column shows.
        EXPECT_EQ(DBmoveStep(ids["A"], ids[c.step], c.order).outcome, c.outcome);
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// Ids that name no step of the goal (a stale list, a goal, a new row) write nothing and show nothing.
TEST_F(StepEditing, IdsThatNameNoStepOfTheGoalAreRefused) {
    auto ids = sketch(homeId(), "A:1{a1:1 a2:2} B:2{b1:1}");
    const QString before = sketchOf(homeId());
    // Each label pairs with a call that captures ids by reference, so every call runs against the
    // same sketch.
    const std::pair<const char*, std::function<StepEdit()>> calls[] = {
        {"tick a step of another goal", [&] { return DBtickStep(ids["A"], ids["b1"]); }},
        {"tick a goal", [&] { return DBtickStep(ids["A"], ids["B"]); }},
        {"tick no row", [&] { return DBtickStep(ids["A"], 0); }},
        {"tick under a step", [&] { return DBtickStep(ids["a1"], ids["a2"]); }},
        {"add to a step", [&] { return DBaddStep(ids["a1"], "x", 1); }},
        {"add to no goal", [&] { return DBaddStep(999, "x", 1); }},
        {"move a step of another goal", [&] { return DBmoveStep(ids["B"], ids["a1"], 1); }},
        {"delete a step of another goal", [&] { return DBdeleteStep(ids["B"], ids["a1"]); }},
        {"delete a goal as a step", [&] { return DBdeleteStep(0, ids["A"]); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_EQ(call().outcome, Outcome::Refused);
        // The whole category is compared after each call, so a refused call that wrote anywhere in
        // it is caught.
        EXPECT_EQ(sketchOf(homeId()), before);
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
    EXPECT_FALSE(DB->inTransaction());
}

TEST_F(StepEditing, DeletingAStepSettlesItsGoal) {
    struct Case {
        const char* what;
        const char* before;
        const char* goal;
        const char* step;
        const char* after;
        bool completed, reopened;
        bool goalDatedNow; // else the goal's date is as it was (pending: none)
    };
    // Removing a step closes the gap among the steps on its side of 0. If it was the last pending
    // step among done ones, the goal completes at 0 and the goals below shift down. If it was a
    // completed goal's only step, the goal is left with no steps and reopens at 1. Removing a
    // completed goal's most recent done step keeps the goal at 0 but dates it now.
    const Case cases[] = {
        {"a pending step among pending ones", "A:1{a1:1 a2:2 a3:3}", "A", "a1", "A:1{a2:1 a3:2}", false,
         false, false},
        {"a done step while pending ones remain", "A:1{a1:1 a2:0 a3:-1 a4:-2}", "A", "a3",
         "A:1{a1:1 a2:0 a4:-1}", false, false, false},
        {"the only step of a pending goal", "A:1{a1:1} B:2", "A", "a1", "A:1 B:2", false, false, false},
        {"the only step of a complete goal", "A:1 B:2 C:0{c1:0} D:-1", "C", "c1", "A:2 B:3 C:1 D:0", false,
         true, false},
        {"the last pending step among done ones", "A:1 B:2{b1:1 b2:0} C:3 D:0", "B", "b1",
         "A:1 B:0{b2:0} C:2 D:-1", true, false, true},
        {"a done step of a complete goal", "A:1 C:0{c1:0 c2:-1}", "C", "c1", "A:1 C:0{c2:0}", false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cat = category(QString::fromUtf8(c.what), 2);
        auto ids = sketch(cat, QString::fromUtf8(c.before));
        const int goalId = ids[c.goal];
        const QString dateBefore = dateOf(goalId);
        const StepEdit r = DBdeleteStep(goalId, ids[c.step]);
        expectEffect(r, {false, c.completed, c.reopened});
        EXPECT_EQ(sketchOf(cat), QString::fromUtf8(c.after));
        // A goal dated now wins; otherwise a reopened goal has no date, and any other goal keeps
        // the date it had before the delete.
        EXPECT_EQ(dateOf(goalId), c.goalDatedNow ? now() : c.reopened ? QString() : dateBefore);
        EXPECT_TRUE(ordersHold());
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// A store that refuses the second write of an operation: the operation fails with one alert and leaves every
// row as it was, whether it ran alone or inside a user action's transaction.
TEST_F(StepEditing, AFailureInTheMiddleLeavesTheStoreAsItWas) {
    // Each listed operation needs more than one write in this sketch: b1 is B's last pending step,
    // D is completed with a done step, and moving a3 to 1 shifts a1 and a2. So the refused second
    // write lands in the middle of each operation.
    auto ids = sketch(homeId(), "A:1{a1:1 a2:2 a3:3} B:2{b1:1 b2:0} C:3 D:0{d1:0}");
    refuseWritesAfter(1);
    expectEachFailsWhole({
        {"tick done, completing the goal", [&] { return DBtickStep(ids["B"], ids["b1"]); }},
        {"reopen, reopening the goal", [&] { return DBtickStep(ids["D"], ids["d1"]); }},
        {"add", [&] { return DBaddStep(ids["D"], "new", 1); }},
        {"move", [&] { return DBmoveStep(ids["A"], ids["a3"], 1); }},
        {"delete", [&] { return DBdeleteStep(ids["B"], ids["b1"]); }},
    });
}
