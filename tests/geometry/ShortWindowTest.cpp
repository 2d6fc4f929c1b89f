// A window too short (or too narrow) for the bars' usual least positions above their docking strips: the
// lists pane can still be shown, the board giving up height to it, by start-up, by Show List and by the
// user's drag. ctest runs these on a main screen of 1024 x 530 and on 1280 x 1024 at twice the scale (640 x
// 512).
#include "GeometryFixture.h"

namespace {

// The bars' usual least positions; below the window's far edge, the bar (8), the docking strip (130) and the
// 5 pixels a restored bar keeps clear of it.
constexpr int kUsualLeast2 = 376;
constexpr int kUsualLeast3 = 600;
constexpr int kBelowRestored = 8 + 130 + 5;
constexpr int kShortBelow = kUsualLeast2 + kBelowRestored;

bool tooShort(winMain& w) {
    return w.Height() < kShortBelow;
}

TEST_F(SmallScreen, TheListsPaneOpensAsItWasLeft) {
    const struct {
        const char* what;
        int winsplit2, winsplit2p, winheight;
        bool shown;
    } cases[] = {
        {"first run", 388, 388, 648, true},
        {"shown low in a taller window", 600, 600, 900, true},
        {"docked away at the edge", 640, 388, 648, false},
        {"docked away at the edge of a short window", 472, 388, 480, false},
        // A bar in the strip but above the edge is never where the program leaves one: the height is that of
        // a window the bar was not placed in, which opened at the minimum, and the pane shows.
        {"in the strip above the edge of a short window", 388, 388, 480, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().winsplit2 = c.winsplit2;
        prefs().winsplit2p = c.winsplit2p;
        prefs().winheight = c.winheight;
        winMain& w = open();
        if (!tooShort(w)) GTEST_SKIP() << "needs a window less than " << kShortBelow << " high";
        if (c.shown) {
            expectPaneShown(w);
        } else {
            expectPaneDockedAway(w);
            Menu::instance().choose(Menu::instance().find("ViewHideList"));
            expectPaneShown(w);
        }
        delete &w;
    }
}

// Hidden and shown again by the menu, whatever fraction the pane is to come back at; on a screen with room as
// well, where the usual numbers hold.
TEST_F(SmallScreen, ShowListBringsThePaneBackAtAnyFraction) {
    winMain& w = open();
    Menu& menu = Menu::instance();
    for (double fraction : {0.1, 0.5, 0.7, 0.79, 0.9, 1.0, 2.0}) {
        SCOPED_TRACE(fraction);
        if (caption("ViewHideList") == "Hide List") menu.choose(menu.find("ViewHideList"));
        expectPaneDockedAway(w);
        w.windowGeometry().state.splitter2perc = fraction;
        menu.choose(menu.find("ViewHideList"));
        expectPaneShown(w);
        EXPECT_FALSE(w.windowGeometry().state.splitter2docked);
        EXPECT_GE(bar2(), std::min(kUsualLeast2, w.Height() - kBelowRestored))
            << "the board keeps all the height the pane leaves it";
    }
}

TEST_F(SmallScreen, DraggingTheBarsOpensTheirPanes) {
    prefs().winsplit2 = 640; // the lists pane docked away
    winMain& w = open();
    ASSERT_EQ(caption("ViewHideList"), "Show List");
    Drag lists(w.WindowSplitter2);
    lists.to(0);
    EXPECT_EQ(bar2(), w.WindowSplitter2->minBeforeArea());
    lists.release();
    expectPaneShown(w);
    EXPECT_FALSE(w.windowGeometry().state.splitter2docked);

    // The steps pane docked at the right, then widened by a drag of the bar beside it as far as it goes.
    Drag steps(w.WindowSplitter3);
    steps.to(w.Width());
    EXPECT_EQ(bar3(), w.Width() - 8) << "dragged into its strip: docked at the edge";
    steps.to(0);
    steps.release();
    EXPECT_EQ(bar3(), w.WindowSplitter3->minBeforeArea());
    EXPECT_FALSE(w.windowGeometry().stepsPaneInStrip());
    EXPECT_GE(w.StepsBox->width(), 100);
}

// The usual least positions hold again as soon as the window has room for them, and give way again when it
// has not.
TEST_F(SmallScreen, TheBarsGiveWayOnlyWhileTheWindowIsTooSmall) {
    winMain& w = open();
    const QSize small = w.content()->size();
    if (!tooShort(w)) GTEST_SKIP() << "needs a window less than " << kShortBelow << " high";
    for (const QSize& size : {QSize(914, 648), small}) {
        resizeTo(size);
        Drag lists(w.WindowSplitter2);
        lists.to(0);
        lists.release();
        Drag steps(w.WindowSplitter3);
        steps.to(0);
        steps.release();
        EXPECT_EQ(bar2(), std::min(kUsualLeast2, size.height() - kBelowRestored)) << size.height();
        EXPECT_EQ(bar3(), std::min(kUsualLeast3, size.width() - kBelowRestored)) << size.width();
        EXPECT_FALSE(w.splitter2InStrip());
    }
}

} // namespace
