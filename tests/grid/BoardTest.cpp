// The cell records, the board update and start-up restore, the layout of the cells and boxes, and the rattle.
#include "BoardFixture.h"

#include "prefs/QMpreferences.h"
#include "resources/Resources.h"

#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>

using namespace DatabaseMethods;

namespace {

class CellRecords : public BoardFixture {};

// Checks that DBpopulateGridStep rebuilds each cell record gs[1..9] from the ids in gridstep. A
// goal cell keeps parent "0" and its own category. A step cell takes its goal's id as parent, the
// colour of its goal's category, and the goal's progress.
TEST_F(CellRecords, AreRebuiltFromTheCellIds) {
    const int work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"));
    const int goalId = goal(work, {.name = "Plan the trip", .order = 3});
    const int parent = goal(homeId(), {.name = "Move house", .order = 1});
    step(parent, {.name = "book van", .order = 0, .completed = "2026-01-03 10:00:00"});
    const int next = step(parent, {.name = "pack books", .order = 1});
    step(parent, {.name = "clean", .order = 2});
    const int fresh = goal(homeId(), {.name = "Fresh", .order = 2});
    const int freshStep = step(fresh, {.name = "first", .order = 1});
    step(fresh, {.name = "second", .order = 2});
    winMain& w = win();
    // Index 0 is unused and the cells are 1 to 9. Cell 1 holds a goal, 2 the next step of "Move
    // house", 3 the first step of "Fresh", and 5 an id that no row has.
    w.boardView().state.gridstep = {0, goalId, next, freshStep, 0, 99999, 0, 0, 0, 0};
    // Cell 5 starts with a full old record, so the checks below can tell which fields the refill
    // clears and which it leaves.
    w.boardView().state.gs[5] = GridStep{"old", 7, 50, "3", "&h112233", "4", "1"};

    winMain::get().DBpopulateGridStep();

    const GridStep& g = w.boardView().state.gs[1];
    EXPECT_EQ(g.id, goalId);
    EXPECT_EQ(g.desc, QStringLiteral("Plan the trip"));
    EXPECT_EQ(g.parentid, QStringLiteral("0"));
    EXPECT_EQ(g.catid, QString::number(work));
    EXPECT_EQ(g.order, QStringLiteral("3"));
    EXPECT_EQ(g.catcolor, QStringLiteral("&h7286EC"));
    EXPECT_EQ(w.boardView().state.gs[2].parentid, QString::number(parent));
    // The fixture's Home category colour, reached through the step's goal.
    EXPECT_EQ(w.boardView().state.gs[2].catcolor, QStringLiteral("&h48BE78"));
    EXPECT_NEAR(w.boardView().state.gs[2].percentage, 100.0 / 3.0, 1e-9); // orders 0, 1, 2: one of three done
    // "Fresh" has no completed step, so its next action shows no progress.
    EXPECT_EQ(w.boardView().state.gs[3].percentage, 0.0);
    // A stale id: the cell is empty, the id stays for the next refill to replace, the last place is kept.
    EXPECT_EQ(w.boardView().state.gs[5].id, 0);
    EXPECT_TRUE(w.boardView().state.gs[5].desc.isEmpty());
    EXPECT_TRUE(w.boardView().state.gs[5].catcolor.isEmpty());
    EXPECT_EQ(w.boardView().state.gs[5].percentage, 0.0);
    EXPECT_EQ(w.boardView().state.gs[5].parentid, QStringLiteral("3"));
    EXPECT_EQ(w.boardView().state.gridstep[5], 99999);
    EXPECT_EQ(w.boardView().state.gs[4].id, 0);

    // Deleting the goal's category leaves the goal findable but gives it no colour. The refill
    // neither drops the cell nor raises an alert.
    EXPECT_TRUE(DB()->execute(QStringLiteral("DELETE FROM categories WHERE category_id = ?1"), {work}))
        << DB()->lastError().toStdString();
    winMain::get().DBpopulateGridStep();
    EXPECT_EQ(w.boardView().state.gs[1].id, goalId);
    EXPECT_TRUE(w.boardView().state.gs[1].catcolor.isEmpty());
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

// Checks that after updateGrid, with or without the rattle, every cell record again matches the id
// in its cell.
TEST_F(CellRecords, FollowEveryBoardUpdate) {
    // Twelve goals are more than nine cells, so every draw fills the whole board.
    const std::vector<int> ids = goals(homeId(), 12);
    fillCategoryList();
    winMain& w = win();
    for (bool rattle : {true, false}) {
        w.updateGrid(rattle);
        for (int p = 1; p <= 9; ++p)
            EXPECT_EQ(w.boardView().state.gs[p].id, w.boardView().state.gridstep[p]);
    }
    EXPECT_EQ(viewTotal(), 9); // the refill after a draw changes nothing
}

TEST_F(CellRecords, StartUpBringsBackTheBoardOfTheLastRun) {
    const std::vector<int> ids = goals(homeId(), 5);
    // The hooks are changed below and put back at the end of the test, so later tests get the
    // fixture's own hooks.
    PrefsHooks saved = prefsHooks();
    // Preferences are written to the test's folder, and the saved board ids are read from the cell
    // records as they stand when saveprefs runs.
    prefsHooks().preferencesFolder = [this] { return dir.path(); };
    prefsHooks().mainWindowVisible = [] { return true; };
    prefsHooks().gridStepIds = [] {
        std::array<qint32, 9> cells{};
        for (int k = 1; k <= 9; ++k)
            cells[k - 1] = winMain::get().boardView().state.gs[k].id;
        return cells;
    };
    winMain& w = win();
    // The last run showed three goals, one of them deleted since.
    w.boardView().state.gridstep = {0, 0, ids[3], 0, ids[0], 0, 0, 0, ids[4], 0};
    // Fills the records from these ids so the gridStepIds hook reports this board when it is
    // saved.
    winMain::get().DBpopulateGridStep();
    QMpreferences lastRun;
    lastRun.openprefs();
    ASSERT_TRUE(lastRun.saveprefs());
    // Deleted only after saving, so the saved board still names it.
    EXPECT_TRUE(DB()->execute(QStringLiteral("DELETE FROM steps WHERE step_id = ?1"), {ids[4]}))
        << DB()->lastError().toStdString();
    // Clears the board and opens fresh preferences, so remembergrid must take the board from the
    // saved file alone.
    w.boardView().state.gridstep.fill(0);
    w.boardView().state.gs.fill(GridStep{});
    winMain::host().prefs = std::make_unique<QMpreferences>();
    winMain::host().prefs->openprefs();

    w.remembergrid();

    // Every id returns to its saved place, the deleted one included. Only its record is empty.
    EXPECT_EQ(cells(), (std::vector<int>{0, ids[3], 0, ids[0], 0, 0, 0, ids[4], 0}));
    EXPECT_EQ(w.boardView().state.gs[2].id, ids[3]);
    EXPECT_EQ(w.boardView().state.gs[4].desc, QStringLiteral("G1"));
    EXPECT_EQ(w.boardView().state.gs[8].id, 0); // deleted since: an empty cell
    // Restoring a board counts no views.
    EXPECT_EQ(viewTotal(), 0);
    // Puts the hooks back and drops the preferences so no later test reads them.
    prefsHooks() = saved;
    winMain::host().prefs.reset();
}

// Pane width and frame height go in. The expected cell height and width, frame width, box side and
// box x offset come out.
struct LayoutCase {
    int paneWidth, frameHeight;
    int h, w, frameWidth, box, boxX;
};

// In each row, h = (frame height − 20) / 3, box = h + 20, boxX = pane width − box, w = (boxX − 20)
// / 3 and frame width = 3w + 60. For 666 x 422 this gives h 134, box 154, boxX 512, w 164 and
// frame 552.
class BoardLayout : public BoardFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BoardLayout, PlacesCellsAndBoxes) {
    const LayoutCase& c = GetParam();
    winMain& w = win();
    AnchorLayout& l = w.layout();
    l.setRect(w.rect2, QRect(248, 0, c.paneWidth, c.frameHeight));
    l.setRect(w.GridRectangle, QRect(248, 0, 612, c.frameHeight));

