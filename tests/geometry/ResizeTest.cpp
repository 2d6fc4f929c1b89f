// Live resizing on the real window: the bars keep their fractions (a docked bar its edge) at every step, the
// timer ends the resize, and a window that comes to rest at the top of 28 goes down to 44.
#include "GeometryFixture.h"

namespace {

int proportional2(double fraction, int height) {
    return static_cast<int>(height * fraction);
}
int proportional3(double fraction, int width) {
    return static_cast<int>(248 + (width - 248) * fraction);
}

// Steps of 10 pixels out to 1214 x 948 and back, as a drag of the size box delivers them.
std::vector<QSize> dragSteps() {
    std::vector<QSize> sizes;
    for (int k = 1; k <= 30; ++k)
        sizes.emplace_back(914 + 10 * k, 648 + 10 * k);
    for (int k = 29; k >= 0; --k)
        sizes.emplace_back(914 + 10 * k + 5, 648 + 10 * k + 3);
    return sizes;
}

TEST_F(OneScreen, ALiveResizeKeepsBothBarsAtTheirFractions) {
    prefs().winsplit3 = 700; // the steps pane narrow: a creeping bar would show within a few steps
    winMain& w = open();
    const double f2 = 388 / 648.0, f3 = (700 - 248) / 666.0;
    for (const QSize& size : dragSteps()) {
        resizeTo(size);
        const std::string at = std::to_string(size.width()) + " x " + std::to_string(size.height());
        ASSERT_EQ(bar2(), proportional2(f2, size.height())) << at;
        ASSERT_EQ(bar3(), proportional3(f3, size.width())) << at;
        EXPECT_EQ(w.layout().rect(w.rect3).top(), bar2() + 9) << at;
        EXPECT_EQ(w.layout().rect(w.rect4).left(), bar3() + 9) << at;
        EXPECT_EQ(w.layout().rect(w.rect4).right(), size.width() - 1) << at;
    }
    EXPECT_TRUE(w.windowGeometry().state.customresize);
    EXPECT_EQ(w.resizeTimer->mode(), Timer::Mode::Multiple);
}

TEST_F(OneScreen, DockedBarsStayAtTheirEdges) {
    prefs().winsplit2 = 640; // the pane docked away
    prefs().winsplit3 = 906; // and the steps squeezed out of it
    winMain& w = open();
    ASSERT_TRUE(w.windowGeometry().state.splitter2docked);
    ASSERT_TRUE(w.windowGeometry().state.splitter3docked);
    for (const QSize& size : dragSteps()) {
        resizeTo(size);
        ASSERT_EQ(bar2(), size.height() - 8);
        ASSERT_EQ(bar3(), size.width() - 8);
    }
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    EXPECT_FALSE(seen(w.rect3));
}

TEST_F(OneScreen, TheStepsBarDockedAloneStaysAtTheRightEdge) {
    prefs().winsplit3 = 906;
    winMain& w = open();
    for (const QSize& size : {QSize(1000, 700), QSize(1200, 900), QSize(950, 660)}) {
        resizeTo(size);
        EXPECT_EQ(bar3(), size.width() - 8);
        EXPECT_EQ(w.layout().rect(w.rect4).width(), 0);
        EXPECT_EQ(bar2(), proportional2(388 / 648.0, size.height()));
        EXPECT_TRUE(seen(w.rect3));
    }
}

TEST_F(OneScreen, FractionsInForceAreThoseRecordedWhenTheResizeBegan) {
    winMain& w = open();
    w.windowGeometry().state.customresize = true; // a resize under way recorded these
    w.windowGeometry().state.splitter2perc = 0.6;
    w.windowGeometry().state.splitter3perc = 0.5;
    resizeTo(QSize(1000, 700));
    EXPECT_EQ(bar2(), 420);
    EXPECT_EQ(bar3(), 624);

    w.windowGeometry().state.splitter2perc = 0.85; // no clamp while resizing: into the strip
    resizeTo(QSize(1000, 648));
    EXPECT_EQ(bar2(), 550);
}

TEST_F(OneScreen, TheTimerEndsTheResizeWhenTheSizeStandsStill) {
    winMain& w = open();
    resizeTo(QSize(1000, 700));
    ASSERT_TRUE(w.windowGeometry().state.customresize);
    ASSERT_EQ(w.resizeTimer->mode(), Timer::Mode::Multiple);
    w.windowGeometry().resizeTimer_Action();
    EXPECT_EQ(w.windowGeometry().state.lastwinwidth, 1000) << "the first tick records the size";
    resizeTo(QSize(1010, 710));
    w.windowGeometry().resizeTimer_Action();
    EXPECT_TRUE(w.windowGeometry().state.customresize) << "still changing";
    w.windowGeometry().resizeTimer_Action();
    EXPECT_FALSE(w.windowGeometry().state.customresize);
    EXPECT_EQ(w.resizeTimer->mode(), Timer::Mode::Off);
    EXPECT_EQ(w.windowGeometry().state.lastwinwidth, 0);

    // The next resize records the bars again, from where they stand now.
    w.WindowSplitter2->setPosition(500);
    resizeTo(QSize(1010, 810));
    EXPECT_EQ(bar2(), proportional2(500 / 710.0, 810));
}

TEST_F(OneScreen, ATopOf28GoesDownTo44) {
    winMain& w = open();
    for (const int top : {27, 28, 29, 44}) {
        w.windowGeometry().setTop(top);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.Top() == top; })) << top;
        w.windowGeometry().Event_Resized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.Top() == (top == 28 ? 44 : top); })) << top;
    }
}

} // namespace
