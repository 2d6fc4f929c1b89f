// The board's drops on the store: the done box completes a goal or a step (and the goal with its last step)
// at the orders stored, the back-burner box sets the row's goal aside; rows the board could not show change
// nothing; a failure in the middle leaves the store as it was with one alert.
#include "store/BoardDrops.h"
#include "support/OrderInvariants.h"
#include "support/StoreFixture.h"

#include <functional>
#include <optional>

using namespace DatabaseMethods;
using Outcome = BoardDrop::Outcome;

namespace {

// Fixture for the board drops, with readers that check one column of one row by its step_id.
class BoardDrops : public StoreFixture {
protected:
    QString dateOf(int id) {
        return DBreturnString({QStringLiteral("SELECT completiondate FROM steps WHERE step_id = ?1"), {id}});
    }
    // The column name is pasted into the statement text and only the id is bound, so `column` must
    // be a real column name of steps.
    int intOf(const char* column, int id) {
        return DBreturnInteger(
            {QStringLiteral("SELECT %1 FROM steps WHERE step_id = ?1").arg(QLatin1String(column)), {id}});
    }
    // The ids come back as text, so a test compares them with QString::number of the goal id.
    QStringList backBurners() { return column(QStringLiteral("SELECT step_id FROM backburners")); }
    // The stored completion date is compared as text, so this formats the test clock exactly as a
    // Done drop is expected to stamp it.
    QString now() const { return doubles.clock->when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
};

// One done drop. `before` and `after` are sketches of Home, and `dropped` names the row by its
// sketch name. `goalCompleted` is whether the drop reports that the goal was completed as well.
struct DoneCase {
    const char* what;
    const char* before;
    const char* dropped;
    const char* after;
    Outcome outcome;
    bool goalCompleted;
};

} // namespace

// Worked case, a goal without steps: B at 2 is completed to 0. C closes the gap from 3 to 2, and
// the done goals D and E move from 0 and -1 to -1 and -2 to make room at 0.
TEST_F(BoardDrops, DoneDropCompletesAtTheStoredOrders) {
    const DoneCase cases[] = {
        {"a goal without steps", "A:1 B:2 C:3 D:0 E:-1", "B", "A:1 B:0 C:2 D:-1 E:-2", Outcome::Done, true},
        {"the first pending step", "A:1 G:2{s0:0 s1:1 s2:2} C:3", "s1", "A:1 C:3 G:2{s0:-1 s1:0 s2:1}",
         Outcome::Done, false},
        {"the goal's only pending step completes the goal", "A:1 G:2{s0:0 s1:1} C:3 D:0", "s1",
         "A:1 C:2 D:-1 G:0{s0:-1 s1:0}", Outcome::Done, true},
        {"a step not first among its goal's (a stale cell) keeps the others' places", "G:1{s1:1 s2:2 s3:3}",
         "s2", "G:1{s1:1 s2:0 s3:2}", Outcome::Done, false},
        {"a completed goal", "A:1 B:0 C:-1", "B", "A:1 B:0 C:-1", Outcome::Unchanged, false},
        {"a completed step", "G:1{s1:1 s0:0}", "s0", "G:1{s0:0 s1:1}", Outcome::Unchanged, false},
        {"a goal with steps", "G:1{s1:1} H:2", "G", "G:1{s1:1} H:2", Outcome::Unchanged, false},
    };
    for (const DoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty steps table, so no case sees another's rows.
        ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps")));
        auto ids = sketch(homeId(), c.before);
        const QStringList before = stepRows();
        QList<QStringList> atTaken; // the rows as they stood when the drop was told taken
        // The callback runs when the drop is told taken and records the rows at that moment.
        const BoardDrop d = DBdropDone(ids.at(c.dropped), [&] { atTaken << stepRows(); });
        // A Done drop must call back exactly once, before it writes anything. Every other outcome
        // never calls back.
        EXPECT_EQ(atTaken, c.outcome == Outcome::Done ? QList<QStringList>{before} : QList<QStringList>{});
        EXPECT_EQ(d.outcome, c.outcome);
        EXPECT_EQ(d.goalCompleted, c.goalCompleted);
        EXPECT_EQ(sketchOf(homeId()), c.after);
        // Only a Done drop stamps the test clock's time. Any other outcome must leave every row
        // exactly as it was.
        if (c.outcome == Outcome::Done)
            EXPECT_EQ(dateOf(ids.at(c.dropped)), now());
        else
            EXPECT_EQ(stepRows(), before) << "nothing written";
        EXPECT_TRUE(ordersHold());
    }
    // The one-argument call takes no callback. An id that matches no row is reported Unchanged
    // rather than Failed.
    EXPECT_EQ(DBdropDone(999999).outcome, Outcome::Unchanged) << "an id that names no row";
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

// Rows whose stored links contradict what the cell says: the drop is refused before it is told taken.
TEST_F(BoardDrops, DoneDropOfAnInconsistentRowIsRefusedBeforeItIsTaken) {
    struct Case {
        const char* what;
        const char* dropped;
        const char* damage;
    };
    // Each entry damages the sketch differently: G loses its steps flag, G's row is deleted
    // leaving s1 orphaned, or s2 is moved under s1.
    const Case cases[] = {
        {"a goal whose steps flag was lost", "G", "UPDATE steps SET uchild = 0 WHERE description = 'G'"},
        {"a step whose goal row is gone", "s1", "DELETE FROM steps WHERE description = 'G'"},
        {"a step under a step", "s2",
         "UPDATE steps SET parent_id = (SELECT step_id FROM steps WHERE description = 's1') "
         "WHERE description = 's2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps")));
        auto ids = sketch(homeId(), QStringLiteral("G:1{s1:1 s2:2}"));
        // The damage is applied after the sketch, so `ids` still names the rows that the damage
        // changed.
        ASSERT_TRUE(DB->execute(QString::fromLatin1(c.damage)));
        const QStringList before = stepRows();
        int taken = 0;
        EXPECT_EQ(DBdropDone(ids.at(c.dropped), [&] { ++taken; }).outcome, Outcome::Unchanged);
        // The counter stays zero, so the refusal happens before the drop is told taken.
        EXPECT_EQ(taken, 0);
        EXPECT_EQ(stepRows(), before);
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("\n").toStdString();
}

TEST_F(BoardDrops, BackBurnerSetsTheGoalAside) {
    struct Case {
        const char* what;
        const char* dropped;
        const char* goal;
        // The expected value is 12 in every case, since the views come from the other goals rather
        // than from the dropped row.
        int views; // the goal's views afterwards
    };
    // Pending goals without priority: A 7, B 3 (and its step), P has priority at 40, done D at 99.
    const Case cases[] = {
        {"a goal cell", "A", "A", 12},
        {"a step cell sets its goal aside", "b1", "B", 12},
        {"a priority goal: its own views do not count", "P", "P", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied so that each case's backburners row is the only one there.
        ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps")));
        ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM backburners")));
        std::map<QString, int> ids;
        // A starts with bb 2 while the other goals keep the default, so the bb + 1 check tells the
        // goals apart.
        ids["A"] = goal(homeId(), {.name = "A", .order = 1, .views = 7, .bb = 2});
        ids["B"] = goal(homeId(), {.name = "B", .order = 2, .views = 3});
        ids["b1"] = step(ids["B"], {.name = "b1", .order = 1, .views = 1});
        ids["P"] = goal(homeId(), {.name = "P", .order = 3, .views = 40, .priority = true});
        ids["D"] = goal(homeId(), {.name = "D", .order = 0, .views = 99, .completed = "2020-01-01 10:00:00"});
        const int g = ids.at(c.goal);
        const int bb = intOf("bb", g);
        const QString stepBefore = stepRows().filter(QStringLiteral("b1")).join(' ');
        // A step's cell is dropped in one case, yet `goalId` must name its goal, for example B for
        // b1.
        const BoardDrop d = DBdropBackBurner(ids.at(c.dropped));
        EXPECT_EQ(d.outcome, Outcome::Done);
        EXPECT_EQ(d.goalId, g);
        EXPECT_EQ(intOf("bb", g), bb + 1);
        EXPECT_EQ(intOf("views", g), c.views) << "the maximum of A and B (7) plus 5";
        EXPECT_EQ(intOf("priority", g), 0);
        // Exactly one backburners row, holding the goal's own id.
        EXPECT_EQ(backBurners(), QStringList{QString::number(g)});
        EXPECT_EQ(stepRows().filter(QStringLiteral("b1")).join(' '), stepBefore) << "the step is unchanged";
        EXPECT_EQ(sketchOf(homeId()), "A:1 B:2{b1:1} D:0 P:3") << "no order moves";
        EXPECT_TRUE(ordersHold());
    }
}

TEST_F(BoardDrops, BackBurnerOfARowNoLongerOnTheBoardChangesNothing) {
    // B (order 0) and g1 (order 0) are done, so the board would not show them.
    auto ids = sketch(homeId(), "A:1 B:0 G:2{g1:0 g2:1}");
    for (const char* row : {"B", "g1"}) {
        SCOPED_TRACE(row);
        const QStringList before = stepRows();
        EXPECT_EQ(DBdropBackBurner(ids.at(row)).outcome, Outcome::Unchanged);
        EXPECT_EQ(stepRows(), before);
        EXPECT_TRUE(backBurners().isEmpty());
    }
    EXPECT_EQ(DBdropBackBurner(999999).outcome, Outcome::Unchanged);
    EXPECT_TRUE(backBurners().isEmpty());
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(BoardDrops, AFailureInTheMiddleLeavesTheStoreAsItWas) {
    struct Call {
        const char* what;
        // For example, with 1, the drop's first write to steps succeeds and the second is refused.
        int allowed; // rows of `steps` written before the refusal
        std::function<BoardDrop(const std::map<QString, int>&)> call;
    };
    const Call calls[] = {
        {"done: a goal", 1, [](auto& ids) { return DBdropDone(ids.at("C")); }},
        {"done: the last step", 1, [](auto& ids) { return DBdropDone(ids.at("a1")); }},
        {"back burner, after its backburners row", 0,
         [](auto& ids) { return DBdropBackBurner(ids.at("a1")); }},
    };
    // a1 is A's only pending step, so dropping it completes A too. C has no steps.
    auto ids = sketch(homeId(), "A:1{a1:1 a0:0} B:2 C:3 D:0");
    const QStringList before = stepRows();
    // The failure must roll back the same way whether or not the drop runs inside a StoreAction.
    for (bool inAction : {false, true}) {
        for (const auto& [what, allowed, call] : calls) {
            SCOPED_TRACE(std::string(what) + (inAction ? ", inside a user action" : ""));
            refuseWritesAfter(allowed);
            doubles.alerts->messages.clear();
            {
                // The optional action is destroyed at the end of this block, so its commit or
                // rollback happens before the alerts and rows are checked.
                std::optional<StoreAction> action;
                if (inAction) action.emplace();
                EXPECT_EQ(call(ids).outcome, Outcome::Failed);
            }
            ASSERT_EQ(doubles.alerts->messages.size(), 1)
                << doubles.alerts->messages.join("\n").toStdString();
            EXPECT_TRUE(doubles.alerts->messages[0].startsWith("Database Error - "));
            // Any rows written before the refusal, and the backburners row, must all be undone.
            EXPECT_EQ(stepRows(), before);
            EXPECT_TRUE(backBurners().isEmpty());
        }
    }
    // The refusal is lifted before the final order check, so it does not stay in force after the
    // loop.
    allowWrites();
    EXPECT_TRUE(ordersHold());
}
