#pragma once
// What the goal list's and the step list's edits share: one edit as one user action, the stored row a cell
// names, the goal selected again after a refill, and whether the board shows a goal.
#include "platform/sql/SqlText.h"
#include "prefs/QMpreferences.h"
#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/lists/ListRows.h"
#include "ui/main/winMain.h"

namespace listedit {

// One edit of a list as one user action: a failed one is rolled back with one alert, and the lists show the
// store as it was (read inside the failed action).
template <typename Work> void action(Work work) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    work();
    if (DatabaseMethods::StoreAction::failed()) DatabaseMethods::DBpopulateGoalsBox();
}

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

inline int selectedGoal(const winMain& w) {
    return idIn(w.GoalsBox, w.GoalsBox->listIndex(), GoalsBoxRow::Id);
}

// Selects the goal's row again after a refill that may have moved it; a goal that is no longer listed leaves
// the selection the refill kept.
inline void selectGoal(winMain& w, int goalId) {
    ListBox* goals = w.GoalsBox;
    for (int row = 0; row < goals->listCount(); ++row) {
        if (idIn(goals, row, GoalsBoxRow::Id) == goalId) {
            goals->setListIndex(row);
            return;
        }
    }
}

// Whether a board cell shows one of the goal's steps, or (`orTheGoal`) the goal itself.
inline bool boardShows(const winMain& w, int goalId, bool orTheGoal) {
    for (int k = 1; k <= 9; ++k) {
        const GridStep& cell = w.board.gs[static_cast<size_t>(k)];
        if ((orTheGoal && cell.id == goalId) || sqltext::leadingInt(cell.parentid) == goalId) return true;
    }
    return false;
}

inline bool soundsOn() {
    const QMpreferences* p = winMain::host().prefs.get();
    return p && p->soundfx;
}

} // namespace listedit
