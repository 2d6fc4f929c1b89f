// What the board's cells do to the rest of the window: a double-click (or a press with the Option key) opens
// the cell's goal or step for typing in the lists, and a cell dropped on the done box or the back-burner box
// changes the store, refreshes the board in place and plays its sound. Each drop is one user action: a failed
// one leaves the store as it was, shows one alert and the lists and board show the store again.
#include "platform/system/Timings.h"
#include "store/BoardDrops.h"
#include "store/DatabaseMethods.h"
#include "ui/grid/BoardView.h"
#include "ui/grid/GridPayload.h"
#include "ui/lists/GoalLists.h"

bool BoardView::openCellInLists(int index) {
    const GridStep cell = state.gs[static_cast<size_t>(index)];
    if (cell.id == 0) return false;
    if (m_links.listsDocked()) m_links.showLists(); // the pane is docked away: it comes back first
    return m_lists.openCellInLists(cell);
}

void BoardView::StepCanvas_DoubleClick(int index) {
    if (openCellInLists(index)) m_lists.ineditmode(true);
}

// The goal or step is brought into the lists; the window then takes the focus again, which ends the edit
// just opened.
void BoardView::StepCanvas_OptionPress(int index) {
    if (openCellInLists(index)) takeWindowFocus(content->window());
}

void BoardView::DoneCanvas_DropObject(const QString& payload) {
    dropOnBox(DoneCanvas, state.doneDragOver, payload, false);
}

void BoardView::BackburnerCanvas_DropObject(const QString& payload) {
    dropOnBox(BackburnerCanvas, state.backburnerDragOver, payload, true);
}

void BoardView::dropOnBox(Canvas* box, bool& dragOver, const QString& payload, bool backBurner) {
    showDragOver(box, dragOver, false);
    const auto cell = gridpayload::parse(payload);
    if (!cell) return;
    timings::action(backBurner ? "drop-backburner" : "drop-done");
    bool changed = false;
    {
        DatabaseMethods::StoreAction action; // one transaction, one alert
        // The tick is the answer to the drop itself: it sounds once the drop is known to be taken, before the
        // store changes; the back-burner sound follows the board's refresh below.
        const auto tick = [this] {
            if (soundsOn()) m_links.tick->play();
        };
        const DatabaseMethods::BoardDrop drop = backBurner ? DatabaseMethods::DBdropBackBurner(cell->id)
                                                           : DatabaseMethods::DBdropDone(cell->id, tick);
        changed = drop.done();
        // The goal set aside, or its next action, leaves the board and its place is filled from the others.
        if (backBurner && changed) state.backburner_id = drop.goalId;
        // Also when nothing changed: the cell showed something the store no longer holds as it was.
        updateGrid(false);
        state.backburner_id = 0;
    }
    content->repaint();
    if (backBurner && changed && soundsOn()) m_links.backburner->play();
}
