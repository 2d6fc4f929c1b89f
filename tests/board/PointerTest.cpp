// The pointer over the board's cells: the hand cursors, the cell's own double-click timing, and the
// double-click action that opens the cell's goal or step for typing in the lists.
#include "BoardWorkFixture.h"

class PointerTest : public BoardWorkFixture {
protected:
    // Compares cursors by their rendered pixmaps, since the hand cursors are pixmap cursors and a
    // plain shape test cannot tell them apart.
    static QImage cursorImage(const QWidget* c) { return c->cursor().pixmap().toImage(); }
    static QImage openHand() { return builtin::OpenHand()->pixmap().toImage(); }
    static QImage closedHand() { return builtin::ClosedHand()->pixmap().toImage(); }
    static bool arrow(const QWidget* c) { return c->cursor().shape() == Qt::ArrowCursor; }
    // The pointer moves over the cell with no button down.
    static void hover(QWidget* c, QPoint at) {
        // Sends a button-less move synchronously with its global position mapped from the cell, so
        // the cell has set its cursor before the caller reads it.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), c->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &move);
    }
};

TEST_F(PointerTest, TheOpenHandShowsOnlyOverTheTileOfAFilledCell) {
    show("A:1", "A");
    place({"A"});
    ASSERT_FALSE(openHand().isNull());
    ASSERT_NE(openHand(), closedHand());
    // The case points sit 10 or 11 pixels in from the cell's edges: 11 is the first inset that
    // counts as the tile, 10 is still the margin.
    const int W = cell(1)->width(), H = cell(1)->height();
    const struct {
        int p;
        QPoint at;
        bool hand;
    } cases[] = {
        {1, {W / 2, H / 2}, true},   {1, {11, 11}, true},        {1, {W - 11, H - 11}, true},
        {1, {10, H / 2}, false},     {1, {W / 2, 10}, false},    {1, {W - 10, H / 2}, false},
        {1, {W / 2, H - 10}, false}, {2, {W / 2, H / 2}, false}, // an empty cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " at " << c.at.x() << "," << c.at.y());
        // Each cell starts with the opposite of the cursor expected, an arrow where a hand should
        // appear and a cross where an arrow should, so only the hover itself can make the check
        // pass.
        cell(c.p)->setCursor(c.hand ? Qt::ArrowCursor : Qt::CrossCursor);
        hover(cell(c.p), c.at);
        if (c.hand)
            EXPECT_EQ(cursorImage(cell(c.p)), openHand());
        else
            EXPECT_TRUE(arrow(cell(c.p)));
    }
    // A Leave event must put the arrow back, even though the last hover left the open hand on cell
    // 1.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cell(1), &leave);
    EXPECT_TRUE(arrow(cell(1))) << "leaving the cell";

    // Pressed in the tile: the closed hand; let go: the open hand.
    QTest::mousePress(cell(1), Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    EXPECT_EQ(cursorImage(cell(1)), closedHand());
    QTest::mouseRelease(cell(1), Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    EXPECT_EQ(cursorImage(cell(1)), openHand());
    // Pressed in the margin: the arrow.
    desktop.ticks->now += 1000;
    QTest::mousePress(cell(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(arrow(cell(1)));
    QTest::mouseRelease(cell(1), Qt::LeftButton, {}, QPoint(5, 5));
}

// Mouse-ups in the cells at given ticks and places; the double-clicks they make. The interval is 500 ms,
// 30 ticks.
TEST_F(PointerTest, DoubleClickTiming) {
    show("A:1 B:2", "A");
    place({"A", "B"});
    struct Up {
        int p;
        qint64 tick;
        QPoint at;
    };
    const QPoint c(40, 40);
    const struct Case {
        const char* what;
        std::vector<Up> ups;
        QList<int> doubleClicks;
    } cases[] = {
        {"the first mouse-up of a cell, even at tick 0", {{1, 0, c}}, {}},
        {"two in the interval", {{1, 100, c}, {1, 130, c}}, {1}},
        {"one tick too late", {{1, 100, c}, {1, 131, c}}, {}},
        {"5 pixels apart on each axis", {{1, 100, c}, {1, 110, c + QPoint(5, -5)}}, {1}},
        {"6 pixels apart in x", {{1, 100, c}, {1, 110, c + QPoint(6, 0)}}, {}},
        {"6 pixels apart in y", {{1, 100, c}, {1, 110, c + QPoint(0, -6)}}, {}},
        {"on two cells", {{1, 100, c}, {2, 105, c}}, {}},
        {"three quick ones make two", {{1, 100, c}, {1, 110, c}, {1, 120, c}}, {1, 1}},
        {"each cell measures its own", {{1, 100, c}, {2, 105, c}, {1, 110, c}, {2, 115, c}}, {1, 2}},
        {"the empty cell raises it too", {{3, 100, c}, {3, 101, c}}, {3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QList<int> raised;
        // Primes every cell with a recording handler and an old, far-off mouse-up, so no cell's
        // last mouse-up can pair with the case's first one.
        for (int p = 1; p <= 3; ++p) {
            cell(p)->onDoubleClick = [&raised](int index) { raised << index; };
            desktop.ticks->now += 100000; // nothing before this case is in the interval
            cell(p)->Event_MouseUp(-1000, -1000);
        }
        const qint64 base = desktop.ticks->now + 100000;
        // Drops anything the priming raised, so only the case's own mouse-ups are counted.
        raised.clear();
        for (const Up& u : k.ups) {
            // Case ticks are offsets from the base, so 100 then 130 is 30 ticks apart (a
            // double-click) and 100 then 131 is 31 (none). The third quick mouse-up pairs with the
            // second, which gives two double-clicks.
            desktop.ticks->now = base + u.tick;
            QTest::mousePress(cell(u.p), Qt::LeftButton, {}, u.at);
            QTest::mouseRelease(cell(u.p), Qt::LeftButton, {}, u.at);
        }
        EXPECT_EQ(raised, k.doubleClicks);
    }
    // Puts back the window's real handler, so later use of these cells opens items in the lists
    // again.
    for (int p = 1; p <= 3; ++p)
        cell(p)->onDoubleClick = [win = w](int index) { win->boardView().StepCanvas_DoubleClick(index); };
    // A fresh cell: the first mouse-up has nothing to be a double-click with.
    DoubleClickCanvas fresh(4);
    int raisedFresh = 0;
    fresh.onDoubleClick = [&](int) { ++raisedFresh; };
    desktop.ticks->now = 0;
    fresh.Event_MouseUp(0, 0);
    EXPECT_EQ(raisedFresh, 0);
}

TEST_F(PointerTest, ADoubleClickOnAStepCellShowsTheDockedPaneAndOpensTheStepForRenaming) {
    show("A:1 B:2 G:3{g0:0 g1:1 g2:2}", "A");
    place({"g1", "B"});
    // Docks the pane away first, so the double-click has to bring it back.
    w->ListShowHide();
    ASSERT_TRUE(w->splitter2InStrip()) << "the pane is docked away";
    // The 5000-tick jump keeps the first click unpaired, and the second click, 10 ticks later,
    // lands inside the interval.
    desktop.ticks->now += 5000;
    QTest::mouseClick(cell(1), Qt::LeftButton, {}, tileCentre(1));
    desktop.ticks->now += 10;
    QTest::mouseClick(cell(1), Qt::LeftButton, {}, tileCentre(1));
    EXPECT_FALSE(w->splitter2InStrip()) << "the pane is shown";
    EXPECT_EQ(Menu::instance().find(QStringLiteral("ViewHideList"))->text(), listtext::HideList);
    EXPECT_EQ(selectedGoal(), "G");
    EXPECT_EQ(stepList(), "g0:0 g1:1 g2:2");
    EXPECT_EQ(selectedStep(), "g1");
    ASSERT_NE(editor(), nullptr) << "the step's name is open";
    EXPECT_EQ(editor()->text(), "g1");
    EXPECT_EQ(buttons(), "0100") << "edit mode: only \"+\" stays";
    editor()->clear();
    typeAndReturn("pack the bags");
    EXPECT_EQ(storedSteps(), "g0:0 pack the bags:1 g2:2");
    // The rename must reach the board's own copy of the cell, not just the store.
    EXPECT_EQ(w->boardView().state.gs[1].desc, "pack the bags") << "the board shows the new name";
}

TEST_F(PointerTest, ADoubleClickOnAGoalCellOpensTheGoalsName) {
    show("A:1 B:2 C:3", "A");
    place({"C"});
    desktop.ticks->now += 5000;
    // The clicks are 2 pixels apart in the margin, within the 5-pixel reach, so a double-click
    // opens the goal even though the margin never shows the hand.
    QTest::mouseClick(cell(1), Qt::LeftButton, {}, QPoint(4, 4)); // the margin counts too
    desktop.ticks->now += 10;
    QTest::mouseClick(cell(1), Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(selectedGoal(), "C");
    ASSERT_TRUE(w->GoalsBox->isEditing());
    EXPECT_EQ(w->GoalsBox->activeEditor()->text(), "C");
}

TEST_F(PointerTest, NothingOpensForAnEmptyCellOrAnItemTheListsDoNotHold) {
    show("A:1 G:2{g1:1}", "A");
    place({"A", "g1"});
    w->ListShowHide();
    ASSERT_TRUE(w->splitter2InStrip());
    // Calls the double-click handler directly on cell 5, which holds nothing.
    w->boardView().StepCanvas_DoubleClick(5);
    EXPECT_TRUE(w->splitter2InStrip()) << "an empty cell leaves the pane docked";
    // Shows the pane again, so the second check is about the search filter and not the docked
    // pane.
    w->ListShowHide();
    // The search word hides G from the goal list.
    w->goalLists().state.searchword = QStringLiteral("A");
    winMain::get().DBpopulateGoalsBox();
    w->boardView().StepCanvas_DoubleClick(2);
    EXPECT_FALSE(w->StepsBox->isEditing());
    EXPECT_FALSE(w->GoalsBox->isEditing());
    // Clears the search word so later tests see every goal.
    w->goalLists().state.searchword.clear();
}

// Option held at a press in the tile: the item is found in the lists, and its edit ends at once.
TEST_F(PointerTest, AnOptionPressBringsTheStepIntoTheListsWithoutEditing) {
    show("A:1 G:2{g1:1 g2:2}", "A");
    place({"g1"});
    // Alt is set both in the faked keyboard state and in the event's modifiers.
    desktop.keyboard->held = Qt::AltModifier;
    QTest::mousePress(cell(1), Qt::LeftButton, Qt::AltModifier, tileCentre(1));
    EXPECT_EQ(selectedGoal(), "G");
    EXPECT_EQ(stepList(), "g1:1 g2:2") << "its steps listed";
    EXPECT_EQ(editor(), nullptr) << "the edit just opened has ended";
    QTest::mouseRelease(cell(1), Qt::LeftButton, Qt::AltModifier, tileCentre(1));
    desktop.keyboard->held = Qt::NoModifier;
    // The stored steps are unchanged, so ending the edit renamed nothing.
    EXPECT_EQ(storedSteps(), "g1:1 g2:2");
    // In the margin it only takes the focus.
    selectGoal("A");
    desktop.keyboard->held = Qt::AltModifier;
    // The 1000-tick gap keeps this press from pairing with the earlier click.
    desktop.ticks->now += 1000;
    QTest::mousePress(cell(1), Qt::LeftButton, Qt::AltModifier, QPoint(3, 3));
    QTest::mouseRelease(cell(1), Qt::LeftButton, Qt::AltModifier, QPoint(3, 3));
    EXPECT_EQ(selectedGoal(), "A");
}