    w.boardView().sizestepgrids();

    const QPoint origin(248, 0);
    for (int i = 1; i <= 9; ++i) {
        // Cells run row by row, three to a row, starting 10 px in from the frame's top-left
        // corner.
        const int r = (i - 1) / 3, col = (i - 1) % 3;
        EXPECT_EQ(l.rect(w.StepCanvas[i]),
                  QRect(origin + QPoint(10 + col * c.w, 10 + r * c.h), QSize(c.w, c.h)))
            << "cell " << i;
    }
    EXPECT_EQ(l.rect(w.GridRectangle).width(), c.frameWidth);
    EXPECT_EQ(l.rect(w.RattleCanvas), QRect(origin + QPoint(c.boxX, 0), QSize(c.box, c.box)));
    EXPECT_EQ(l.rect(w.BackburnerCanvas), QRect(origin + QPoint(c.boxX, c.h), QSize(c.box, c.box)));
    // The done box sits two cell heights down and is 10 px taller than the other two boxes.
    EXPECT_EQ(l.rect(w.DoneCanvas), QRect(origin + QPoint(c.boxX, 2 * c.h), QSize(c.box, c.h + 30)));
}

INSTANTIATE_TEST_SUITE_P(Board, BoardLayout,
                         ::testing::Values(LayoutCase{666, 422, 134, 164, 552, 154, 512},
                                           LayoutCase{666, 425, 135, 163, 549, 155, 511},
                                           LayoutCase{1000, 600, 193, 255, 825, 213, 787}));

class BoardPane : public BoardFixture {};

// Checks that changing the pane while the window is shown lays the board out again, with no
// explicit sizestepgrids call.
TEST_F(BoardPane, AResizedPaneIsLaidOutAgain) {
    winMain& w = win();
    AnchorLayout& l = w.layout();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    l.setRect(w.rect2, QRect(248, 0, 666, 422));
    l.setRect(w.GridRectangle, QRect(248, 0, 612, 422));
    // Cell 9 is column 2, row 2: x = 248 + 10 + 2·164 = 586, y = 10 + 2·134 = 278.
    ASSERT_EQ(l.rect(w.StepCanvas[9]), QRect(248 + 338, 278, 164, 134));

    l.setRect(w.rect2, QRect(248, 0, 1000, 600)); // the frame follows the pane's bottom

    // These are the sizes of the 1000 x 600 layout case: cells 255 x 193 and the boxes at 787.
    EXPECT_EQ(l.rect(w.StepCanvas[9]).size(), QSize(255, 193));
    EXPECT_EQ(l.rect(w.RattleCanvas).left(), 248 + 787);
    w.hide();
}

// --- the boxes ---

QImage paintedBox(const std::function<void(QPainter&)>& paint, QSize size) {
    // A red fill marks any pixel the paint leaves untouched, so a gap in the background is not
    // mistaken for it.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    paint(p);
    return img;
}

// The rectangle around every pixel that differs from the box's background.
QRect pictureArea(const QImage& img) {
    // The area starts empty, so a box painted wholly in background grey gives an empty rectangle.
    QRect area;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(0x51, 0x51, 0x51)) area |= QRect(x, y, 1, 1);
    return area;
}

