#pragma once
// What the goal list's and the step list's edits share: one edit as one user action, and the stored row a
// cell names.
#include "platform/sql/SqlText.h"
#include "store/DatabaseMethods.h"
#include "ui/lists/GoalLists.h"
#include "ui/shared/ListRows.h"

namespace listedit {

// The stored row a list cell names, or 0 when it names none (a new row not stored yet, an empty cell).
inline int idIn(const ListBox* list, int row, int column) {
    if (row < 0 || row >= list->listCount()) return 0;
    const QVariant id = sqltext::id(list->cell(row, column));
    return id.isNull() ? 0 : id.toInt();
}

// A row's order as the list shows it; an empty cell reads as 0.
inline int orderIn(const ListBox* list, int row) {
    return sqltext::leadingInt(list->cell(row, 0));
}

// A ticked goal's or step's row shown with its new order (the store puts a completed one at 0 and a reopened
// one at 1) before the refill moves the row or leaves it out, so that a screen reader hears the box change
// where it was ticked, as it hears a category's.
inline void showTicked(ListBox* list, int row, bool done) {
    list->setCell(row, 0, done ? QStringLiteral("0") : QStringLiteral("1"));
}

} // namespace listedit

// One edit of a list as one user action: a failed one is rolled back with one alert, and the lists show the
// store as it was (read inside the failed action, and again if its commit is refused).
template <typename Work> bool GoalLists::action(Work work) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    work();
    if (DatabaseMethods::StoreAction::failed()) DBpopulateGoalsBox();
    return action.end();
}
