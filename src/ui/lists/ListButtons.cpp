// The goal and step buttons and their menu items follow the lists' state; every call recomputes them from the
// list cells, the selections, the lists pane caption and the edit flags, and asks nothing of the store.
#include "menubar/Menu.h"
#include "platform/system/Services.h"
#include "ui/lists/GoalLists.h"
#include "ui/shared/ListRows.h"

namespace {

MenuItem* item(const char* name) {
    return Menu::instance().find(QString::fromLatin1(name));
}

void setItem(const char* name, bool on) {
    if (MenuItem* i = item(name)) i->setEnabled(on);
}

void setButton(PlasticButtonClass* b, bool on) {
    if (on)
        b->Enable();
    else
        b->Disable();
}

} // namespace

bool GoalLists::listsPaneShown() const {
    const MenuItem* i = item("ViewHideList");
    return i && i->text() == listtext::HideList;
}

void GoalLists::updateGoalsbuts() {
    state.activecategory = false;
    for (int row = 1; row < CatsList->listCount(); ++row) {
        if (CatsList->cell(row, CatsListRow::OnView) == listtext::True) {
            state.activecategory = true;
            break;
        }
        services::yieldToEventLoop();
    }

    const bool pane = listsPaneShown();
    const bool add = pane && state.activecategory;
    setButton(butGoalAdd, add);
    if (pane) setButton(butviewdone, state.activecategory); // docked away, it keeps its state
    setItem("ViewHideCompleted", add);
    setItem("FileNewGoal", add);

    const int goal = GoalsBox->listIndex();
    const bool editingName =
        state.cellEdit && !state.uniquestep; // typing a goal name or an existing step's name
    setButton(butGoalDelete,
              goal >= 0 && pane && !GoalsBox->cell(goal, GoalsBoxRow::Name).isEmpty() && !editingName);
    content->window()->update();
}

void GoalLists::updateStepsbuts() {
    const int goal = GoalsBox->listIndex();
    if (goal < 0) {
        StepsBox->deleteAllRows();
        setButton(butStepAdd, false);
        setItem("FileNewStep", false);
        setButton(butStepDelete, false);
        return;
    }
    const bool pane = listsPaneShown();
    const bool add = pane && !(state.cellEdit && GoalsBox->cell(goal, GoalsBoxRow::Name).isEmpty());
    setButton(butStepAdd, add);
    setItem("FileNewStep", add);
    setButton(butStepDelete, StepsBox->listIndex() >= 0 && !state.uniquestep);
}

void GoalLists::ineditmode(bool on) {
    updateGoalsbuts();
    updateStepsbuts();
    if (!on) return; // leaving: the two updates above already give every state back
    setButton(butGoalDelete, false);
    setButton(butStepDelete, false);
    setItem("FileNewStep", false);
    setItem("FileNewGoal", false);
}
