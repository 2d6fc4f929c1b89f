#pragma once
// The goal list's writes: completing a goal without steps or reopening it, switching its priority, adding,
// renaming and deleting a goal. Each is one operation that keeps the sibling orders of the category's goals
// (pending 1..k, completed 0, -1, ...), in one transaction (a savepoint inside a running one): every write of
// it stands, or, after the database error alert, none does.
#include "store/StepEditing.h"

#include <QString>
#include <QStringList>

namespace DatabaseMethods {

// The same outcome as a step edit's: Done, Refused (nothing written, no alert) or Failed (nothing written,
// the alert shown), with goalCompleted or goalReopened telling what a tick did.
using GoalEdit = StepEdit;

// A goal without steps ticked. A pending goal is completed: its category's later pending goals move one place
// up and the completed ones one further back; it takes order 0 and the completion date now. A completed goal
// is reopened: no date, views the minimum of its category's range of pending goals without priority (itself
// counted when it has none), the older completed goals close its gap, the pending ones make room, and it
// takes order 1. Refused for a goal that has steps (its steps decide) and for an id that names no goal.
GoalEdit DBtickGoal(int goalId);

// A pending goal's priority switched; its views become the minimum of its category's range of pending goals
// with the new priority, itself counted. Refused for a completed goal.
GoalEdit DBswitchGoalPriority(int goalId);

// A new goal named `name` at the pending place `order` (held to 1..k + 1) of the category: the goals from
// there on move one place down; the goal takes the views of a new row (the middle of the category's range of
// pending goals without priority), no steps, no priority. Refused when no such category is stored.
GoalEdit DBaddGoal(int categoryId, const QString& name, int order);

// The goal's new name, stored as typed.
GoalEdit DBrenameGoal(int goalId, const QString& name);

// The goal and all its steps deleted, with the gap in its category's order closed. Refused for an id that
// names no goal.
GoalEdit DBdeleteGoal(int goalId);

} // namespace DatabaseMethods

namespace GoalEditing {
// The statements of the goal edits beyond those they share with the step edits (StepEditing::statements()),
// for the test of their query plans.
QStringList statements();
} // namespace GoalEditing
