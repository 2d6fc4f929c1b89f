#include "ui/grid/Board.h"

#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "resources/Resources.h"
#include "store/DatabaseMethods.h"
#include "ui/grid/BoardChoice.h"
#include "ui/grid/CellPainting.h"
#include "ui/grid/GridPayload.h"
#include "ui/lists/ListFills.h"
#include "ui/lists/ListRows.h"
#include "ui/main/winMain.h"

#include <QEvent>
#include <QPainter>

namespace {
const QColor kBoxBackground(0x51, 0x51, 0x51);

// Lays the board out again whenever its pane or frame changes size or place, once the locks that follow from
// that change have been applied (the boxes are locked to the window's bottom and would be moved again).
class BoardPaneWatcher : public QObject {
public:
    explicit BoardPaneWatcher(winMain* w) : QObject(w), m_w(w) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            AnchorLayout::afterPass(this, [w = m_w] { w->sizestepgrids(); });
        return QObject::eventFilter(watched, event);
    }

private:
    winMain* m_w;
};

// A box's picture, stretched to the box less 25 pixels on every side.
void drawBoxPicture(QPainter& g, const QPixmap& picture, int W, int H) {
    if (picture.isNull()) return;
    const double sx = (W - 50) / static_cast<double>(picture.width());
    const double sy = (H - 50) / static_cast<double>(picture.height());
    const int dw = static_cast<int>(picture.width() * sx);
    const int dh = static_cast<int>(picture.height() * sy);
    const int left = static_cast<int>(W / 2.0 - picture.width() * sx / 2.0);
    const int top = static_cast<int>(H / 2.0 - picture.height() * sy / 2.0);
    if (dw > 0 && dh > 0) g.drawPixmap(QRect(left, top, dw, dh), picture);
}

void paintBox(QPainter& g, const QWidget* box, const QPixmap& idle) {
    g.fillRect(QRect(0, 0, box->width(), box->height()), kBoxBackground);
    drawBoxPicture(g, idle, box->width(), box->height());
}
} // namespace

void winMain::wireBoard() {
    rect2->setPalette(listcolor::lightPalette()); // the board's pane and all in it, on any theme
    for (int i = 1; i <= 9; ++i) {
        DoubleClickCanvas* cell = StepCanvas[i];
        cell->onPaint = [cell](QPainter& g) { cell->Event_Paint(g); };
        cell->onDoubleClick = [this](int index) { StepCanvas_DoubleClick(index); };
        cell->onOptionPress = [this](int index) { StepCanvas_OptionPress(index); };
    }
    RattleCanvas->onPaint = [this](QPainter& g) { RattleCanvas_Paint(g); };
    RattleCanvas->onMouseDown = [this](int x, int y) { return RattleCanvas_MouseDown(x, y); };
    RattleCanvas->onMouseUp = [this](int x, int y) { RattleCanvas_MouseUp(x, y); };
    RattleCanvas->onMouseEnter = [this] { RattleCanvas->update(); };
    RattleCanvas->onMouseMove = [this](int, int) { RattleCanvas->update(); };
    RattleCanvas->onMouseExit = [this] { RattleCanvas->update(); };
    BackburnerCanvas->onPaint = [this](QPainter& g) { BackburnerCanvas_Paint(g); };
    BackburnerCanvas->onMouseDown = [this](int x, int y) { return BackburnerCanvas_MouseDown(x, y); };
    BackburnerCanvas->onDragEnter = [this](const QString& p) { return BackburnerCanvas_DragEnter(p); };
    BackburnerCanvas->onDragOver = [this](int x, int y, const QString& p) {
        return BackburnerCanvas_DragOver(x, y, p);
    };
    BackburnerCanvas->onDragExit = [this] { BackburnerCanvas_DragExit(); };
    BackburnerCanvas->onDropObject = [this](const QString& p) { BackburnerCanvas_DropObject(p); };
    DoneCanvas->onPaint = [this](QPainter& g) { DoneCanvas_Paint(g); };
    DoneCanvas->onDragEnter = [this](const QString& p) { return DoneCanvas_DragEnter(p); };
    DoneCanvas->onDragOver = [this](int x, int y, const QString& p) { return DoneCanvas_DragOver(x, y, p); };
    DoneCanvas->onDragExit = [this] { DoneCanvas_DragExit(); };
    DoneCanvas->onDropObject = [this](const QString& p) { DoneCanvas_DropObject(p); };
    RattleCanvas_Open();
    BackburnerCanvas_Open();
    DoneCanvas_Open();

    auto* watcher = new BoardPaneWatcher(this);
    rect2->installEventFilter(watcher);
    GridRectangle->installEventFilter(watcher);
    // A resize of the window moves the boxes by their locks: the board puts them back in its column after
    // that.
    connect(&layout(), &AnchorLayout::laidOut, this, [this] { sizestepgrids(); });
}

namespace DatabaseMethods {

void DBpopulateGrid() {
    winMain& w = winMain::get();
    const boardchoice::Choice choice = boardchoice::newDraw(w.viewInputs());
    w.board.gridstep = choice.cells;
    w.board.gridgoal = choice.gridgoal;
}

void DBreplaceGrid() {
    winMain& w = winMain::get();
    const boardchoice::Choice choice = boardchoice::refill(w.viewInputs());
    w.board.gridstep = choice.cells;
    w.board.gridgoal = choice.gridgoal;
}

void DBpopulateGridStep() {
    winMain& w = winMain::get();
    w.board.gs = boardchoice::cellRecords(w.board.gridstep, w.board.gs);
    w.content()->update();
}

} // namespace DatabaseMethods

