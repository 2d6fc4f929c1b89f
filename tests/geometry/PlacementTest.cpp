// Start-up placement from the preferences on one and on two screens, and the geometry that closing the window
// writes back.
#include "GeometryFixture.h"

#include <QFile>

namespace {

// The window's own height less its Height() accessor; expectPlaced takes this difference as the
// menu bar's height.
int menuBar() {
    const winMain& w = winMain::get();
    return w.height() - w.Height();
}

TEST_F(OneScreen, FirstRunOpensAtTheDefaults) {
    winMain& w = open();
    EXPECT_EQ(bounds(), QRect(0, 44, 914, 648));
    EXPECT_EQ(bar2(), 388);
    EXPECT_EQ(bar3(), 639);
    EXPECT_EQ(caption("ViewHideList"), "Hide List");
    EXPECT_FALSE(w.windowGeometry().state.splitter2docked);
    EXPECT_FALSE(w.viewdone->isChecked());
    EXPECT_EQ(caption("ViewHideCompleted"), "Show Completed");
    EXPECT_TRUE(goalControlsSeen());
    EXPECT_TRUE(stepControlsSeen());
    EXPECT_FALSE(seen(w.SearchField));
    EXPECT_FALSE(w.butSearch->isEnabled());
    // The search field is laid out above the window's top edge, which agrees with it not being
    // seen.
    EXPECT_EQ(w.layout().rect(w.SearchField).top(), -56);
    const QRect cats = w.layout().rect(w.CatsList);
    // The second search field takes the categories column's left and width, with a top of 20 and a
    // height of 20.
    EXPECT_EQ(w.layout().rect(w.MacOSXSearchField1.widget()), QRect(cats.left(), 20, cats.width(), 20));
    EXPECT_TRUE(seen(w.MacOSXSearchField1.widget()));
}

struct StoredBounds {
    const char* what;
    QRect stored;
    QRect placed; // a width or height of 0: the screen's available size less the menu bar
};

// Fills in a placed width or height of 0 from the stored left. A left of 1280 or more lies on the
// second of two screens and takes that screen's available size; any other left takes the 1280 x
// 1024 first screen. For example, "clamped to the second screen" stores a left of 1400, so its
// height becomes the second screen's available height less the menu bar.
void expectPlaced(const StoredBounds& c) {
    QRect want = c.placed;
    const QRect available = QGuiApplication::screens().last()->availableGeometry();
    if (want.width() == 0) want.setWidth(c.stored.left() >= 1280 ? available.width() : 1280);
    if (want.height() == 0) want.setHeight((c.stored.left() >= 1280 ? available.height() : 1024) - menuBar());
    EXPECT_EQ(GeometryFixture::bounds(), want) << c.what;
}

// One screen of 1280 x 1024.
TEST_F(OneScreen, PlacedFromTheStoredBounds) {
    const StoredBounds cases[] = {
        {"as stored", {300, 200, 1000, 700}, {300, 200, 1000, 700}},
        {"left at the right margin", {1270, 200, 914, 648}, {0, 200, 914, 648}},
        {"left just inside", {1269, 200, 914, 648}, {1269, 200, 914, 648}},
        {"top at the bottom margin", {10, 969, 914, 648}, {10, 44, 914, 648}},
        {"top just inside", {10, 968, 914, 648}, {10, 968, 914, 648}},
        {"on no screen", {-3000, -2000, 914, 648}, {0, 44, 914, 648}},
        {"larger than the screen", {0, 44, 32767, 32767}, {0, 44, 1280, 980}},               // ends at 1024
        {"larger than the screen, lower down", {0, 300, 32767, 32767}, {0, 300, 1280, 724}}, // ends at 1024
        {"smaller than the window can be", {20, 60, 400, 300}, {20, 60, 914, 648}},
    };
    // Each case opens a window at its stored bounds and then deletes it through its singleton
    // reference, so no case opens on the window left by the one before.
    for (const StoredBounds& c : cases) {
        openAt(c.stored);
        expectPlaced(c);
        delete &winMain::get();
    }
}

// The main screen of 1280 x 1024 and a second of 1920 x 1080 on its right.
TEST_F(TwoScreens, PlacedFromTheStoredBounds) {
    const StoredBounds cases[] = {
        {"on the second screen", {2000, 100, 1000, 700}, {2000, 100, 1000, 700}},
        {"no margin rule with two screens", {1270, 969, 914, 648}, {1270, 969, 914, 648}},
        {"clamped to the second screen", {1400, 0, 32767, 32767}, {1400, 0, 1800, 0}}, // ends at 3200
        {"beyond both", {6000, 100, 914, 648}, {0, 44, 914, 648}},
    };
    for (const StoredBounds& c : cases) {
        openAt(c.stored);
        expectPlaced(c);
        delete &winMain::get();
    }
}

TEST_F(TwoScreens, ZoomFillsTheScreenTheWindowIsOn) {
    prefs().winleft = 2000;
    winMain& w = open();
    w.WindowZoom_Action();
    // Maximizing may finish only later, so the test waits. It passes only once the width exceeds
    // the first screen's 1280, which shows the window filled the second screen it stood on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized() && w.Width() > 1280; }));
    EXPECT_GE(w.Left(), 1280);
}

TEST_F(OneScreen, APaneClosedDockedOpensDockedAndComesBackAtItsFraction) {
    prefs().winsplit2 = 640;
    prefs().winsplit2p = 518; // 0.8 of 648 when it closed: brought back outside the strip
    winMain& w = open();
    EXPECT_EQ(bar2(), 640);
    EXPECT_TRUE(w.windowGeometry().state.splitter2docked);
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    EXPECT_FALSE(seen(w.rect3));
    // The fraction is winsplit2p over the 648 height, not the docked position of 640.
    EXPECT_DOUBLE_EQ(w.windowGeometry().state.splitter2perc, 518 / 648.0);
    w.ListShowHide();
    // 0.8 of 648 is 518.4, which would put the bar in the docking strip. The bar therefore comes
    // back at 505, the value the restore clamp gives in the rules tests.
    EXPECT_EQ(bar2(), 505);
    EXPECT_TRUE(goalControlsSeen());
}

TEST_F(OneScreen, ShowCompletedComesBackOn) {
    prefs().viewdone = true;
    winMain& w = open();
    EXPECT_TRUE(w.viewdone->isChecked());
    EXPECT_EQ(caption("ViewHideCompleted"), "Hide Completed");
}

TEST_F(OneScreen, StoredBarsFarOutsideTheWindowAreDocked) {
    prefs().winsplit2 = 2000000000;
    prefs().winsplit3 = -2000000000;
    winMain& w = open();
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    EXPECT_EQ(bar3(), 601);
    w.ListShowHide();
    // With no stored fraction given, the list comes back at 388, the first-run position.
    EXPECT_EQ(bar2(), 388);
}

// Reads a new preferences object from the file, so the test sees what closing wrote rather than
// the copy held in memory.
QMpreferences reread() {
    QMpreferences p;
    p.openprefs();
    return p;
}

// Closing writes the geometry the window had: its bounds, the bars, and the fraction that brings the pane
// back.
TEST_F(OneScreen, ClosingWritesTheGeometryTheWindowHad) {
    winMain& w = openAt(QRect(40, 90, 914, 648));
    resizeTo(QSize(1100, 800));
    // The first tick records the size and the second, with the size unchanged, ends the resize.
    // The resize tests check this same sequence.
    w.windowGeometry().resizeTimer_Action();
    w.windowGeometry().resizeTimer_Action();
    w.WindowSplitter3->setPosition(700);
    w.WindowSplitter2->setPosition(420);
    // Releasing the bar records its fraction of the 800 height. Closing writes winsplit2p from
    // that fraction.
    w.windowGeometry().WindowSplitter2_MouseUp();
    const QRect had = bounds();

    w.close();
    const QMpreferences p = reread();
    EXPECT_EQ(QRect(p.winleft, p.wintop, p.winwidth, p.winheight), had);
    EXPECT_EQ(had, QRect(40, 90, 1100, 800));
    EXPECT_EQ(p.winsplit2, 420);
    EXPECT_EQ(p.winsplit3, 700);
    EXPECT_EQ(p.winsplit2p, 420); // the integer part of 800 x 420/800
}

TEST_F(OneScreen, ClosingWithThePaneDockedWritesWhereItComesBack) {
    winMain& w = open();
    w.WindowSplitter3->setPosition(700);
    w.ListShowHide();
    ASSERT_EQ(bar2(), 640);
    w.WindowSplitter3->setPosition(800); // moved while hidden: the fraction holds
    w.close();
    QMpreferences p = reread();
    EXPECT_EQ(p.winsplit2, 640);
    EXPECT_EQ(p.winsplit3, 700);
    // The position the bar had before it docked: 388 of the 648 height.
    EXPECT_EQ(p.winsplit2p, 388);

    // The next start opens docked and shows the pane where it was.
    delete &winMain::get();
    *host.prefs = p;
    // The new window starts from the preferences that closing wrote, copied into the host.
    winMain& again = open();
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    again.ListShowHide();
    EXPECT_EQ(bar2(), 388);
    EXPECT_EQ(bar3(), 700);
}

TEST_F(OneScreen, ClosingWhileZoomedWritesTheZoomedBounds) {
    winMain& w = open();
    w.WindowZoom_Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized() && w.Width() > 914; }));
    // Waits for the zoom's resize to finish, so the bounds read next are the zoomed ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowGeometry().state.normalresize; }));
    const QRect zoomed = bounds();
    w.close();
    QMpreferences p = reread();
    EXPECT_EQ(QRect(p.winleft, p.wintop, p.winwidth, p.winheight), zoomed);

    delete &winMain::get();
    *host.prefs = p;
    winMain& again = open();
    EXPECT_EQ(bounds(), zoomed);
    EXPECT_FALSE(again.isMaximized()) << "at the zoomed bounds, in the normal state";
}

TEST_F(OneScreen, AStartThatFailedWritesNothingAtClose) {
    winMain& w = open();
    host.memquit = true;
    w.close();
    // With memquit set, closing writes no preferences file, so none exists in the test's
    // directory.
    EXPECT_FALSE(QFile::exists(prefsDir.path() + "/Quillmarch Preferences"));
}

} // namespace
