// The two bars and the lists pane on the real window: where a bar ends, whether the pane counts as docked,
// the View menu's caption and the controls shown; hiding and showing the pane; the user's drag of the bar.
#include "GeometryFixture.h"

namespace {

struct BarCase {
    int asked;      // the position set in code
    bool dockAfter; // the bar's docking on while it is set (as while the user drags it)
    int position;   // where the bar ends
    bool docked;    // it ends in its docking strip
};

std::ostream& operator<<(std::ostream& os, const BarCase& c) {
    return os << c.asked << (c.dockAfter ? " docking" : "") << " -> " << c.position;
}

// The first-run window of 914 x 648: the board above 388, the goals left of 639. The docking strip of the
// horizontal bar begins where the bar would end below 648 - 130 = 518, MinBeforeArea is 376.
class HorizontalBar : public OneScreen, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HorizontalBar, ItsPositionGivesTheListsPanesState) {
    const BarCase& c = GetParam();
    winMain& w = open();
    w.WindowSplitter2->setDockAfter(c.dockAfter);
    w.WindowSplitter2->setPosition(c.asked);
    w.WindowSplitter2->setDockAfter(true);

    EXPECT_EQ(bar2(), c.position);
    EXPECT_EQ(w.windowGeometry().state.Splitter2Position, c.position);
    EXPECT_EQ(caption("ViewHideList"), c.docked ? "Show List" : "Hide List");
    for (QWidget* pane : {static_cast<QWidget*>(w.rect3), static_cast<QWidget*>(w.rect4),
                          static_cast<QWidget*>(w.WindowSplitter3)})
        EXPECT_EQ(seen(pane), !c.docked) << pane->objectName().toStdString();
    EXPECT_EQ(goalControlsSeen(), !c.docked);
    EXPECT_EQ(stepControlsSeen(), !c.docked);
    EXPECT_FALSE(w.windowGeometry().state.splitter2docked) << "recorded when the bar is let go";

    w.windowGeometry().WindowSplitter2_MouseUp();
    EXPECT_EQ(w.windowGeometry().state.splitter2docked, c.docked);
    // A docked bar keeps the fraction of its last undocked place.
    EXPECT_DOUBLE_EQ(w.windowGeometry().state.splitter2perc, (c.docked ? 388 : c.position) / 648.0);
    if (!c.docked) {
        const QRect goals = w.layout().rect(w.rect3);
        const QRect bar = w.layout().rect(w.WindowSplitter3);
        EXPECT_EQ(goals.top(), c.position + 9);
        EXPECT_EQ(goals.bottom(), 647);
        EXPECT_EQ(bar.top(), goals.top());
        EXPECT_EQ(bar.height(), goals.height());
        EXPECT_EQ(w.layout().rect(w.rect2).bottom(), c.position - 4) << "the board pane ends above the bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Geometry, HorizontalBar,
                         ::testing::Values(BarCase{300, false, 377,
                                                   false}, // below MinBeforeArea: one past it
                                           BarCase{376, false, 376, false}, BarCase{377, false, 377, false},
                                           BarCase{510, false, 510, false}, // ends at 518
                                           BarCase{511, false, 511, true},  // ends at 519
                                           BarCase{511, true, 640, true},   // snaps to the edge
                                           BarCase{640, false, 640, true}));

// The vertical bar in the 914 wide window: its strip begins where the bar would end beyond 914 - 130 = 784;
// MinBeforeArea is 600. Its moves hide nothing: the steps pane is squeezed.
class VerticalBar : public OneScreen, public ::testing::WithParamInterface<BarCase> {};

TEST_P(VerticalBar, ItsPositionGivesTheStepsPanesWidth) {
    const BarCase& c = GetParam();
    winMain& w = open();
    w.WindowSplitter3->setDockAfter(c.dockAfter);
    w.WindowSplitter3->setPosition(c.asked);
    w.WindowSplitter3->setDockAfter(true);

    EXPECT_EQ(bar3(), c.position);
    EXPECT_EQ(w.windowGeometry().state.Splitter3Position, c.position);
    EXPECT_DOUBLE_EQ(w.windowGeometry().state.splitter3perc, (c.position - 248) / 666.0)
        << "taken at every move";
    EXPECT_EQ(w.layout().rect(w.rect4).width(), std::max(0, 914 - (c.position + 9)));
    EXPECT_EQ(w.layout().rect(w.rect3).right(), c.position - 4);
    EXPECT_TRUE(stepControlsOn());
    EXPECT_EQ(caption("ViewHideList"), "Hide List");
    w.windowGeometry().CheckDockGoals();
    EXPECT_EQ(w.windowGeometry().state.splitter3docked, c.docked);
}

INSTANTIATE_TEST_SUITE_P(Geometry, VerticalBar,
                         ::testing::Values(BarCase{500, false, 601, false}, BarCase{600, false, 600, false},
                                           BarCase{776, false, 776, false}, BarCase{777, false, 777, true},
                                           BarCase{777, true, 906, true}));

TEST_F(OneScreen, TheVerticalBarsFractionIsKeptWhileThePaneIsDockedAway) {
    winMain& w = open();
    w.ListShowHide();
    const double kept = w.windowGeometry().state.splitter3perc;
    w.WindowSplitter3->setPosition(700);
    EXPECT_DOUBLE_EQ(w.windowGeometry().state.splitter3perc, kept);
}

TEST_F(OneScreen, DraggingTheBarDocksThePaneAndLettingGoRecordsIt) {
    winMain& w = open();
    Drag drag(w.WindowSplitter2);
    drag.to(200);
    EXPECT_EQ(bar2(), 376) << "a drag stops at MinBeforeArea";
    drag.to(450);
    EXPECT_EQ(bar2(), 450);
    drag.to(515);
    EXPECT_EQ(bar2(), 640) << "into the strip: snapped to the edge";
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    EXPECT_FALSE(seen(w.rect3));
    EXPECT_FALSE(w.windowGeometry().state.splitter2docked) << "until the bar is let go";
    drag.release();
    EXPECT_TRUE(w.windowGeometry().state.splitter2docked);
    EXPECT_DOUBLE_EQ(w.windowGeometry().state.splitter2perc, 388 / 648.0)
        << "the fraction of the last release outside";

    w.ListShowHide();
    EXPECT_EQ(bar2(), 388);
    EXPECT_EQ(caption("ViewHideList"), "Hide List");
    EXPECT_TRUE(goalControlsSeen());
}

struct RoundTrip {
    int height;
    double fraction; // the fraction the pane comes back at
    int position;
};

std::ostream& operator<<(std::ostream& os, const RoundTrip& c) {
    return os << c.fraction << " of " << c.height;
}

class HideShowList : public OneScreen, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(HideShowList, ThePaneGoesAndComesBackShown) {
    const RoundTrip& c = GetParam();
    winMain& w = open();
    if (c.height != 648) {
        resizeTo(QSize(914, c.height));
        w.windowGeometry().resizeTimer_Action(); // the size stood still for two ticks: the resize is over
        w.windowGeometry().resizeTimer_Action();
        ASSERT_FALSE(w.windowGeometry().state.customresize);
    }