// The place of the three boxes by the board's rule, from the pane and the frame as they are now: stacked one
// cell height apart at the right edge of the pane, from the frame's top.
void expectBoxesInTheirColumn(winMain& w, const std::string& where) {
    AnchorLayout& l = w.layout();
    // The pane and frame are read as the layout now holds them, so the same checks hold at any
    // window size.
    const QRect pane = l.rect(w.rect2);
    const QRect frame = l.rect(w.GridRectangle);
    const int h = (frame.height() - 20) / 3;
    const int left = frame.left() + pane.width() - (h + 20);
    EXPECT_EQ(l.rect(w.RattleCanvas), QRect(left, frame.top(), h + 20, h + 20)) << where;
    EXPECT_EQ(l.rect(w.BackburnerCanvas), QRect(left, frame.top() + h, h + 20, h + 20)) << where;
    EXPECT_EQ(l.rect(w.DoneCanvas), QRect(left, frame.top() + 2 * h, h + 20, h + 30)) << where;
    // The rattle box's right edge lands on the pane's right edge only when the frame's left edge
    // matches the pane's, as in every layout set here.
    EXPECT_EQ(l.rect(w.RattleCanvas).right(), pane.right()) << where;
    EXPECT_LT(l.rect(w.DoneCanvas).top(), l.rect(w.WindowSplitter2).top()) << where;
    // Later siblings are stacked above earlier ones, so each box must come after the splitter to
    // be drawn over it.
    const QObjectList& stack = w.content()->children();
    for (QWidget* box : {static_cast<QWidget*>(w.BackburnerCanvas), static_cast<QWidget*>(w.DoneCanvas)})
        EXPECT_GT(stack.indexOf(box), stack.indexOf(w.WindowSplitter2)) << where << ": above the splitter";
}

