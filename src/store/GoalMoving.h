#pragma once
// The goal list's moves: a pending goal to another pending place of its category, and a goal with its steps
// into another category. Each keeps the sibling orders of the categories it touches (pending 1..k, completed
// 0, -1, ...) and runs in one transaction (a savepoint inside a running one): every write of it stands, or,
// after the database error alert, none does.
#include <QStringList>

namespace DatabaseMethods {

enum class GoalMove {
    Done,
    Refused, // nothing to do or not allowed: nothing written, no alert
    Failed,  // the store failed: nothing written, the alert shown
};

// The pending goal to the pending place `order` (1..k) of its category: the goals between move one place
// towards the place it left. Refused unless both places are pending ones.
GoalMove DBmoveGoal(int goalId, int order);

// The goal into the category `categoryId` with all its steps: its old category closes the gap it leaves; a
// pending goal becomes the new category's last pending goal, a completed one its oldest completed goal. The
// steps keep their orders and dates. Refused when the id names no goal or no category, or the goal is in
// that category already.
GoalMove DBassignCategory(int goalId, int categoryId);

} // namespace DatabaseMethods

namespace GoalMoving {
// Every statement the operations run, for the test of their query plans.
QStringList statements();
} // namespace GoalMoving
