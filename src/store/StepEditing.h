#pragma once
// The step list's writes: ticking a step done or reopening it, adding, renaming, moving and deleting a step.
// Each is one operation that keeps the sibling orders of the goal's steps and of its category's goals
// (pending 1..k, completed 0, -1, ...) and settles the goal with its steps, all in one transaction (a
// savepoint inside a running one): every write of it stands, or, after the database error alert, none does.
#include <QString>
#include <QStringList>

namespace DatabaseMethods {

struct StepEdit {
    enum class Outcome {
        Done,
        Refused, // the ids name no step of that goal (or the move no pending place): nothing written, no
                 // alert
        Failed,  // the store failed: nothing written, the alert shown
    };
    Outcome outcome = Outcome::Refused;
    bool stepDone = false;      // a tick: the step is completed now (false: it was reopened)
    bool goalCompleted = false; // the goal was completed with its last pending step
    bool goalReopened = false;  // the goal was reopened at order 1 of its category

    bool done() const { return outcome == Outcome::Done; }
};

// A pending step is completed: the goal's later pending steps move one place up and its completed ones one
// further back, the step takes order 0 and the completion date now. When the goal has no pending step left
// and is pending itself, it is completed the same way among its category's goals.
// A completed step is reopened: the older completed steps close its gap, the pending ones make room, the step
// takes order 1 without a date. The goal's completion date is cleared and its views become the middle of its
// category's range (of pending goals without priority, itself counted); a completed goal is reopened at
// order 1 of its category.
StepEdit DBtickStep(int goalId, int stepId);

// A new step named `name` at the pending place `order` (held to 1..k + 1) of the goal: the steps from there
// on move one place down; the step takes the views of a new row (the middle of the category's range); the
// goal is marked as having steps and its completion date cleared, and a completed goal is reopened at order 1
// of its category, its views kept.
StepEdit DBaddStep(int goalId, const QString& name, int order);

// The step's new name, stored as typed.
StepEdit DBrenameStep(int stepId, const QString& name);

// The pending step to the pending place `order` of its goal: the steps between move one place towards the
// place it left. Refused unless both places are pending ones (1..k).
StepEdit DBmoveStep(int goalId, int stepId, int order);

// The step deleted with the gap in its goal's order closed. A goal left without steps loses its steps flag,
// and one that was complete is reopened: no date, the minimum of its category's views range, order 1. A goal
// whose remaining steps are all done gets the completion date now, and is completed (order 0) when it was
// pending.
StepEdit DBdeleteStep(int goalId, int stepId);

} // namespace DatabaseMethods

namespace StepEditing {
// Every statement the operations run, for the test of their query plans.
QStringList statements();
} // namespace StepEditing
