// Editing the goal list: a click in the tick column completes or reopens a goal without steps, one in the
// priority column switches a pending goal's priority; "+" (File > New Goal) opens a new row after the
// selected goal and the end of its edit stores it, an empty one goes; a double-click renames (an emptied name
// comes back); "-" (Delete) asks and deletes the goal with its steps. Each is one user action on the store: a
// failed one leaves the store as it was, shows one alert, and the lists show the store again. The board is
// brought up to date in place after every change it may show.
#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "store/GoalEditing.h"
#include "ui/lists/ListEditing.h"
#include "ui/lists/ListMessages.h"

#include <QLineEdit>

using namespace listedit;
using DatabaseMethods::GoalEdit;

namespace {

// The order a new goal takes below the row `above`: the next pending place when that row is a pending goal,
// else the category's first. (Read from a completed row, "its order + 1" would be 0 or below: a completed
// place, and the completed goal there would be pushed among the pending ones.)
int newGoalOrder(const ListBox* goals, int above) {
    if (above < 0) return 1;
    const int order = orderIn(goals, above);
    return order >= 1 ? order + 1 : 1;
}

} // namespace

// The category a new goal in an empty list goes to: the first one shown, or, with every category shown (the
// All row) or none, the category of order 1.
int GoalLists::firstShownCategory() const {
    const ListBox* cats = CatsList;
    for (int row = 0; row < cats->listCount(); ++row) {
        if (cats->cell(row, CatsListRow::OnView) != listtext::True) continue;
        if (const int id = idIn(cats, row, CatsListRow::Id)) return id;
        break; // the All row names no category
    }
    const CategoryRecord first =
        CategoryRecord::parse(DatabaseMethods::DBreturnCategory(StoreQuery::categoryByOrder(1)));
    const QVariant id = sqltext::id(first.id);
    return first.valid && !id.isNull() ? id.toInt() : 0;
}

bool GoalLists::boardHasEmptyCell() const {
    const std::array<GridStep, 10>& cells = m_links.boardCells();
    for (int k = 1; k <= 9; ++k)
        if (cells[static_cast<size_t>(k)].id == 0) return true;
    return false;
}

// --- Ticks and priorities --------------------------------------------------------------------------------

bool GoalLists::GoalsBox_CellClick(int row, int column, int, int) {
    if (GoalsBox->isEditing()) {
        // The click was placed on the list as it was before the edit's commit, which may refill it: the
        // commit finishes first, and the click is not applied to whatever row now lies under it.
        GoalsBox->endEdit();
        updateGoalsbuts();
        updateStepsbuts();
        return true;
    }
    // Only a press on a name may start a row drag, and only where a reorder can be stored.
    GoalsBox->setDragReorderRows(column == GoalsBoxRow::Name && GoalsBox->onDragReorderRows != nullptr);
    const int goalId = idIn(GoalsBox, row, GoalsBoxRow::Id);
    const bool pending = orderIn(GoalsBox, row) >= 1;
    if (goalId != 0 && column == GoalsBoxRow::Priority && pending) {
        timings::action("priority-goal");
        action([&] {
            if (!DatabaseMethods::DBswitchGoalPriority(goalId).done()) return;
            // The star changes on its row before the refill, which keeps the row: a screen reader hears it.
            const bool starred = GoalsBox->cell(row, GoalsBoxRow::HasPriority) == listtext::True;
            GoalsBox->setCell(row, GoalsBoxRow::HasPriority, starred ? listtext::False : listtext::True);
            updateGrid(false);
        });
    } else if (goalId != 0 && column == GoalsBoxRow::Tick) {
        timings::action("tick-goal");
        action([&] {
            // A goal with steps is refused: its steps decide when it is done.
            const GoalEdit tick = DatabaseMethods::DBtickGoal(goalId);
            if (!tick.done()) return;
            showTicked(GoalsBox, row, tick.goalCompleted);
            if (tick.goalCompleted && soundsOn()) m_links.tick->play();
            // The goal has moved among its category's goals: the refill starts again at the first row.
            GoalsBox->setListIndex(-1);
            updateGrid(false);
        });
    }
    updateGoalsbuts();
    updateStepsbuts();
    return false;
}

// --- Names and new goals ---------------------------------------------------------------------------------

void GoalLists::GoalsBox_DoubleClick() {
    GoalsBox->editCell(GoalsBox->listIndex(), GoalsBoxRow::Name);
    // With no row selected no editor opens, and nothing may stay disabled for an edit that is not there.
    if (GoalsBox->isEditing()) ineditmode(true);
}

