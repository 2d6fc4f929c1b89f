#pragma once
// What a board cell dropped on the done box or on the back-burner box does to the store. The cell only names
// a row: everything the drop decides by is read again from the store, so a cell that no longer matches what
// is stored (a row completed meanwhile, a goal that has got steps) changes nothing.
#include <QStringList>
#include <functional>

namespace DatabaseMethods {

struct BoardDrop {
    enum class Outcome {
        Done,
        Unchanged, // the row is gone, completed, or not one the drop may change: nothing written, no alert
        Failed,    // the store failed: nothing written, the alert shown
    };
    Outcome outcome = Outcome::Unchanged;
    int goalId = 0;             // the goal of the dropped row (the row itself for a goal)
    bool goalCompleted = false; // the done drop completed the goal (a goal without steps, or its last step)

    bool done() const { return outcome == Outcome::Done; }
};

// The done box: a pending goal without steps is completed among its category's goals; a pending step is
// completed at its stored order among its goal's steps, and completes its goal when it was the last pending
// one. One savepoint: every write stands, or, after the database error alert, none does. `taken` runs once
// the drop is known to be taken and before anything is written (the done box's tick sounds then); a refused
// drop never calls it.
BoardDrop DBdropDone(int id, const std::function<void()>& taken = {});

// The back-burner box: the pending goal of the row (the row itself, or a step's goal) is set aside: its
// back-burner count goes up by one, its views become the maximum of its category's pending goals without
// priority plus 5 (read before its own priority is cleared), its priority is cleared and a `backburners` row
// names it. The step itself is not changed. One savepoint, as above.
BoardDrop DBdropBackBurner(int id);

} // namespace DatabaseMethods

namespace BoardDrops {
// Every statement the drops run of their own, for the test of their query plans.
QStringList statements();
} // namespace BoardDrops
