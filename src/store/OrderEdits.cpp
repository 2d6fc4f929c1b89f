/*
 * Implements what the step and goal edits share: reading one row, order shifts bound to a goal's
 * steps or a category's goals, a goal's completion and reopening, views taken from a category's
 * range, the goal-list change notices, and the savepoint wrapper. An edit runs its work through
 * edit(): it reads rows, refuses or shifts the siblings, and only then writes the moved row's own
 * order, which lies outside every shifted range.
 */
#include "store/OrderEdits.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"

namespace DatabaseMethods::edits {

QVariant now() {
    return sqltext::dateTimeText(services::clock().now());
}

bool write(const QString& sql, const SqlArgs& args) {
    return detail::executeWrite(sql, args);
}

bool read(int id, Row& row) {
    auto rs = DB->select(kRow, {id});
    if (!rs) return false;
    row = Row{};
    if (rs->eof()) return true;
    row.found = true;
    row.order = rs->integer(1);
    // A NULL parent becomes -1, so neither goal() nor stepOf() accepts the row.
    row.parent = rs->isNull(2) ? -1 : rs->integer(2);
    row.category = rs->integer(3);
    // Only the exact text "true" sets priority.
    row.priority = rs->text(5) == QLatin1String("true");
    return true;
}

std::optional<bool> exists(const QString& sql, int id) {
    auto rs = DB->select(sql, {id});
    if (!rs) return std::nullopt;
    return !rs->eof();
}

// An empty range (low above high) writes nothing and counts as success.
bool shiftSteps(int goalId, int by, qint64 low, qint64 high) {
    return low > high || write(kShiftSteps, {goalId, by, qlonglong(low), qlonglong(high)});
}
bool shiftGoals(qint64 categoryId, int by, qint64 low, qint64 high) {
    return low > high || write(kShiftGoals, {qlonglong(categoryId), by, qlonglong(low), qlonglong(high)});
}
Shift stepsOf(int goalId) {
    return [goalId](int by, qint64 low, qint64 high) { return shiftSteps(goalId, by, low, high); };
}
Shift goalsOf(qint64 categoryId) {
    return [categoryId](int by, qint64 low, qint64 high) { return shiftGoals(categoryId, by, low, high); };
}

// Example: pending 1,2,3 and completed 0,-1; completing 2 moves 3 to 2, then 0 to -1 and -1 to -2,
// leaving 0 free for the caller.
bool completeAmong(const Shift& shift, qint64 order) {
    return shift(-1, order + 1, kHighest) && shift(-1, kLowest, 0);
}
// Example: completed 0,-1,-2 and pending 1,2; reopening -1 moves -2 to -1, then 1,2 to 2,3,
// leaving 1 free.
bool reopenAmong(const Shift& shift, qint64 order) {
    return shift(1, kLowest, order - 1) && shift(1, 1, kHighest);
}

bool completeGoal(int goalId, const Row& goal) {
    return completeAmong(goalsOf(goal.category), goal.order) && write(kPlace, {goalId, 0, now()});
}
bool reopenGoal(int goalId, const Row& goal) {
    return reopenAmong(goalsOf(goal.category), goal.order) && write(kOrder, {1, goalId});
}

bool viewsFromRange(int goalId, const Row& goal, int field, bool priority) {
    const auto range = detail::viewsRange(static_cast<int>(goal.category), priority);
    // A failed range read writes nothing and fails the edit.
    return range && write(kViews, {goalId, (*range)[static_cast<size_t>(field)]});
}

bool namesGoalRow(int id) {
    Row row;
    if (!read(id, row)) return false;
    if (row.goal()) namesGoalInPlace(row, id);
    return true;
}

void namesGoal(const Row& goal) {
    detail::goalsChanged(goal.category);
}

void namesGoalInPlace(const Row& goal, qint64 goalId) {
    detail::goalRowChanged(goal.category, goalId);
}

StepEdit edit(const std::function<bool(StepEdit&)>& work, const QString& what) {
    StepEdit result;
    result.outcome = StepEdit::Outcome::Done;
    if (!detail::allOrNothing([&] { return work(result); }, what, true)) {
        // The reset drops any flags the work set before failing.
        result = StepEdit{};
        result.outcome = StepEdit::Outcome::Failed;
    }
    return result;
}

bool refuse(StepEdit& result) {
    // Returning true lets the savepoint end normally with nothing written.
    result = StepEdit{};
    result.outcome = StepEdit::Outcome::Refused;
    return true;
}

QStringList statements() {
    return {kRow,   kPendingStep, kAnyStep, kPendingCount, kShiftSteps, kShiftGoals, kPlace,
            kOrder, kDate,        kViews,   kHasSteps,     kName,       kAdd,        kDelete};
}

} // namespace DatabaseMethods::edits
