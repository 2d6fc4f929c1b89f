#pragma once
// What the goal and step lists' edits share: one user action on the store, and the stored row a cell names.
#include "platform/sql/SqlText.h"
#include "platform/ui/ListBox.h"
#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"

namespace listaction {

// One edit of a list as one user action.
template <typename Work> void run(Work work) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    work();
    // Rolled back: the lists show the store as it was, reading it inside the failed action.
    if (DatabaseMethods::StoreAction::failed()) DatabaseMethods::DBpopulateGoalsBox();
}

// The stored row a list cell names, or 0 when it names none (a new row not stored yet, an empty cell, no
// row).
inline int idIn(const ListBox* list, int row, int column) {
    if (row < 0 || row >= list->listCount()) return 0;
    const QVariant id = sqltext::id(list->cell(row, column));
    return id.isNull() ? 0 : id.toInt();
}

} // namespace listaction
