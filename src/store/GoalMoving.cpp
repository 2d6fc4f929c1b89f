#include "store/GoalMoving.h"

#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"

#include <limits>

namespace {

// A row's order as the store reads it everywhere: NULL and text that starts with no number count as 0.
#define QM_ORDER "IFNULL(CAST(myorder AS INTEGER), 0)"

const QString kGoal =
    QStringLiteral("SELECT " QM_ORDER ", cat_id FROM steps WHERE step_id = ?1 AND parent_id = 0");
const QString kCategory = QStringLiteral("SELECT category_id FROM categories WHERE category_id = ?1");
// The category's goals' orders at both ends, with the count of its pending goals.
const QString kEnds = QStringLiteral("SELECT MAX(" QM_ORDER "), MIN(" QM_ORDER "), SUM(" QM_ORDER
                                     " > 0) FROM steps WHERE parent_id = 0 AND cat_id = ?1");
// Every goal of the category whose order lies in [?3, ?4] moves by ?2.
const QString kShiftGoals =
    QStringLiteral("UPDATE steps SET myorder = " QM_ORDER
                   " + ?2 WHERE parent_id = 0 AND cat_id = ?1 AND " QM_ORDER " BETWEEN ?3 AND ?4");
const QString kOrder = QStringLiteral("UPDATE steps SET myorder = ?1 WHERE step_id = ?2");
const QString kGoalTo = QStringLiteral("UPDATE steps SET cat_id = ?2, myorder = ?3 WHERE step_id = ?1");
const QString kStepsTo = QStringLiteral("UPDATE steps SET cat_id = ?2 WHERE parent_id = ?1");

#undef QM_ORDER

constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
constexpr qint64 kHighest = std::numeric_limits<qint64>::max();

using DatabaseMethods::DB;
using DatabaseMethods::GoalMove;

bool write(const QString& sql, const SqlArgs& args) {
    return DatabaseMethods::detail::executeWrite(sql, args);
}

bool shiftGoals(qint64 categoryId, int by, qint64 low, qint64 high) {
    return low > high || write(kShiftGoals, {qlonglong(categoryId), by, qlonglong(low), qlonglong(high)});
}

struct Goal {
    bool found = false;
    qint64 order = 0;
    qint64 category = 0;
};

// False when the select failed.
bool readGoal(int goalId, Goal& goal) {
    auto rs = DB->select(kGoal, {goalId});
    if (!rs) return false;
    goal = Goal{};
    if (rs->eof()) return true;
    goal.found = true;
    goal.order = rs->integer(1);
    goal.category = rs->integer(2);
    return true;
}

struct Ends {
    qint64 highest = 0; // the largest order, never below 0
    qint64 lowest = 1;  // the smallest order, never above 1
    qint64 pending = 0;
};

bool readEnds(qint64 categoryId, Ends& ends) {
    auto rs = DB->select(kEnds, {qlonglong(categoryId)});
    if (!rs) return false;
    ends = Ends{};
    if (rs->eof() || rs->isNull(1)) return true; // no goal
    ends.highest = std::max<qint64>(0, rs->integer(1));
    ends.lowest = std::min<qint64>(1, rs->integer(2));
    ends.pending = rs->integer(3);
    return true;
}

// The operation's outcome: Failed when the savepoint's work failed, else what the work decided.
GoalMove run(const std::function<bool(GoalMove&)>& work, const QString& what) {
    GoalMove outcome = GoalMove::Done;
    if (!DatabaseMethods::detail::allOrNothing([&] { return work(outcome); }, what, true))
        return GoalMove::Failed;
    return outcome;
}

// A refusal: nothing was written, and the savepoint is released as it is.
bool refuse(GoalMove& outcome) {
    outcome = GoalMove::Refused;
    return true;
}

} // namespace

namespace DatabaseMethods {

GoalMove DBmoveGoal(int goalId, int order) {
    return run(
        [&](GoalMove& outcome) {
            Goal goal;
            Ends ends;
            if (!readGoal(goalId, goal)) return false;
            if (!goal.found || goal.order < 1) return refuse(outcome);
            if (!readEnds(goal.category, ends)) return false;
            if (order < 1 || order > ends.pending) return refuse(outcome);
            DatabaseMethods::detail::goalsChanged(goal.category);
            const bool up = order < goal.order;
            return (up ? shiftGoals(goal.category, 1, order, goal.order - 1)
                       : shiftGoals(goal.category, -1, goal.order + 1, order)) &&
                   write(kOrder, {order, goalId});
        },
        QStringLiteral("moving a goal"));
}

GoalMove DBassignCategory(int goalId, int categoryId) {
    return run(
        [&](GoalMove& outcome) {
            Goal goal;
            if (!readGoal(goalId, goal)) return false;
            if (!goal.found || goal.category == categoryId) return refuse(outcome);
            auto category = DB->select(kCategory, {categoryId});
            if (!category) return false;
            if (category->eof()) return refuse(outcome);
            category.reset();
            Ends ends;
            if (!readEnds(categoryId, ends)) return false;
            const bool pending = goal.order >= 1;
            DatabaseMethods::detail::goalsChanged(goal.category);
            DatabaseMethods::detail::goalsChanged(categoryId);
            // The goal's own order lies outside both ranges: the gap closes around it.
            const bool gapClosed = pending ? shiftGoals(goal.category, -1, goal.order + 1, kHighest)
                                           : shiftGoals(goal.category, 1, kLowest, goal.order - 1);
            const qint64 place = pending ? ends.highest + 1 : ends.lowest - 1;
            return gapClosed && write(kGoalTo, {goalId, categoryId, qlonglong(place)}) &&
                   write(kStepsTo, {goalId, categoryId});
        },
        QStringLiteral("assigning a goal to a category"));
}

} // namespace DatabaseMethods

namespace GoalMoving {
QStringList statements() {
    return {kGoal, kCategory, kEnds, kShiftGoals, kOrder, kGoalTo, kStepsTo};
}
} // namespace GoalMoving
