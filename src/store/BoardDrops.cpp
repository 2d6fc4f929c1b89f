#include "store/BoardDrops.h"

#include "store/DatabaseMethods.h"
#include "store/GoalEditing.h"
#include "store/OrderEdits.h"
#include "store/StepEditing.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

namespace {

const QString kRow = QStringLiteral(
    "SELECT IFNULL(completiondate, ''), IFNULL(CAST(myorder AS INTEGER), 0), parent_id, uchild, cat_id "
    "FROM steps WHERE step_id = ?1");
const QString kSetAside = QStringLiteral(
    "UPDATE steps SET bb = IFNULL(CAST(bb AS INTEGER), 0) + 1, views = ?2, priority = 0 WHERE step_id = ?1");
const QString kBackBurner = QStringLiteral("INSERT INTO backburners (step_id) VALUES (?1)");

constexpr int kPastTheMaximum = 5;

using DatabaseMethods::BoardDrop;
using DatabaseMethods::DB;
using Outcome = BoardDrop::Outcome;

// A goal-or-step row as a drop reads it.
struct Row {
    bool found = false;
    bool completed = false;
    qint64 order = 0;
    qint64 parent = -1; // -1: no parent stored
    bool hasSteps = false;
    qint64 category = 0;
    // Only a row that the board could show may be changed: a pending one (no date, an order of 1 or more).
    bool pending() const { return found && !completed && order >= 1; }
    bool goal() const { return found && parent == 0; }
};

// False when the select failed.
bool read(int id, Row& row) {
    auto rs = DB->select(kRow, {id});
    if (!rs) return false;
    row = Row{};
    if (rs->eof()) return true;
    row.found = true;
    row.completed = !rs->text(1).isEmpty();
    row.order = rs->integer(2);
    row.parent = rs->isNull(3) ? -1 : rs->integer(3);
    row.hasSteps = rs->integer(4) != 0 || rs->text(4) == QLatin1String("true");
    row.category = rs->integer(5);
    return true;
}

BoardDrop outcome(Outcome o, int goalId = 0) {
    BoardDrop d;
    d.outcome = o;
    d.goalId = goalId;
    return d;
}

} // namespace

namespace DatabaseMethods {

BoardDrop DBdropDone(int id, const std::function<void()>& taken) {
    Row row;
    if (!read(id, row)) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return outcome(Outcome::Failed);
    }
    if (!row.pending()) return outcome(Outcome::Unchanged);
    // A goal with steps is done by its steps, never at once.
    if (row.goal() && row.hasSteps) return outcome(Outcome::Unchanged, id);
    if (!row.goal() && row.parent <= 0) return outcome(Outcome::Unchanged);
    const int goalId = row.goal() ? id : static_cast<int>(row.parent);
    // Everything the tick below would refuse is refused here, before anyone is told the drop is taken: a goal
    // that has steps whatever its flag says, a step whose goal row is gone or is not a goal.
    Row goal = row;
    const std::optional<bool> stepsLeft =
        row.goal() ? edits::exists(edits::kAnyStep, goalId) : std::optional<bool>(false);
    if (!stepsLeft || (!row.goal() && !read(goalId, goal))) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return outcome(Outcome::Failed);
    }
    if (*stepsLeft || !goal.goal()) return outcome(Outcome::Unchanged, goalId);
    if (taken) taken();
    // The lists' own ticks: a step completes at its stored order and settles its goal; a goal without steps
    // completes among its category's goals.
    const StepEdit tick = row.goal() ? DBtickGoal(id) : DBtickStep(goalId, id);
    if (tick.outcome == StepEdit::Outcome::Failed) return outcome(Outcome::Failed);
    if (!tick.done()) return outcome(Outcome::Unchanged, goalId);
    BoardDrop d = outcome(Outcome::Done, goalId);
    d.goalCompleted = tick.goalCompleted;
    return d;
}

BoardDrop DBdropBackBurner(int id) {
    BoardDrop result = outcome(Outcome::Unchanged);
    const bool ok = detail::allOrNothing(
        [&] {
            Row row;
            if (!read(id, row)) return false;
            if (!row.pending() || row.parent < 0) return true;
            const int goalId = row.goal() ? id : static_cast<int>(row.parent);
            Row goal = row;
            if (!row.goal() && !read(goalId, goal)) return false;
            if (!goal.goal() || !goal.pending()) return true;
            // The range is read while the goal's own priority still stands: a priority goal's views do not
            // count in it.
            const auto range = detail::viewsRange(static_cast<int>(goal.category), false);
            if (!range) return false;
            detail::goalsChanged(goal.category); // its priority is cleared
            if (!detail::executeWrite(kBackBurner, {goalId}) ||
                !detail::executeWrite(kSetAside, {goalId, (*range)[2] + kPastTheMaximum}))
                return false;
            result = outcome(Outcome::Done, goalId);
            return true;
        },
        QStringLiteral("putting a goal on the back burner"), true);
    return ok ? result : outcome(Outcome::Failed);
}

} // namespace DatabaseMethods

namespace BoardDrops {
QStringList statements() {
    return {kRow, kSetAside, kBackBurner};
}
} // namespace BoardDrops
