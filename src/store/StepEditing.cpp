#include "store/StepEditing.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {

// A row's order as the store reads it everywhere: NULL and text that starts with no number count as 0.
#define QM_ORDER "IFNULL(CAST(myorder AS INTEGER), 0)"

const QString kRow =
    QStringLiteral("SELECT myorder, parent_id, cat_id, completiondate FROM steps WHERE step_id = ?1");
// A step of the goal that is still pending (no completion date).
const QString kPendingStep = QStringLiteral(
    "SELECT step_id FROM steps WHERE parent_id = ?1 AND IFNULL(completiondate, '') = '' LIMIT 1");
const QString kAnyStep = QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 LIMIT 1");
const QString kPendingCount =
    QStringLiteral("SELECT COUNT(*) FROM steps WHERE parent_id = ?1 AND " QM_ORDER " > 0");
// The ripples: every sibling whose order lies in [?3, ?4] moves by ?2.
const QString kShiftSteps = QStringLiteral("UPDATE steps SET myorder = " QM_ORDER
                                           " + ?2 WHERE parent_id = ?1 AND " QM_ORDER " BETWEEN ?3 AND ?4");
const QString kShiftGoals =
    QStringLiteral("UPDATE steps SET myorder = " QM_ORDER
                   " + ?2 WHERE parent_id = 0 AND cat_id = ?1 AND " QM_ORDER " BETWEEN ?3 AND ?4");
const QString kPlace =
    QStringLiteral("UPDATE steps SET myorder = ?2, completiondate = ?3 WHERE step_id = ?1");
const QString kOrder = QStringLiteral("UPDATE steps SET myorder = ?1 WHERE step_id = ?2");
const QString kDate = QStringLiteral("UPDATE steps SET completiondate = ?2 WHERE step_id = ?1");
const QString kViews = QStringLiteral("UPDATE steps SET views = ?2 WHERE step_id = ?1");
const QString kHasSteps = QStringLiteral("UPDATE steps SET uchild = ?2 WHERE step_id = ?1");
const QString kName = QStringLiteral("UPDATE steps SET description = ?2 WHERE step_id = ?1");
const QString kAdd =
    QStringLiteral("INSERT INTO steps (description, creationdate, uchild, myorder, parent_id, cat_id, "
                   "views, bb, priority) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, 0, 0)");
const QString kDelete = QStringLiteral("DELETE FROM steps WHERE step_id = ?1");

#undef QM_ORDER

constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
constexpr qint64 kHighest = std::numeric_limits<qint64>::max();

using DatabaseMethods::DB;
using Outcome = DatabaseMethods::StepEdit::Outcome;

QVariant now() {
    return sqltext::dateTimeText(services::clock().now());
}

bool write(const QString& sql, const SqlArgs& args) {
    return DatabaseMethods::detail::executeWrite(sql, args);
}

// One goal-or-step row as the operations read it.
struct Row {
    bool found = false;
    qint64 order = 0;
    qint64 parent = -1;
    qint64 category = 0;
    bool goal() const { return found && parent == 0; }
    bool stepOf(int goalId) const { return found && parent == goalId && goalId != 0; }
    bool pending() const { return order >= 1; }
};

// False when the select failed.
bool read(int id, Row& row) {
    auto rs = DB->select(kRow, {id});
    if (!rs) return false;
    row = Row{};
    if (rs->eof()) return true;
    row.found = true;
    row.order = rs->integer(1);
    row.parent = rs->isNull(2) ? -1 : rs->integer(2);
    row.category = rs->integer(3);
    return true;
}

// Whether the query answers a row; nothing when it failed.
std::optional<bool> exists(const QString& sql, int id) {
    auto rs = DB->select(sql, {id});
    if (!rs) return std::nullopt;
    return !rs->eof();
}

// The orders in [low, high] among the goal's steps, or among the category's goals, move by `by`.
bool shiftSteps(int goalId, int by, qint64 low, qint64 high) {
    return low > high || write(kShiftSteps, {goalId, by, qlonglong(low), qlonglong(high)});
}
bool shiftGoals(qint64 categoryId, int by, qint64 low, qint64 high) {
    return low > high || write(kShiftGoals, {qlonglong(categoryId), by, qlonglong(low), qlonglong(high)});
}