TEST_F(BoardPane, BoxesStayInTheirColumnAfterEveryResize) {
    winMain& w = win();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The difference between window and content, so each resize below aims at a content size.
    const QSize extra = w.size() - w.content()->size();
    const QSize start(winMain::kWidth, winMain::kHeight);
    w.resize(start + extra);
    // Resizing is delivered through events, so the test waits until the content actually has the
    // size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.content()->size() == start; }));
    w.layout().setRect(w.rect2, QRect(248, 0, 666, 422));
    w.layout().setRect(w.GridRectangle, QRect(248, 0, 612, 422));
    expectBoxesInTheirColumn(w, "at start-up");
    const QRect rattle = w.layout().rect(w.RattleCanvas);
    const QRect done = w.layout().rect(w.DoneCanvas);

    // The closing checks expect the last size here to put the boxes back where they started.
    const QSize sizes[] = {{1114, 798}, {1114, 1000}, {1400, 1000}, {950, 700}, {1300, 648}, {914, 648}};
    for (const QSize& size : sizes) {
        w.resize(size + extra);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.content()->size() == size; }));
        expectBoxesInTheirColumn(
            w, QStringLiteral("at %1 x %2").arg(size.width()).arg(size.height()).toStdString());
    }
    EXPECT_EQ(w.layout().rect(w.RattleCanvas), rattle)
        << "back at the start-up size, back at the start-up place";
    EXPECT_EQ(w.layout().rect(w.DoneCanvas), done);
    w.hide();
}

// A drag of `mime` moved over `box` and then `end`ed there: "leave" or "drop". Whether the box took it.
bool dragOver(Canvas* box, QMimeData& mime, const char* end, const std::function<void()>& whileOver) {
    // The drag stays at the box's centre throughout.
    const QPoint at(box->width() / 2, box->height() / 2);
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    // Runs after the move and before the drop or leave, while the box should show its lit look.
    whileOver();
    // Any end other than "drop" sends a leave.
    if (QByteArray(end) == "drop") {
        QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(box, &leave);
    }
    // Only the enter and move answers count. A refused drag fails here even if a drop follows.
    return enter.isAccepted() && move.isAccepted();
}

