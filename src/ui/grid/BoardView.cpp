#include "ui/grid/BoardView.h"

#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "resources/Resources.h"
#include "store/DatabaseMethods.h"
#include "ui/grid/BoardChoice.h"
#include "ui/grid/BoardText.h"
#include "ui/grid/CellPainting.h"
#include "ui/grid/GridPayload.h"
#include "ui/lists/GoalLists.h"
#include "ui/shared/ListRows.h"

#include <QEvent>
#include <QPainter>

namespace {
const QColor kBoxBackground(0x51, 0x51, 0x51);

// Lays the board out again whenever its pane or frame changes size or place, once the locks that follow from
// that change have been applied (the boxes are locked to the window's bottom and would be moved again).
class BoardPaneWatcher : public QObject {
public:
    explicit BoardPaneWatcher(BoardView* board) : QObject(board), m_board(board) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            AnchorLayout::afterPass(this, [board = m_board] { board->sizestepgrids(); });
        return QObject::eventFilter(watched, event);
    }

private:
    BoardView* m_board;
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

BoardView::BoardView(const BoardControls& controls, GoalLists& lists, Links links, QObject* parent)
    : QObject(parent), BoardControls(controls), m_lists(lists), m_links(std::move(links)) {
    wire();
    wireStore();
}

namespace {
// The board the store tells of its actions: the one made or wired last.
BoardView*& storeBoard() {
    static BoardView* board = nullptr;
    return board;
}
} // namespace

// When the board goes, the one before it is told of actions again.
BoardView::~BoardView() {
    if (storeBoard() != this) return;
    storeHooks().actionBegins = std::move(m_previousBegins);
    storeHooks().actionRolledBack = std::move(m_previousRolledBack);
    storeBoard() = m_previousBoard;
}

void BoardView::wireStore() {
    if (storeBoard() != this) {
        m_previousBegins = storeHooks().actionBegins;
        m_previousRolledBack = storeHooks().actionRolledBack;
        m_previousBoard = storeBoard();
        storeBoard() = this;
    }
    storeHooks().actionBegins = [this] {
        m_beforeAction = {state.gridstep, state.gridgoal, state.backburner_id};
    };
    storeHooks().actionRolledBack = [this] { showStoreAfterRollback(); };
}

// The cells the action chose stand on rows it may have written and the rollback undid: a cell could name a
// goal whose adding was undone (whose id the next new goal may take), or show as a plain goal one that has
// its steps back. The board as it was before the action stood on the store as it is again; its cells are
// checked all the same, since no view is counted here (no write may follow a failure) to fill a cell
// otherwise.
void BoardView::showStoreAfterRollback() {
    DatabaseMethods::StoreAction action; // part of the failed action: silent, and reads only
    m_lists.DBpopulateCatsList();
    state.gridstep = m_beforeAction.gridstep;
    state.gridgoal = m_beforeAction.gridgoal;
    state.backburner_id = m_beforeAction.backburner_id;
    state.gridstep = boardchoice::showable(m_links.viewInputs());
    m_lists.DBpopulateGoalsBox();
    DBpopulateGridStep();
    m_lists.updateGoalsbuts();
}

bool BoardView::soundsOn() const {
    const QMpreferences* p = host().prefs.get();
    return p && p->soundfx;
}

void BoardView::wire() {
    pane->setPalette(listcolor::lightPalette()); // the board's pane and all in it, on any theme
    for (int i = 1; i <= 9; ++i) {
        DoubleClickCanvas* cell = StepCanvas[i];
        cell->setBoard(this);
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
    pane->installEventFilter(watcher);
    GridRectangle->installEventFilter(watcher);
    // A resize of the window moves the boxes by their locks: the board puts them back in its column after
    // that.
    connect(layout, &AnchorLayout::laidOut, this, [this] { sizestepgrids(); });
}

void BoardView::DBpopulateGrid() {
    const boardchoice::Choice choice = boardchoice::newDraw(m_links.viewInputs());
    state.gridstep = choice.cells;
    state.gridgoal = choice.gridgoal;
}

void BoardView::DBreplaceGrid() {
    const boardchoice::Choice choice = boardchoice::refill(m_links.viewInputs());
    state.gridstep = choice.cells;
    state.gridgoal = choice.gridgoal;
}

void BoardView::DBpopulateGridStep() {
    state.gs = boardchoice::cellRecords(state.gridstep, state.gs);
    content->update();
}

void BoardView::updateGrid(bool rattle) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    if (onUpdateGrid) onUpdateGrid(rattle);
    m_lists.DBpopulateGoalsBox();
    if (rattle)
        DBpopulateGrid();
    else
        DBreplaceGrid();
    DBpopulateGridStep();
    m_lists.updateGoalsbuts();
}

void BoardView::remembergrid() {
    timings::begin(QStringLiteral("goal list"));
    m_lists.DBpopulateFirstGoals(); // the rows read ahead; the rest right after the first paint
    timings::begin(QStringLiteral("board cells"));
    const QMpreferences* p = host().prefs.get();
    for (int i = 1; i <= 9; ++i) {
        state.gridstep[i] = p ? p->gsid[i] : 0;
        services::yieldToEventLoop();
    }
    DBpopulateGridStep();
    m_lists.updateGoalsbuts();
}

void BoardView::sizestepgrids() {
    if (state.layingOutBoard) return; // setting the frame's width below reports a resize of its own
    state.layingOutBoard = true;
    AnchorLayout& l = *layout;
    const QRect g = l.rect(GridRectangle);
    const int paneWidth = l.rect(pane).width();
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
    state.layingOutBoard = false;
}

int BoardView::cellLineShrink() const {
    return cellpaint::lineShrink(content->height(), WindowSplitter2->position(), WindowSplitter2->height(),
                                 WindowSplitter2->minBeforeArea(), WindowSplitter2->dockAfterSize());
}

// The sound players are not widgets here: the boxes' set-up says which boxes take dropped cells, and names
// the pictures for a screen reader.
void BoardView::RattleCanvas_Open() {
    RattleCanvas->setAcceptsPrivateDrops(false);
    RattleCanvas->setAccessibleName(boardtext::RattleBox);
}
void BoardView::BackburnerCanvas_Open() {
    BackburnerCanvas->setAcceptsPrivateDrops(true);
    BackburnerCanvas->setAccessibleName(boardtext::BackburnerBox);
}
void BoardView::DoneCanvas_Open() {
    DoneCanvas->setAcceptsPrivateDrops(true);
    DoneCanvas->setAccessibleName(boardtext::DoneBox);
}

void BoardView::RattleCanvas_Paint(QPainter& g) {
    paintBox(g, RattleCanvas, builtin::rattler_off_RGB());
    if (state.rattlePressed)
        drawBoxPicture(g, builtin::rattler_on_RGB(), RattleCanvas->width(), RattleCanvas->height());
}

bool BoardView::RattleCanvas_MouseDown(int, int) {
    content->window()->setFocus(Qt::OtherFocusReason); // ends an edit in the lists before the board changes
    state.rattlePressed = true;
    RattleCanvas->repaint();
    return true;
}

// Released anywhere: the press on the box is what counts.
void BoardView::RattleCanvas_MouseUp(int, int) {
    timings::action("rattle");
    DatabaseMethods::StoreAction action; // one transaction, one alert
    state.rattlePressed = false;
    updateGrid(true);
    RattleCanvas->update();
    if (host().prefs && host().prefs->soundfx) m_links.rattle->play();
}

void BoardView::BackburnerCanvas_Paint(QPainter& g) {
    paintBox(g, BackburnerCanvas, builtin::flame_off_RGB());
    if (state.backburnerDragOver)
        drawBoxPicture(g, builtin::flame_on_RGB(), BackburnerCanvas->width(), BackburnerCanvas->height());
}
bool BoardView::BackburnerCanvas_MouseDown(int, int) {
    return false;
}
void BoardView::DoneCanvas_Paint(QPainter& g) {
    paintBox(g, DoneCanvas, builtin::tick_off_RGB());
    if (state.doneDragOver)
        drawBoxPicture(g, builtin::tick_on_RGB(), DoneCanvas->width(), DoneCanvas->height());
}

// The "on" look lasts while the drag moves over the box; leaving it or dropping brings back the idle look.
void BoardView::showDragOver(Canvas* box, bool& flag, bool on) {
    flag = on;
    box->repaint();
}

// A drag whose text is no board cell's is refused where it enters.
bool BoardView::BackburnerCanvas_DragEnter(const QString& payload) {
    return !gridpayload::parse(payload);
}
bool BoardView::BackburnerCanvas_DragOver(int, int, const QString&) {
    showDragOver(BackburnerCanvas, state.backburnerDragOver, true);
    return false;
}
void BoardView::BackburnerCanvas_DragExit() {
    showDragOver(BackburnerCanvas, state.backburnerDragOver, false);
}
bool BoardView::DoneCanvas_DragEnter(const QString& payload) {
    return !gridpayload::parse(payload);
}
bool BoardView::DoneCanvas_DragOver(int, int, const QString&) {
    showDragOver(DoneCanvas, state.doneDragOver, true);
    return false;
}
void BoardView::DoneCanvas_DragExit() {
    showDragOver(DoneCanvas, state.doneDragOver, false);
}