void GoalLists::GoalsBox_CellGotFocus(int row, int column) {
    if (column != GoalsBoxRow::Name) return;
    state.goalEdit = GoalsBox->cell(row, column);
    if (QLineEdit* editor = GoalsBox->activeEditor()) {
        editor->deselect();
        editor->setCursorPosition(static_cast<int>(editor->text().size()));
    }
    state.cellEdit = true;
}

void GoalLists::GoalsBox_CellTextChange(int, int) {
    // A name of fewer than two characters may be empty the next moment: New Step follows it.
    if (GoalsBox->text().size() < 2) updateStepsbuts();
}

void GoalLists::GoalsBox_CellLostFocus(int row, int column) {
    const QString text = GoalsBox->cell(row, column);
    const bool adding = state.addingstep;
    const int goalId = idIn(GoalsBox, row, GoalsBoxRow::Id);
    // The edit is over before anything is stored: the refills below must find the lists out of edit mode.
    state.addingstep = state.cellEdit = false;

    if (!adding) {
        if (text.isEmpty() || goalId == 0) {
            GoalsBox->setCell(row, column, state.goalEdit); // an emptied name comes back; nothing is stored
        } else {
            timings::action("rename-goal");
            action([&] {
                // Stored even when unchanged: an edit opened and closed at once (from the board) ends here
                // too.
                if (DatabaseMethods::DBrenameGoal(goalId, text).done() && boardShows(goalId, true))
                    updateGrid(false);
            });
        }
    } else if (text.isEmpty()) {
        GoalsBox->removeRow(row); // nothing typed: nothing is stored
        // The new row emptied the step list; the goal still selected shows its steps again.
        DBpopulateStepsBox(GoalsBox->listIndex());
    } else {
        // The row above gives the category and the place; a new goal in an empty list goes first.
        const int order = row == 0 ? 1 : newGoalOrder(GoalsBox, row - 1);
        const int categoryId =
            row == 0 ? firstShownCategory() : idIn(GoalsBox, row - 1, GoalsBoxRow::CategoryId);
        timings::action("add-goal");
        action([&] {
            const GoalEdit add = DatabaseMethods::DBaddGoal(categoryId, text, order);
            if (!add.done()) {
                GoalsBox->removeRow(row); // no category to hold it, or the store failed
                return;
            }
            if (boardHasEmptyCell())
                updateGrid(false);
            else
                DBpopulateGoalsBox();
        });
    }
    ineditmode(false); // every button back as the lists now stand
}

void GoalLists::butGoalAdd_Action() {
    AddGoal();
}

void GoalLists::AddGoal() {
    if (state.cellEdit) takeWindowFocus(content->window()); // the running edit is committed first
    AddPendingGoal();
}

void GoalLists::AddPendingGoal() {
    StepsBox->deleteAllRows();
    state.addingstep = true;
    const int selected = GoalsBox->listIndex();
    const int count = GoalsBox->listCount();
    int at = count; // no goal selected: at the end
    if (selected >= 0) {
        // After the selected goal; after a completed one, past the completed goals that follow it.
        at = selected + 1;
        if (orderIn(GoalsBox, selected) < 1) {
            while (at < count && orderIn(GoalsBox, at) < 1)
                ++at;
        }
    }
    GoalsBox->insertRow(at, QString::number(newGoalOrder(GoalsBox, at - 1)));
    GoalsBox->editCell(at, GoalsBoxRow::Name);
    if (!GoalsBox->isEditing()) { // nowhere to type (the list cannot show an editor): the row goes again
        GoalsBox->removeRow(at);
        state.addingstep = false;
    }
    updateGoalsbuts();
    updateStepsbuts();
}

// --- Deleting --------------------------------------------------------------------------------------------

void GoalLists::butGoalDelete_Action() {
    DeleteGoal();
}

void GoalLists::DeleteGoal() {
    const int row = GoalsBox->listIndex();
    const int goalId = idIn(GoalsBox, row, GoalsBoxRow::Id);
    if (goalId == 0) return; // no goal selected (or the new row, not stored yet): nothing to ask
    const int answer =
        services::alerts().ask(listmsg::kDeleteGoal, QString(), {listmsg::kDelete, listmsg::kCancel}, 0);
    if (answer != 0) return;
    timings::action("delete-goal");
    action([&] {
        if (!DatabaseMethods::DBdeleteGoal(goalId).done()) return;
        GoalsBox->removeRow(row);
        // The refill and the board: cells that showed the goal or its steps are filled again.
        updateGrid(false);
        // The row above takes the selection; in the first row, the goal that moved into its place.
        const int next = row == 0 ? 0 : row - 1;
        if (next < GoalsBox->listCount()) GoalsBox->setListIndex(next);
    });
    updateGoalsbuts();
}
