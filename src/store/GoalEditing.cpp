/*
 * Runs one user edit of a goal (a tick, a priority switch, an addition, a rename or a deletion),
 * each as a lambda given to edit() with a description of the action. Each lambda first reads the
 * goal or checks the category, and hands over to refuse() when the row is not a goal or not in the
 * needed state. It then names what it touches and chains its steps with &&, so the first failing
 * step skips the rest.
 */
#include "store/GoalEditing.h"

#include "store/DatabaseMethods.h"
#include "store/OrderEdits.h"
#include "store/StoreInternals.h"

#include <algorithm>

using namespace DatabaseMethods::edits;

namespace {

// Counts the pending goals of a category: goals whose order, cast to an integer with null as 0, is
// above 0.
const QString kPendingGoals = QStringLiteral("SELECT COUNT(*) FROM steps WHERE parent_id = 0 AND cat_id = ?1 "
                                             "AND IFNULL(CAST(myorder AS INTEGER), 0) > 0");
const QString kCategory = QStringLiteral("SELECT category_id FROM categories WHERE category_id = ?1");
const QString kPriority = QStringLiteral("UPDATE steps SET priority = ?2 WHERE step_id = ?1");
const QString kDeleteSteps = QStringLiteral("DELETE FROM steps WHERE parent_id = ?1");

} // namespace

namespace DatabaseMethods {

// A goal with steps is refused. A pending goal is completed; any other goal has its date cleared,
// its views set from the range and is reopened, in that order.
GoalEdit DBtickGoal(int goalId) {
    return edit(
        [&](GoalEdit& result) {
            Row goal;
            if (!read(goalId, goal)) return false;
            if (!goal.goal()) return refuse(result);
            const auto hasSteps = exists(kAnyStep, goalId);
            if (!hasSteps) return false;
            if (*hasSteps) return refuse(result); // a goal with steps is done when its steps are
            namesGoal(goal);
            if (goal.pending()) {
                result.goalCompleted = true;
                return completeGoal(goalId, goal);
            }
            result.goalReopened = true;
            // The range is read without the date, so a goal without priority counts in it.
            return write(kDate, {goalId, QVariant()}) && viewsFromRange(goalId, goal, 0) &&
                   reopenGoal(goalId, goal);
        },
        QStringLiteral("a tick of a goal"));
}

// Only a pending goal is switched; the new priority is the inverse of the stored one.
GoalEdit DBswitchGoalPriority(int goalId) {
    return edit(
        [&](GoalEdit& result) {
            Row goal;
            if (!read(goalId, goal)) return false;
            if (!goal.goal() || !goal.pending()) return refuse(result);
            namesGoal(goal);
            const bool priority = !goal.priority;
            // The range is read with the new priority written: the goal counts in its new group.
            return write(kPriority, {goalId, priority ? 1 : 0}) && viewsFromRange(goalId, goal, 0, priority);
        },
        QStringLiteral("switching a goal's priority"));
}

// The category must be stored. `order` is clamped to 1 through the pending count + 1: with 3
// pending goals, an order of 9 gives place 4 and an order of 0 gives 1.
GoalEdit DBaddGoal(int categoryId, const QString& name, int order) {
    return edit(
        [&](GoalEdit& result) {
            const auto stored = exists(kCategory, categoryId);
            if (!stored) return false;
            if (!*stored) return refuse(result);
            detail::goalsChanged(categoryId);
            auto count = DB->select(kPendingGoals, {categoryId});
            if (!count) return false;
            const qint64 place = std::clamp<qint64>(order, 1, count->integer(1) + 1);
            // Releases the count's record set before the shifts and the insert run.
            count.reset();
            const auto range = detail::viewsRange(categoryId, false);
            // The shift from `place` up to kHighest runs before the insert, which takes the second
            // value of the category's views range.
            return range && shiftGoals(categoryId, 1, place, kHighest) &&
                   write(kAdd, {name, now(), qlonglong(place), 0, categoryId, (*range)[1]});
        },
        QStringLiteral("adding a goal"));
}

GoalEdit DBrenameGoal(int goalId, const QString& name) {
    return edit(
        [&](GoalEdit&) {
            return namesGoalRow(goalId) && write(kName, {goalId, name});
        },
        QStringLiteral("renaming a goal"));
}

// A pending goal shifts the goals above its order down by one. A completed goal shifts the goals
// from kLowest to its order - 1 up by one. Its steps are deleted before the goal row.
GoalEdit DBdeleteGoal(int goalId) {
    return edit(
        [&](GoalEdit& result) {
            Row goal;
            if (!read(goalId, goal)) return false;
            if (!goal.goal()) return refuse(result);
            namesGoal(goal);
            const bool gap = goal.pending() ? shiftGoals(goal.category, -1, goal.order + 1, kHighest)
                                            : shiftGoals(goal.category, 1, kLowest, goal.order - 1);
            return gap && write(kDeleteSteps, {goalId}) && write(kDelete, {goalId});
        },
        QStringLiteral("deleting a goal"));
}

} // namespace DatabaseMethods

namespace GoalEditing {
// Lists only the four statements declared in this file.
QStringList statements() {
    return {kPendingGoals, kCategory, kPriority, kDeleteSteps};
}
} // namespace GoalEditing
