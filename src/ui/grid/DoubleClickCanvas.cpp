#include "ui/grid/DoubleClickCanvas.h"

#include "platform/sql/SqlText.h"
#include "platform/system/DesktopServices.h"
#include "platform/ui/ListBox.h"
#include "resources/Resources.h"
#include "store/BoardQueries.h"
#include "ui/grid/BoardText.h"
#include "ui/grid/BoardView.h"
#include "ui/grid/CellPainting.h"
#include "ui/grid/GridPayload.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <cstdlib>

namespace {
constexpr int kMargin = 10;     // around the tile
constexpr int kClickSlack = 5;  // pixels two clicks of a double-click may lie apart on each axis
constexpr double kCorner = 5.0; // radius of the tile's corners (ovals of 10 by 10)

void setHand(QWidget* cell, const std::optional<QCursor>& hand) {
    if (hand)
        cell->setCursor(*hand);
    else
        cell->setCursor(Qt::OpenHandCursor);
}

// A cell is painted text to Qt: a screen reader is given the text instead, read from the board at each
// question so that it is never behind a refill.
class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(DoubleClickCanvas* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        const auto* cell = static_cast<const DoubleClickCanvas*>(widget());
        if (t == QAccessible::Name) return cell->accessibleCellName();
        if (t == QAccessible::Description) return cell->accessibleCellDescription();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* cellAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("DoubleClickCanvas")) return nullptr;
    auto* cell = qobject_cast<DoubleClickCanvas*>(object);
    return cell ? new CellAccessible(cell) : nullptr;
}
} // namespace

DoubleClickCanvas::DoubleClickCanvas(int index, QWidget* parent)
    : Canvas(parent), m_index(index), m_announcedName(boardtext::EmptyCell) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&cellAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    onMouseExit = [this] { Event_MouseExit(); };
    onMouseMove = [this](int x, int y) { Event_MouseMove(x, y); };
    onMouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
    onMouseDrag = [this](int x, int y) { Event_MouseDrag(x, y); };
    onMouseEnter = [this] { Event_MouseEnter(); };
    onMouseUp = [this](int x, int y) { Event_MouseUp(x, y); };
}

bool DoubleClickCanvas::filled() const {
    return m_board && m_board->state.gs[m_index].id != 0;
}

bool DoubleClickCanvas::inInnerArea(int x, int y) const {
    return x > kMargin && x < width() - kMargin && y > kMargin && y < height() - kMargin;
}

void DoubleClickCanvas::hoverCursor(int x, int y) {
    if (inInnerArea(x, y) && filled())
        setHand(this, builtin::OpenHand());
    else
        setCursor(Qt::ArrowCursor);
}

void DoubleClickCanvas::Event_MouseExit() {
    setCursor(Qt::ArrowCursor);
}

void DoubleClickCanvas::Event_MouseMove(int x, int y) {
    hoverCursor(x, y);
}

void DoubleClickCanvas::Event_MouseEnter() {
    const QPoint at = mapFromGlobal(QCursor::pos());
    hoverCursor(at.x(), at.y());
}

bool DoubleClickCanvas::Event_MouseDown(int x, int y) {
    takeWindowFocus(window()); // an edit in the lists ends before the board is worked
    if (inInnerArea(x, y)) {
        if (filled()) {
            setHand(this, builtin::ClosedHand());
            if (keyboard::optionKey() && onOptionPress) onOptionPress(m_index);
        }
    } else {
        setCursor(Qt::ArrowCursor);
    }
    return true;
}

void DoubleClickCanvas::Event_MouseDrag(int x, int y) {
    if (!m_board) return;
    BoardView::State& board = m_board->state;
    const GridStep cell = board.gs[m_index];
    if (cell.id == 0) return;
    board.dragging = m_index;
    repaint(); // the board shows the hole the item leaves
    startDrag(gridpayload::compose(cell), dragImage(), QPoint(x, y));
    // However the drag ended (dropped, refused, let go outside the window), the cell is filled again.
    board.dragging = 0;
    update();
}

void DoubleClickCanvas::Event_MouseUp(int x, int y) {
    const qint64 t = Ticks();
    // Every mouse-up starts a new interval, also the one that completes a double-click; the first one in a
    // cell has nothing to be measured against (the tick count starts with the program, not long ago).
    const bool doubleClick = m_clicked && t - lastClickTicks <= doubleClickTicks() &&
                             std::abs(x - lastClickX) <= kClickSlack &&
                             std::abs(y - lastClickY) <= kClickSlack;
    if (doubleClick && onDoubleClick) onDoubleClick(m_index);
    m_clicked = true;
    lastClickTicks = t;
    lastClickX = x;
    lastClickY = y;
    if (filled()) setHand(this, builtin::OpenHand());
    if (m_board) m_board->state.dragging = 0;
    update();
}

QString DoubleClickCanvas::accessibleCellName() const {
    return filled() ? m_board->state.gs[m_index].desc : boardtext::EmptyCell;
}

QString DoubleClickCanvas::accessibleCellDescription() const {
    if (!filled()) return {};
    const GridStep& cell = m_board->state.gs[m_index];
    const bool isGoal = cell.parentid == QLatin1String("0");
    const QVariant goalId = isGoal ? QVariant(cell.id) : sqltext::id(cell.parentid);
    // What the star painted on the cell says.
    const bool priority = BoardQuery::priority(goalId);
    if (isGoal) return priority ? boardtext::PriorityGoalCell : boardtext::GoalCell;
    return (priority ? boardtext::NextActionOfPriority : boardtext::NextActionOf)
        .arg(BoardQuery::description(goalId));
}

// The board rewrites its records and repaints, so a paint is where a cell first meets its new text. A screen
// reader is told once per change of the text, not at every paint, and a refill that leaves a cell's text as
// it was says nothing of that cell.
void DoubleClickCanvas::announceNameChange() {
    QString name = accessibleCellName();
    if (name == m_announcedName) return;
    m_announcedName = std::move(name);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void DoubleClickCanvas::Event_Paint(QPainter& g) {
    announceNameChange();
    if (!filled() || m_board->state.dragging == m_index) {
        cellpaint::paintSlot(g, width(), height());
        return;
    }
    paintFilledCell(g, width(), height());
}

QPixmap DoubleClickCanvas::dragImage() const {
    const int W = width(), H = height();
    QPixmap image(W, H);
    image.fill(Qt::transparent);
    QPainter g(&image);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(kMargin, kMargin, W - 2 * kMargin, H - 2 * kMargin), kCorner, kCorner);
    g.setClipPath(tile); // the margins, the corners and the star beyond the tile never show
    paintFilledCell(g, W, H);
    return image;
}

void DoubleClickCanvas::paintFilledCell(QPainter& g, int W, int H) const {
    if (!m_board) return;
    const GridStep& cell = m_board->state.gs[m_index];
    const bool isGoal = cell.parentid == QLatin1String("0");
    const QVariant goalId = isGoal ? QVariant(cell.id) : sqltext::id(cell.parentid);

    cellpaint::CellLook look;
    look.text = cell.desc;
    look.tile = cellpaint::tileColour(cell.catcolor);
    look.priority = BoardQuery::priority(goalId);
    look.nextAction = !isGoal;
    look.percentage = cell.percentage;
    if (!isGoal) look.goalName = BoardQuery::description(goalId);
    look.lineShrink = m_board->cellLineShrink();
    cellpaint::paintFilled(g, W, H, look);
}
