// Editing the step list: a click in the tick column completes or reopens a step (and its goal with it); a
// double-click or "+" opens a name for typing, and the end of the edit stores it; a drag among the pending
// steps reorders them; "-" deletes the selected step. Each is one user action on the store: a failed one
// leaves the store as it was, shows one alert, and the lists show the store again.
#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "prefs/QMpreferences.h"
#include "store/DatabaseMethods.h"
#include "store/StepEditing.h"
#include "ui/lists/GoalLists.h"
#include "ui/lists/ListEditing.h"
#include "ui/lists/ListFills.h"
#include "ui/lists/ListMessages.h"
#include "ui/shared/ListRows.h"

#include <QLineEdit>

using DatabaseMethods::StepEdit;

using namespace listedit;

// --- Ticking ---------------------------------------------------------------------------------------------

bool GoalLists::StepsBox_CellClick(int row, int column, int, int) {
    if (StepsBox->isEditing()) {
        // The click was placed on the list as it was before the edit's commit, which may refill it: the
        // commit finishes first, and the click is not applied to whatever row now lies under it.
        StepsBox->endEdit();
        updateStepsbuts();
        return true;
    }
    const int goalId = selectedGoal();
    const int stepId = idIn(StepsBox, row, StepsBoxRow::Id);
    // A row that holds no stored step (the new row while its name is typed), or no goal to keep in step with
    // it: nothing to tick.
    if (column == StepsBoxRow::Tick && goalId != 0 && stepId != 0) {
        timings::action("tick-step");
        action([&] {
            const StepEdit tick = DatabaseMethods::DBtickStep(goalId, stepId);
            if (!tick.done()) return;
            showTicked(StepsBox, row, tick.stepDone);
            if (tick.stepDone && soundsOn()) m_links.tick->play();
            StepsBox->setListIndex(-1);
            updateGrid(false);
            selectGoal(goalId);
        });
    }
    updateStepsbuts();
    return false;
}

// --- Names and new steps ---------------------------------------------------------------------------------

void GoalLists::StepsBox_DoubleClick() {
    StepsBox->editCell(StepsBox->listIndex(), StepsBoxRow::Name);
    // With no row selected no editor opens, and nothing may stay disabled for an edit that is not there.
    if (StepsBox->isEditing()) ineditmode(true);
}

void GoalLists::StepsBox_CellGotFocus(int row, int column) {
    state.goalEdit = StepsBox->cell(row, column);
    if (QLineEdit* editor = StepsBox->activeEditor()) {
        editor->deselect();
        editor->setCursorPosition(static_cast<int>(editor->text().size()));
    }
    state.cellEdit = true;
}

void GoalLists::StepsBox_CellLostFocus(int row, int column) {
    const QString text = StepsBox->cell(row, column);
    const bool adding = state.addingstep;
    const int goalId = selectedGoal();
    // The edit is over before anything is stored: the refills below must find the lists out of edit mode.
    state.addingstep = state.cellEdit = state.uniquestep = false;

    if (!adding) {
        const int stepId = idIn(StepsBox, row, StepsBoxRow::Id);
        if (text.isEmpty() || stepId == 0) {
            StepsBox->setCell(row, column, state.goalEdit); // an emptied name comes back; nothing is stored
        } else {
            timings::action("rename-step");
            action([&] {
                if (!DatabaseMethods::DBrenameStep(stepId, text).done()) return;
                // The board shows a step only as its goal's next action.
                if (goalId != 0 && orderIn(StepsBox, row) == 1 && boardShows(goalId, false))
                    updateGrid(false);
            });
        }
    } else if (text.isEmpty() || goalId == 0) {
        StepsBox->removeRow(row); // nothing typed, or no goal to hold the step: nothing is stored
    } else {
        const int order = row == 0 ? 1 : orderIn(StepsBox, row - 1) + 1;
        timings::action("add-step");
        action([&] {
            const StepEdit add = DatabaseMethods::DBaddStep(goalId, text, order);
            if (add.outcome == StepEdit::Outcome::Refused) StepsBox->removeRow(row);
            if (!add.done()) return;
            if (boardShows(goalId, true))
                updateGrid(false);
            else
                DBpopulateGoalsBox();
            // A goal reopened by its new step has moved among its category's goals.
            selectGoal(goalId);
        });
    }
    ineditmode(false); // every button back as the lists now stand
}

