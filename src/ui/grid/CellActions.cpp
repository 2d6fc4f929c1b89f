// What the board's cells do to the rest of the window: a double-click (or a press with the Option key) opens
// the cell's goal or step for typing in the lists, and a cell dropped on the done box or the back-burner box
// changes the store, refreshes the board in place and plays its sound. Each drop is one user action: a failed
// one leaves the store as it was, shows one alert and the lists and board show the store again.
#include "platform/sql/SqlText.h"
#include "prefs/QMpreferences.h"
#include "store/BoardDrops.h"
#include "store/DatabaseMethods.h"
#include "ui/grid/GridPayload.h"
#include "ui/lists/ListFills.h"
#include "ui/lists/ListRows.h"
#include "ui/main/winMain.h"

namespace {

// The first row whose hidden id column names `id`; -1 when the list holds none.
int rowWithId(const ListBox* list, int column, int id) {
    for (int row = 0; row < list->listCount(); ++row) {
        const QVariant value = sqltext::id(list->cell(row, column));
        if (!value.isNull() && value.toInt() == id) return row;
    }
    return -1;
}

bool soundsOn() {
    const QMpreferences* p = winMain::host().prefs.get();
    return p && p->soundfx;
}

} // namespace

bool winMain::openCellInLists(int index) {
    const GridStep cell = board.gs[static_cast<size_t>(index)];
    if (cell.id == 0) return false;
    if (splitter2InStrip()) ListShowHide(); // the pane is docked away: it comes back first
    const int goalId = sqltext::leadingInt(cell.parentid);
    if (goalId == 0) {
        const int row = rowWithId(GoalsBox, GoalsBoxRow::Id, cell.id);
        if (row < 0) return false;
        GoalsBox->setListIndex(row);
        GoalsBox->editCell(row, GoalsBoxRow::Name);
        return GoalsBox->isEditing();
    }
    const int goalRow = rowWithId(GoalsBox, GoalsBoxRow::Id, goalId);
    if (goalRow < 0) return false;
    GoalsBox->setListIndex(goalRow);
    DatabaseMethods::DBpopulateStepsBox(goalRow);
    const int stepRow = rowWithId(StepsBox, StepsBoxRow::Id, cell.id);
    if (stepRow < 0) return false; // the goal stays selected with its steps listed
    StepsBox->setListIndex(stepRow);
    StepsBox->editCell(stepRow, StepsBoxRow::Name);
    return StepsBox->isEditing();
}

void winMain::StepCanvas_DoubleClick(int index) {
    if (openCellInLists(index)) ineditmode(true);
}

// The goal or step is brought into the lists; the window then takes the focus again, which ends the edit
// just opened.
void winMain::StepCanvas_OptionPress(int index) {
    if (openCellInLists(index)) takeWindowFocus(this);
}

void winMain::DoneCanvas_DropObject(const QString& payload) {
    dropOnBox(DoneCanvas, board.doneDragOver, payload, false);
}

void winMain::BackburnerCanvas_DropObject(const QString& payload) {
    dropOnBox(BackburnerCanvas, board.backburnerDragOver, payload, true);
}

void winMain::dropOnBox(Canvas* box, bool& dragOver, const QString& payload, bool backBurner) {
    showDragOver(box, dragOver, false);
    const auto cell = gridpayload::parse(payload);
    if (!cell) return;
    bool changed = false;
    {
        DatabaseMethods::StoreAction action; // one transaction, one alert
        // The tick is the answer to the drop itself: it sounds once the drop is known to be taken, before the
        // store changes; the back-burner sound follows the board's refresh below.
        const auto tick = [this] {
            if (soundsOn()) tickmp.play();
        };
        const DatabaseMethods::BoardDrop drop = backBurner ? DatabaseMethods::DBdropBackBurner(cell->id)
                                                           : DatabaseMethods::DBdropDone(cell->id, tick);
        changed = drop.done();
        // The goal set aside, or its next action, leaves the board and its place is filled from the others.
        if (backBurner && changed) board.backburner_id = drop.goalId;
        // Also when nothing changed: the cell showed something the store no longer holds as it was.
        updateGrid(false);
        board.backburner_id = 0;
    }
    content()->repaint();
    if (backBurner && changed && soundsOn()) backburnermp.play();
}