// A row leaves the pending part at `order` for the head of the completed part (0): the later pending rows
// move one place up, the completed ones one further back. The row itself is placed by the caller.
bool completeAmong(const std::function<bool(int, qint64, qint64)>& shift, qint64 order) {
    return shift(-1, order + 1, kHighest) && shift(-1, kLowest, 0);
}
// A row leaves the completed part at `order` for the head of the pending part (1): the older completed rows
// close its gap, the pending ones make room.
bool reopenAmong(const std::function<bool(int, qint64, qint64)>& shift, qint64 order) {
    return shift(1, kLowest, order - 1) && shift(1, 1, kHighest);
}

std::function<bool(int, qint64, qint64)> stepsOf(int goalId) {
    return [goalId](int by, qint64 low, qint64 high) { return shiftSteps(goalId, by, low, high); };
}
std::function<bool(int, qint64, qint64)> goalsOf(qint64 categoryId) {
    return [categoryId](int by, qint64 low, qint64 high) { return shiftGoals(categoryId, by, low, high); };
}

bool completeGoal(int goalId, const Row& goal) {
    return DatabaseMethods::detail::completeGoal(goalId, goal.category, goal.order);
}
// The goal becomes its category's next action.
bool reopenGoal(int goalId, const Row& goal) {
    return reopenAmong(goalsOf(goal.category), goal.order) && write(kOrder, {1, goalId});
}

// The goal's views become one field of its category's range (0 the minimum, 1 the middle).
bool viewsFromRange(int goalId, const Row& goal, int field) {
    const auto range = DatabaseMethods::detail::viewsRange(static_cast<int>(goal.category), false);
    return range && write(kViews, {goalId, (*range)[static_cast<size_t>(field)]});
}

DatabaseMethods::StepEdit failed() {
    DatabaseMethods::StepEdit r;
    r.outcome = Outcome::Failed;
    return r;
}

// The operation's outcome: Failed when the savepoint's work failed, else what the work decided.
DatabaseMethods::StepEdit edit(const std::function<bool(DatabaseMethods::StepEdit&)>& work,
                               const QString& what) {
    DatabaseMethods::StepEdit result;
    result.outcome = Outcome::Done;
    if (!DatabaseMethods::detail::allOrNothing([&] { return work(result); }, what)) return failed();
    return result;
}

// A refusal: nothing was written, and the savepoint is released as it is.
bool refuse(DatabaseMethods::StepEdit& result) {
    result = DatabaseMethods::StepEdit{};
    result.outcome = Outcome::Refused;
    return true;
}

} // namespace