void GoalLists::butStepAdd_Action() {
    AddStep();
}

void GoalLists::AddStep() {
    if (state.cellEdit) takeWindowFocus(content->window()); // the running edit is committed first
    AddPendingStep();
}

void GoalLists::AddPendingStep() {
    if (GoalsBox->listIndex() < 0) return; // a new step belongs to the selected goal
    state.addingstep = state.uniquestep = true;
    const int selected = StepsBox->listIndex();
    const int count = StepsBox->listCount();
    int at = count;
    int order = count == 0 ? 1 : orderIn(StepsBox, count - 1) + 1;
    if (selected >= 0 && orderIn(StepsBox, selected) >= 1) {
        at = selected + 1;
        order = orderIn(StepsBox, selected) + 1;
    }
    StepsBox->insertRow(at, QString::number(order));
    StepsBox->editCell(at, StepsBoxRow::Name);
    if (!StepsBox->isEditing()) { // nowhere to type (the list cannot show an editor): the row goes again
        StepsBox->removeRow(at);
        state.addingstep = state.uniquestep = false;
    }
    updateGoalsbuts();
    updateStepsbuts(); // no step to delete while a new one is typed
}

// --- Reordering ------------------------------------------------------------------------------------------

bool GoalLists::StepsBox_DragReorderRows(int newPosition, int) {
    const int dragged = StepsBox->listIndex();
    const int dropOrder = orderIn(StepsBox, newPosition);
    const int draggedOrder = orderIn(StepsBox, dragged);
    const int goalId = selectedGoal();
    const int stepId = idIn(StepsBox, dragged, StepsBoxRow::Id);
    // Only a pending step taking the place of a pending step moves; completed steps keep their orders.
    bool accepted = dropOrder >= 1 && draggedOrder >= 1 && goalId != 0 && stepId != 0 &&
                    newPosition < StepsBox->listCount();
    if (accepted) {
        bool moved = false;
        accepted = action([&] { moved = DatabaseMethods::DBmoveStep(goalId, stepId, dropOrder).done(); }) &&
                   moved; // a move whose commit was refused is put back like a refused one
    }
    if (!accepted) {
        state.returndrag = true;
        state.returndragpos = dragged;
        return false;
    }
    state.gooddrag = newPosition;
    dragstepstimer->setMode(Timer::Mode::Single);
    return false;
}

void GoalLists::StepsBox_DropObject() {
    if (!state.returndrag) return;
    // The list moved the row itself: the stored order puts it back.
    DBpopulateStepsBox(GoalsBox->listIndex());
    StepsBox->setListIndex(state.returndragpos);
    state.returndrag = false;
    state.returndragpos = -1;
}

// The stored move is shown from here: the drag's line ends with this refill's repaint.
void GoalLists::dragstepstimer_Action() {
    timings::action("drag-step");
    updateGrid(false);
    StepsBox->setListIndex(state.gooddrag);
    state.gooddrag = 0;
}

// --- Selection, the "-" button ---------------------------------------------------------------------------

void GoalLists::StepsBox_Change() {
    updateStepsbuts();
}

void GoalLists::GoalsBox_Change() {
    if (state.cellEdit || state.addingstep) return; // the step list holds the row being typed
    StepsBox->setListIndex(-1);
    DBpopulateStepsBox(GoalsBox->listIndex());
    updateGoalsbuts();
    updateStepsbuts();
}

void GoalLists::butStepDelete_Action() {
    DeleteStep();
}

void GoalLists::DeleteStep() {
    const int stepRow = StepsBox->listIndex();
    if (stepRow < 0) return;
    const int answer =
        services::alerts().ask(listmsg::kDeleteStep, QString(), {listmsg::kDelete, listmsg::kCancel}, 0);
    const int goalId = selectedGoal();
    const int stepId = idIn(StepsBox, stepRow, StepsBoxRow::Id);
    if (answer == 0 && goalId != 0 && stepId != 0) {
        timings::action("delete-step");
        action([&] {
            if (!DatabaseMethods::DBdeleteStep(goalId, stepId).done()) return;
            StepsBox->setListIndex(-1);
            // The goal list keeps its selected row, where a goal completed or reopened may have moved away.
            updateGrid(false);
        });
    }
    updateStepsbuts();
}