void winMain::updateGrid(bool rattle) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    if (onUpdateGrid) onUpdateGrid(rattle);
    DatabaseMethods::DBpopulateGoalsBox();
    if (rattle)
        DatabaseMethods::DBpopulateGrid();
    else
        DatabaseMethods::DBreplaceGrid();
    DatabaseMethods::DBpopulateGridStep();
    updateGoalsbuts();
}

void winMain::remembergrid() {
    timings::begin(QStringLiteral("goal list"));
    DatabaseMethods::DBpopulateGoalsBox();
    timings::begin(QStringLiteral("board cells"));
    const QMpreferences* p = host().prefs.get();
    for (int i = 1; i <= 9; ++i) {
        board.gridstep[i] = p ? p->gsid[i] : 0;
        services::yieldToEventLoop();
    }
    DatabaseMethods::DBpopulateGridStep();
    updateGoalsbuts();
}

void winMain::sizestepgrids() {
    if (board.layingOutBoard) return; // setting the frame's width below reports a resize of its own
    board.layingOutBoard = true;
    AnchorLayout& l = layout();
    const QRect g = l.rect(GridRectangle);
    const int paneWidth = l.rect(rect2).width();
    const int h = (g.height() - 20) / 3;
    const int w = (paneWidth - 20 - (h + 20)) / 3;
    for (int i = 1; i <= 9; ++i) {
        const int r = (i + 2) / 3;
        const int c = i - 3 * (r - 1);
        l.setRect(StepCanvas[i], QRect(g.left() + 10 + (c - 1) * w, g.top() + 10 + (r - 1) * h, w, h));
        services::yieldToEventLoop();
    }
    l.setWidth(GridRectangle, (w + 20) * 3);
    const int boxLeft = g.left() + paneWidth - (h + 20);
    l.setRect(RattleCanvas, QRect(boxLeft, g.top(), h + 20, h + 20));
    l.setRect(BackburnerCanvas, QRect(boxLeft, g.top() + h, h + 20, h + 20));
    l.setRect(DoneCanvas, QRect(boxLeft, g.top() + 2 * h, h + 20, h + 30));
    board.layingOutBoard = false;
}

int winMain::cellLineShrink() const {
    return cellpaint::lineShrink(Height(), WindowSplitter2->position(), WindowSplitter2->height(),
                                 WindowSplitter2->minBeforeArea(), WindowSplitter2->dockAfterSize());
}

// The sound players are not widgets here: the boxes' set-up only says which boxes take dropped cells.
void winMain::RattleCanvas_Open() {
    RattleCanvas->setAcceptsPrivateDrops(false);
}
void winMain::BackburnerCanvas_Open() {
    BackburnerCanvas->setAcceptsPrivateDrops(true);
}
void winMain::DoneCanvas_Open() {
    DoneCanvas->setAcceptsPrivateDrops(true);
}

void winMain::RattleCanvas_Paint(QPainter& g) {
    paintBox(g, RattleCanvas, builtin::rattler_off_RGB());
    if (board.rattlePressed)
        drawBoxPicture(g, builtin::rattler_on_RGB(), RattleCanvas->width(), RattleCanvas->height());
}

bool winMain::RattleCanvas_MouseDown(int, int) {
    setFocus(Qt::OtherFocusReason); // ends an edit in the lists before the board changes
    board.rattlePressed = true;
    RattleCanvas->repaint();
    return true;
}

// Released anywhere: the press on the box is what counts.
void winMain::RattleCanvas_MouseUp(int, int) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    board.rattlePressed = false;
    updateGrid(true);
    RattleCanvas->update();
    if (host().prefs && host().prefs->soundfx) rattlemp.play();
}

void winMain::BackburnerCanvas_Paint(QPainter& g) {
    paintBox(g, BackburnerCanvas, builtin::flame_off_RGB());
    if (board.backburnerDragOver)
        drawBoxPicture(g, builtin::flame_on_RGB(), BackburnerCanvas->width(), BackburnerCanvas->height());
}
bool winMain::BackburnerCanvas_MouseDown(int, int) {
    return false;
}
void winMain::DoneCanvas_Paint(QPainter& g) {
    paintBox(g, DoneCanvas, builtin::tick_off_RGB());
    if (board.doneDragOver)
        drawBoxPicture(g, builtin::tick_on_RGB(), DoneCanvas->width(), DoneCanvas->height());
}

// The "on" look lasts while the drag moves over the box; leaving it or dropping brings back the idle look.
void winMain::showDragOver(Canvas* box, bool& flag, bool on) {
    flag = on;
    box->repaint();
}

// A drag whose text is no board cell's is refused where it enters.
bool winMain::BackburnerCanvas_DragEnter(const QString& payload) {
    return !gridpayload::parse(payload);
}
bool winMain::BackburnerCanvas_DragOver(int, int, const QString&) {
    showDragOver(BackburnerCanvas, board.backburnerDragOver, true);
    return false;
}
void winMain::BackburnerCanvas_DragExit() {
    showDragOver(BackburnerCanvas, board.backburnerDragOver, false);
}
bool winMain::DoneCanvas_DragEnter(const QString& payload) {
    return !gridpayload::parse(payload);
}
bool winMain::DoneCanvas_DragOver(int, int, const QString&) {
    showDragOver(DoneCanvas, board.doneDragOver, true);
    return false;
}
void winMain::DoneCanvas_DragExit() {
    showDragOver(DoneCanvas, board.doneDragOver, false);
}
