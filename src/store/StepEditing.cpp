/*
 * Each step operation hands edit() a lambda and a label. The lambda reads the rows it needs and
 * returns refuse(result) when the ids do not fit, false when a read or write fails, and true when
 * done, setting the result's flags on the way. Sibling orders are moved by completeAmong,
 * reopenAmong and shiftSteps before the step's own row is written. A goal whose pending state
 * changes is passed to namesGoal before completeGoal or reopenGoal moves it.
 */
#include "store/StepEditing.h"

#include "store/DatabaseMethods.h"
#include "store/OrderEdits.h"
#include "store/StoreInternals.h"

#include <algorithm>

using namespace DatabaseMethods::edits;

namespace DatabaseMethods {

StepEdit DBtickStep(int goalId, int stepId) {
    return edit(
        [&](StepEdit& result) {
            Row step, goal;
            if (!read(stepId, step) || !read(goalId, goal)) return false;
            if (!step.stepOf(goalId) || !goal.goal()) return refuse(result);
            if (step.pending()) {
                result.stepDone = true;
                // The siblings move around the step's old order first; only then does the step
                // take order 0 and the date now.
                if (!completeAmong(stepsOf(goalId), step.order) || !write(kPlace, {stepId, 0, now()}))
                    return false;
                // This is read after the step's own write, so the step just completed no longer
                // counts; an empty optional means the query failed.
                const auto pendingLeft = exists(kPendingStep, goalId);
                if (!pendingLeft) return false;
                // A goal already completed keeps its place: moving it again would break its category's order.
                if (!*pendingLeft && goal.pending()) {
                    namesGoal(goal);
                    result.goalCompleted = true;
                    return completeGoal(goalId, goal);
                }
                return true;
            }
            namesGoal(goal); // its date and views change, and a completed goal reopens
            // As in the completing branch, the siblings close and open their gaps before the step
            // itself takes order 1.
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
            // It has steps now, and no date; a completed goal reopens, which moves it.
            if (goal.pending())
                namesGoalInPlace(goal, goalId);
            else
                namesGoal(goal);
            auto count = DB->select(kPendingCount, {goalId});
            if (!count) return false;
            // With 3 pending steps an order of 9 becomes 4, just after the last, and an order of 0
            // becomes 1.
            const qint64 place = std::clamp<qint64>(order, 1, count->integer(1) + 1);
            count.reset();
            // A new row takes the middle of its category's views, read before the goal counts as pending.
            const auto range = detail::viewsRange(static_cast<int>(goal.category), false);
            // The pending steps from place on move down before the insert, so the new row alone
            // holds that place.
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
    return edit(
        [&](StepEdit&) {
            // There is no refusal path here: only a failing namesGoalRow or write stops the
            // rename.
            return namesGoalRow(stepId) && write(kName, {stepId, name});
        },
        QStringLiteral("renaming a step"));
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
            // With 4 pending steps, an order of 0 or 5 is refused.
            if (order < 1 || order > pending) return refuse(result);
            const bool up = order < step.order;
            // Moving the step at 2 to 4 shifts steps 3 and 4 to 2 and 3; moving the step at 4 to 2
            // shifts steps 2 and 3 to 3 and 4.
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
            // This is taken before the delete, so a goal that loses its last pending step is told
            // apart from one that was complete already.
            const bool allDoneBefore = !*pendingBefore;
            // Deleting the completed step at -1 among 0, -1, -2 moves -2 to -1; deleting a pending
            // step moves its later siblings one place up.
            const bool gap = step.pending() ? shiftSteps(goalId, -1, step.order + 1, kHighest)
                                            : shiftSteps(goalId, 1, kLowest, step.order - 1);
            if (!gap || !write(kDelete, {stepId})) return false;
            const auto left = exists(kAnyStep, goalId);
            if (!left) return false;
            if (!*left) {
                namesGoal(goal);
                if (!write(kHasSteps, {goalId, 0})) return false;
                // A goal that still had pending steps only loses its flag; one that was complete
                // before is reopened.
                if (!allDoneBefore) return true;
                if (!write(kDate, {goalId, QVariant()}) || !viewsFromRange(goalId, goal, 0)) return false;
                if (goal.pending()) return true;
                result.goalReopened = true;
                return reopenGoal(goalId, goal);
            }
            const auto pendingNow = exists(kPendingStep, goalId);
            if (!pendingNow) return false;
            // Steps remain and at least one is pending, so the goal stays as it is.
            if (*pendingNow) return true;
            namesGoal(goal);
            if (!write(kDate, {goalId, now()})) return false;
            if (allDoneBefore || !goal.pending()) return true; // complete already: it keeps its place
            result.goalCompleted = true;
            return completeGoal(goalId, goal);
        },
        QStringLiteral("deleting a step"));
}

} // namespace DatabaseMethods

namespace StepEditing {
// The list is forwarded from the shared edits helpers.
QStringList statements() {
    return DatabaseMethods::edits::statements();
}
} // namespace StepEditing
