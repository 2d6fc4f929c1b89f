// Ordering and filing goals in the goal list: a drag among a category's pending goals reorders them; the
// contextual menu of the category column and Category > Assign Category move the selected goal with its steps
// into another category; "show completed" adds the completed goals and steps to the lists or takes them away.
// Each change of the store is one user action: a failed one leaves the store as it was, shows one alert, and
// the lists show the store again.
#include "menubar/Menu.h"
#include "platform/sql/SqlText.h"
#include "platform/system/Timings.h"
#include "store/DatabaseMethods.h"
#include "store/GoalMoving.h"
#include "ui/lists/GoalLists.h"
#include "ui/lists/ListEditing.h"
#include "ui/lists/ListFills.h"
#include "ui/shared/ListRows.h"

#include <QAction>
#include <QMenu>

using DatabaseMethods::GoalMove;

namespace {

using listedit::idIn;
using listedit::orderIn;

// The goal's row, or -1 when it is not listed.
int rowOfGoal(const ListBox* goals, int goalId) {
    for (int row = 0; row < goals->listCount(); ++row)
        if (idIn(goals, row, GoalsBoxRow::Id) == goalId) return row;
    return -1;
}

// Marks the contextual menu's entry of the goal's own category, which moves nothing.
const char* const kOwnCategory = "qmOwnCategory";

} // namespace

// --- Reordering ------------------------------------------------------------------------------------------

bool GoalLists::GoalsBox_MouseDown(int x, int) {
    // Only a press on a description may start a drag: the tick and priority columns are for clicks, and a
    // goal's place among its category's goals is not chosen from the category column.
    GoalsBox->setDragReorderRows(GoalsBox->columnAt(x) == GoalsBoxRow::Name);
    return false;
}

bool GoalLists::GoalsBox_DragReorderRows(int newPosition, int) {
    const int dragged = GoalsBox->listIndex();
    const int dropOrder = orderIn(GoalsBox, newPosition);
    const int draggedOrder = orderIn(GoalsBox, dragged);
    const int goalId = idIn(GoalsBox, dragged, GoalsBoxRow::Id);
    // Only a pending goal taking the place of a pending goal of its own category moves. Categories are told
    // apart by id: two of them may share a name.
    const int category = idIn(GoalsBox, dragged, GoalsBoxRow::CategoryId);
    bool accepted = dropOrder >= 1 && draggedOrder >= 1 && goalId != 0 && category != 0 &&
                    newPosition < GoalsBox->listCount() &&
                    idIn(GoalsBox, newPosition, GoalsBoxRow::CategoryId) == category;
    if (accepted) {
        bool moved = false;
        accepted =
            action([&] { moved = DatabaseMethods::DBmoveGoal(goalId, dropOrder) == GoalMove::Done; }) &&
            moved; // a move whose commit was refused is put back like a refused one
    }
    if (!accepted) {
        state.returndrag = true;
        state.returndragpos = dragged;
        return false;
    }
    state.gooddrag = newPosition;
    draggoalstimer->setMode(Timer::Mode::Single);
    return false;
}

void GoalLists::GoalsBox_DropObject() {
    if (state.returndrag) {
        // The list moved the row itself: the stored order puts it back.
        DBpopulateGoalsBox();
        GoalsBox->setListIndex(state.returndragpos);
        state.returndrag = false;
        state.returndragpos = -1;
    }
    GoalsBox->setDragReorderRows(false); // the next press decides again
}

// The stored move is shown from here: the drag's line ends with this refill's repaint.
void GoalLists::draggoalstimer_Action() {
    timings::action("drag-goal");
    updateGrid(false);
    GoalsBox->setListIndex(state.gooddrag);
    state.gooddrag = 0;
}

// --- Assigning a category --------------------------------------------------------------------------------

bool GoalLists::GoalsBox_ConstructContextualMenu(QMenu& base, int x, int y) {
    if (state.cellEdit) return false; // a name is being typed
    int left = 0;
    for (int column = GoalsBoxRow::Tick; column <= GoalsBoxRow::Name; ++column)
        left += GoalsBox->actualColumnWidth(column);
    if (x <= left) return false; // offered on the category column only
    const int row = GoalsBox->rowAt(y);
    if (row < 0 || row >= GoalsBox->listCount() || GoalsBox->cell(row, GoalsBoxRow::CategoryId).isEmpty())
        return false;
    // The menu and the move are the goal under the pointer's.
    GoalsBox->setListIndex(row);
    const QString own = GoalsBox->cell(row, GoalsBoxRow::CategoryId);
    // Category-list row k is the category of order k.
    for (int k = 1; k < CatsList->listCount(); ++k) {
        QString name = CatsList->cell(k, CatsListRow::Name);
        auto* item = base.addAction(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(k);
        item->setCheckable(true);
        const bool isOwn = CatsList->cell(k, CatsListRow::Id) == own;
        item->setChecked(isOwn);
        item->setProperty(kOwnCategory, isOwn);
    }
    return true;
}

bool GoalLists::GoalsBox_ContextualMenuAction(QAction* hitItem) {
    if (!hitItem || hitItem->property(kOwnCategory).toBool()) return false;
    AssignCategory(hitItem->data().toInt(), 0);
    return true;
}

void GoalLists::AssignCategory(int order, int) {
    const int selected = GoalsBox->listIndex();
    const int goalId = idIn(GoalsBox, selected, GoalsBoxRow::Id);
    if (goalId == 0) return; // no goal to move
    timings::action("assign-category");
    action([&] {
        const CategoryRecord category =
            CategoryRecord::parse(DatabaseMethods::DBreturnCategory(StoreQuery::categoryByOrder(order)));
        const QVariant categoryId = sqltext::id(category.id);
        // A category that cannot be found, or the goal's own: nothing moves, nothing is refilled.
        if (!category.valid || categoryId.isNull()) return;
        if (DatabaseMethods::DBassignCategory(goalId, categoryId.toInt()) != GoalMove::Done) return;
        DBpopulateGoalsBox();
        const int row = rowOfGoal(GoalsBox, goalId);
        // Moved into a hidden category, it leaves the list: the row above its old place is selected.
        GoalsBox->setListIndex(row >= 0 ? row : selected - 1);
        updateGrid(false);
    });
}

// --- Show completed --------------------------------------------------------------------------------------

void GoalLists::butviewdone_Open() {
    butviewdone->Toggles = true;
}

void GoalLists::butviewdone_Action() {
    timings::action("show-completed");
    takeWindowFocus(content->window()); // a name being typed is committed first
    // The switch follows the hidden box, which every change goes through.
    const bool show = !viewdone->isChecked();
    viewdone->setChecked(show); // refills the lists
    if (MenuItem* item = Menu::instance().find(QStringLiteral("ViewHideCompleted")))
        item->setText(show ? listtext::HideCompleted : listtext::ShowCompleted);
}

void GoalLists::viewdone_Action() {
    if (state.addingstep || state.cellEdit) return;
    const int goalId = idIn(GoalsBox, GoalsBox->listIndex(), GoalsBoxRow::Id);
    GoalsBox->setListIndex(-1);
    DBpopulateGoalsBox(); // with no row selected it selects the first
    if (goalId == 0) return;
    const int row = rowOfGoal(GoalsBox, goalId);
    if (row < 0) return;         // no longer listed: the refill's selection stands
    GoalsBox->setListIndex(row); // its steps: the refill filled them for its own row, a change refills them
}