TEST_F(BoardPane, DoneAndBackBurnerBoxesLightUpWhileABoardCellIsDraggedOverThem) {
    winMain& w = win();
    w.show();
    w.layout().setRect(w.rect2, QRect(248, 0, 666, 422));
    w.layout().setRect(w.GridRectangle, QRect(248, 0, 612, 422));
    w.boardView().sizestepgrids();
    // Each box has its lit flag in the board state and its own paint method.
    struct Box {
        const char* name;
        Canvas* canvas;
        bool* lit;
        std::function<void(QPainter&)> paint;
    } boxes[] = {{"done", w.DoneCanvas, &w.boardView().state.doneDragOver,
                  [&](QPainter& g) { w.boardView().DoneCanvas_Paint(g); }},
                 {"back burner", w.BackburnerCanvas, &w.boardView().state.backburnerDragOver,
                  [&](QPainter& g) { w.boardView().BackburnerCanvas_Paint(g); }}};
    for (Box& box : boxes) {
        SCOPED_TRACE(box.name);
        *box.lit = false;
        const QImage idle = paintedBox(box.paint, box.canvas->size());
        *box.lit = true;
        const QImage on = paintedBox(box.paint, box.canvas->size());
        *box.lit = false;
        ASSERT_NE(on, idle);
        // The grabbed widget is converted to the format paintedBox uses, so the images compare
        // pixel for pixel.
        const auto look = [&] { return box.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        ASSERT_EQ(look(), idle);

        // Canvas::privateData wraps the text as board-cell drag data. The same text as plain text
        // at 435 is refused, so acceptance depends on the format and not on the text.
        const std::unique_ptr<QMimeData> data(Canvas::privateData(QStringLiteral("42<*>0<*>3<*>2")));
        QMimeData& cell = *data;
        // The box must light up and then go back to idle, whether the drag leaves or drops.
        for (const char* end : {"leave", "drop"}) {
            SCOPED_TRACE(end);
            QImage during;
            EXPECT_TRUE(dragOver(box.canvas, cell, end, [&] { during = look(); }));
            EXPECT_EQ(during, on) << "the on look while the cell is over the box";
            EXPECT_EQ(look(), idle) << "the idle look after it";
        }

        QMimeData text; // anything but a board cell is refused and changes nothing
        text.setText("42<*>0<*>3<*>2");
        QImage during;
        EXPECT_FALSE(dragOver(box.canvas, text, "drop", [&] { during = look(); }));
        EXPECT_EQ(during, idle);
        EXPECT_EQ(look(), idle);
    }
    w.hide();
}

TEST_F(BoardPane, BoxesDrawTheirPictureInsideA25PixelBorder) {
    winMain& w = win();
    w.layout().setRect(w.rect2, QRect(248, 0, 666, 422));
    w.layout().setRect(w.GridRectangle, QRect(248, 0, 612, 422));
    w.boardView().sizestepgrids();
    struct Case {
        const char* box;
        std::function<void(QPainter&)> paint;
        QSize size;
    } cases[] = {
        {"rattle", [&](QPainter& g) { w.boardView().RattleCanvas_Paint(g); }, w.RattleCanvas->size()},
        {"back burner", [&](QPainter& g) { w.boardView().BackburnerCanvas_Paint(g); },
         w.BackburnerCanvas->size()},
        {"done", [&](QPainter& g) { w.boardView().DoneCanvas_Paint(g); }, w.DoneCanvas->size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const QImage img = paintedBox(c.paint, c.size);
        // The corner shows the boxes' background grey, which pictureArea treats as empty.
        EXPECT_EQ(img.pixel(0, 0), qRgb(0x51, 0x51, 0x51));
        const QRect area = pictureArea(img);
        EXPECT_FALSE(area.isEmpty());
        // The whole picture must lie 25 px or more inside every edge.
        EXPECT_TRUE(QRect(25, 25, c.size.width() - 50, c.size.height() - 50).contains(area)) << area.x();
    }
}

TEST_F(BoardPane, AClickOnTheRattleDrawsANewBoardWithItsSound) {
    // The desktop doubles record each sound played instead of playing it.
    DesktopDoubles desktop;
    goals(homeId(), 4);
    fillCategoryList();
    winMain& w = win();
    // The click reads soundfx from the preferences, so they must exist.
    winMain::host().prefs = std::make_unique<QMpreferences>();
    w.layout().setRect(w.rect2, QRect(248, 0, 666, 422));
    w.layout().setRect(w.GridRectangle, QRect(248, 0, 612, 422));
    w.boardView().sizestepgrids();
    const QImage idle =
        paintedBox([&](QPainter& g) { w.boardView().RattleCanvas_Paint(g); }, w.RattleCanvas->size());
    for (bool sounds : {true, false}) {
        SCOPED_TRACE(sounds);
        winMain::host().prefs->soundfx = sounds;
        desktop.sounds->played.clear();
        const int before = viewTotal();

        // While the button is held, the box paints a pressed look that differs from idle.
        QTest::mousePress(w.RattleCanvas, Qt::LeftButton, {}, QPoint(70, 70));
        EXPECT_NE(
            paintedBox([&](QPainter& g) { w.boardView().RattleCanvas_Paint(g); }, w.RattleCanvas->size()),
            idle);
        // The draw still happens even though the release falls outside the box.
        QTest::mouseRelease(w.RattleCanvas, Qt::LeftButton, {}, QPoint(400, 5)); // released outside the box

        // Four goals give four views per draw.
        EXPECT_EQ(viewTotal(), before + 4);
        // Four goals fill four of the nine cells, leaving five empty.
        EXPECT_EQ(countOf(cells(), 0), 5);
        EXPECT_EQ(w.boardView().state.gs[1].id, w.boardView().state.gridstep[1]);
        EXPECT_EQ(desktop.sounds->played,
                  sounds ? QStringList{resources::resourcePath(resources::Kind::Sound, 169)} : QStringList{});
        EXPECT_EQ(
            paintedBox([&](QPainter& g) { w.boardView().RattleCanvas_Paint(g); }, w.RattleCanvas->size()),
            idle);
    }
    winMain::host().prefs.reset();
}

} // namespace