namespace DatabaseMethods {

namespace detail {
bool completeGoal(int goalId, qint64 categoryId, qint64 order) {
    return completeAmong(goalsOf(categoryId), order) && write(kPlace, {goalId, 0, now()});
}
} // namespace detail

StepEdit DBtickStep(int goalId, int stepId) {
    return edit(
        [&](StepEdit& result) {
            Row step, goal;
            if (!read(stepId, step) || !read(goalId, goal)) return false;
            if (!step.stepOf(goalId) || !goal.goal()) return refuse(result);
            if (step.pending()) {
                result.stepDone = true;
                if (!completeAmong(stepsOf(goalId), step.order) || !write(kPlace, {stepId, 0, now()}))
                    return false;
                const auto pendingLeft = exists(kPendingStep, goalId);
                if (!pendingLeft) return false;
                // A goal already completed keeps its place: moving it again would break its category's order.
                if (!*pendingLeft && goal.pending()) {
                    result.goalCompleted = true;
                    return completeGoal(goalId, goal);
                }
                return true;
            }
            if (!reopenAmong(stepsOf(goalId), step.order) || !write(kPlace, {stepId, 1, QVariant()}) ||
                !write(kDate, {goalId, QVariant()}) || !viewsFromRange(goalId, goal, 1))
                return false;
            if (goal.pending()) return true;
            result.goalReopened = true;
            return reopenGoal(goalId, goal);
        },
        QStringLiteral("a tick of a step"));
}

StepEdit DBaddStep(int goalId, const QString& name, int order) {
    return edit(
        [&](StepEdit& result) {
            Row goal;
            if (!read(goalId, goal)) return false;
            if (!goal.goal()) return refuse(result);
            auto count = DB->select(kPendingCount, {goalId});
            if (!count) return false;
            const qint64 place = std::clamp<qint64>(order, 1, count->integer(1) + 1);
            count.reset();
            // A new row takes the middle of its category's views, read before the goal counts as pending.
            const auto range = detail::viewsRange(static_cast<int>(goal.category), false);
            if (!range || !write(kHasSteps, {goalId, 1}) || !shiftSteps(goalId, 1, place, kHighest) ||
                !write(kAdd,
                       {name, now(), qlonglong(place), goalId, qlonglong(goal.category), (*range)[1]}) ||
                !write(kDate, {goalId, QVariant()}))
                return false;
            if (goal.pending()) return true;
            result.goalReopened = true;
            return reopenGoal(goalId, goal);
        },
        QStringLiteral("adding a step"));
}

StepEdit DBrenameStep(int stepId, const QString& name) {
    return edit([&](StepEdit&) { return write(kName, {stepId, name}); }, QStringLiteral("renaming a step"));
}

StepEdit DBmoveStep(int goalId, int stepId, int order) {
    return edit(
        [&](StepEdit& result) {
            Row step;
            if (!read(stepId, step)) return false;
            if (!step.stepOf(goalId) || !step.pending()) return refuse(result);
            auto count = DB->select(kPendingCount, {goalId});
            if (!count) return false;
            const qint64 pending = count->integer(1);
            count.reset();
            if (order < 1 || order > pending) return refuse(result);
            const bool up = order < step.order;
            return (up ? shiftSteps(goalId, 1, order, step.order - 1)
                       : shiftSteps(goalId, -1, step.order + 1, order)) &&
                   write(kOrder, {order, stepId});
        },
        QStringLiteral("moving a step"));
}

StepEdit DBdeleteStep(int goalId, int stepId) {
    return edit(
        [&](StepEdit& result) {
            Row step, goal;
            if (!read(stepId, step) || !read(goalId, goal)) return false;
            if (!step.stepOf(goalId) || !goal.goal()) return refuse(result);
            const auto pendingBefore = exists(kPendingStep, goalId);
            if (!pendingBefore) return false;
            const bool allDoneBefore = !*pendingBefore;
            const bool gap = step.pending() ? shiftSteps(goalId, -1, step.order + 1, kHighest)
                                            : shiftSteps(goalId, 1, kLowest, step.order - 1);
            if (!gap || !write(kDelete, {stepId})) return false;
            const auto left = exists(kAnyStep, goalId);
            if (!left) return false;
            if (!*left) {
                if (!write(kHasSteps, {goalId, 0})) return false;
                if (!allDoneBefore) return true;
                if (!write(kDate, {goalId, QVariant()}) || !viewsFromRange(goalId, goal, 0)) return false;
                if (goal.pending()) return true;
                result.goalReopened = true;
                return reopenGoal(goalId, goal);
            }
            const auto pendingNow = exists(kPendingStep, goalId);
            if (!pendingNow) return false;
            if (*pendingNow) return true;
            if (!write(kDate, {goalId, now()})) return false;
            if (allDoneBefore || !goal.pending()) return true; // complete already: it keeps its place
            result.goalCompleted = true;
            return completeGoal(goalId, goal);
        },
        QStringLiteral("deleting a step"));
}

} // namespace DatabaseMethods

namespace StepEditing {
QStringList statements() {
    return {kRow,   kPendingStep, kAnyStep, kPendingCount, kShiftSteps, kShiftGoals, kPlace,
            kOrder, kDate,        kViews,   kHasSteps,     kName,       kAdd,        kDelete};
}
} // namespace StepEditing
