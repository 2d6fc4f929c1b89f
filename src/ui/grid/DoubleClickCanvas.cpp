#include "ui/grid/DoubleClickCanvas.h"

#include "platform/sql/SqlText.h"
#include "store/BoardQueries.h"
#include "ui/grid/CellPainting.h"
#include "ui/main/winMain.h"

#include <QPainter>

void DoubleClickCanvas::Event_Paint(QPainter& g) {
    const winMain& w = winMain::get();
    if (w.board.gs[m_index].id == 0 || w.board.dragging == m_index) {
        cellpaint::paintSlot(g, width(), height());
        return;
    }
    paintFilledCell(g, width(), height());
}

void DoubleClickCanvas::paintFilledCell(QPainter& g, int W, int H) const {
    winMain& w = winMain::get();
    const GridStep& cell = w.board.gs[m_index];
    const bool isGoal = cell.parentid == QLatin1String("0");
    const QVariant goalId = isGoal ? QVariant(cell.id) : sqltext::id(cell.parentid);

    cellpaint::CellLook look;
    look.text = cell.desc;
    look.tile = cellpaint::tileColour(cell.catcolor);
    look.priority = BoardQuery::priority(goalId);
    look.nextAction = !isGoal;
    look.percentage = cell.percentage;
    if (!isGoal) look.goalName = BoardQuery::description(goalId);
    look.lineShrink = w.cellLineShrink();
    cellpaint::paintFilled(g, W, H, look);
}