    w.ListShowHide();
    EXPECT_EQ(bar2(), c.height - 8);
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    EXPECT_TRUE(w.windowGeometry().state.splitter2docked);
    EXPECT_FALSE(seen(w.rect3));
    EXPECT_TRUE(goalControlsOn()) << "hidden with their pane, not on their own";
    EXPECT_TRUE(stepControlsOn());
    EXPECT_FALSE(w.butGoalAdd->Enabled()) << "the goal buttons follow the caption";

    w.windowGeometry().state.splitter2perc = c.fraction;
    w.ListShowHide();
    EXPECT_EQ(bar2(), c.position);
    EXPECT_EQ(caption("ViewHideList"), "Hide List");
    EXPECT_FALSE(w.windowGeometry().state.splitter2docked);
    EXPECT_FALSE(w.splitter2InStrip()) << "the pane that is shown again is not docked";
    EXPECT_TRUE(goalControlsSeen());
    EXPECT_TRUE(stepControlsSeen());
}

INSTANTIATE_TEST_SUITE_P(Geometry, HideShowList,
                         ::testing::Values(RoundTrip{648, 0.6, 388}, RoundTrip{648, 0.7, 453},
                                           RoundTrip{648, 0.79, 505}, // 511.92 would stay docked
                                           RoundTrip{648, 0.8, 505}, RoundTrip{648, 0.95, 505},
                                           RoundTrip{900, 0.6, 540}, RoundTrip{900, 0.79, 711},
                                           RoundTrip{900, 0.85, 757})); // 765 would end in the strip

// The steps bar is placed again at every hiding and showing: where it was, or at the edge while docked.
TEST_F(OneScreen, TheStepsBarComesBackWithThePane) {
    for (const auto& [before, after] : {std::pair{700, 700}, std::pair{800, 906}}) {
        winMain& w = open();
        w.WindowSplitter3->setPosition(before); // 800 lies in the strip: docked at the edge
        w.ListShowHide();
        EXPECT_EQ(bar3(), after) << before;
        w.WindowSplitter3->setPosition(650);
        w.ListShowHide();
        EXPECT_EQ(bar3(), 650) << "where it stands when the pane comes back";
        delete &w;
    }
}

TEST_F(OneScreen, TheGoalListScrollsToItsTopWhenThePaneIsFirstShown) {
    prefs().winsplit2 = 640; // closed with the pane docked away
    winMain& w = open();
    ASSERT_EQ(caption("ViewHideList"), "Show List");
    EXPECT_TRUE(w.windowGeometry().state.firstundock);
    for (int r = 0; r < 200; ++r)
        w.GoalsBox->addRow(QStringLiteral("%1").arg(r + 1));
    w.GoalsBox->setScrollPosition(120);

    w.ListShowHide();
    EXPECT_EQ(w.GoalsBox->scrollPosition(), 0);
    EXPECT_FALSE(w.windowGeometry().state.firstundock);
    w.GoalsBox->setScrollPosition(50);
    w.ListShowHide();
    w.ListShowHide();
    EXPECT_EQ(w.GoalsBox->scrollPosition(), 50) << "later showings keep the place";
}

TEST_F(OneScreen, AWindowOpenedWithThePaneShownHasShownItOnce) {
    winMain& w = open();
    EXPECT_FALSE(w.windowGeometry().state.firstundock);
}

// The commands as the menu bar runs them.
TEST_F(OneScreen, MenuItemsRunTheirCommands) {
    winMain& w = open();
    Menu& menu = Menu::instance();
    EXPECT_FALSE(menu.choose(menu.find("ViewHideList"))) << "reported not handled, as every list command";
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    EXPECT_EQ(bar2(), 640);
    menu.choose(menu.find("ViewHideList"));
    EXPECT_EQ(bar2(), 388);

    EXPECT_TRUE(menu.choose(menu.find("WindowZoom")));
    EXPECT_TRUE(w.isMaximized());
    EXPECT_TRUE(menu.choose(menu.find("WindowMinimize")));
    EXPECT_TRUE(w.isMinimized());
}

} // namespace
