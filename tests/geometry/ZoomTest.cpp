// Zoom, restore and minimize on the real window, by the Window menu's commands and by the window system (as
// the title bar's buttons and the taskbar do): the captions and enabling of Window > Zoom, the bars placed
// from the fractions recorded before the change, and the controls of a docked pane visible again afterwards.
#include "GeometryFixture.h"

namespace {

// The content of a zoomed window: the screen's available area less the frame and the menu bar.
bool filling(const winMain& w) {
    const QRect available = w.screen()->availableGeometry();
    return w.isMaximized() && w.Width() >= available.width() - 8 && w.Height() >= available.height() - 60;
}

TEST_F(OneScreen, ZoomThenZoomAgainComesBackToTheSameBounds) {
    winMain& w = openAt(QRect(100, 120, 914, 648));
    const QRect before = bounds();
    ASSERT_EQ(before, QRect(100, 120, 914, 648));
    const MenuItem* zoom = Menu::instance().find("WindowZoom");

    EXPECT_TRUE(w.WindowZoom_Action());
    EXPECT_EQ(zoom->text(), "Restore");
    ASSERT_TRUE(QTest::qWaitFor([&] { return filling(w); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowGeometry().state.normalresize; }));
    const int zoomedHeight = w.Height(), zoomedWidth = w.Width();
    EXPECT_EQ(bar2(), static_cast<int>(zoomedHeight * (388 / 648.0)));
    EXPECT_EQ(bar3(), static_cast<int>(248 + (zoomedWidth - 248) * ((639 - 248) / 666.0)));
    EXPECT_FALSE(w.windowGeometry().state.customresize) << "a zoom is no live resize";
    const double f2 = bar2() / double(zoomedHeight), f3 = (bar3() - 248) / double(zoomedWidth - 248);

    EXPECT_TRUE(w.WindowZoom_Action());
    EXPECT_EQ(zoom->text(), "Zoom");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bounds() == before; })) << "back at its bounds";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowGeometry().state.normalresize; }));
    // At the fractions of the zoomed places; each way may lose a pixel to truncation.
    EXPECT_EQ(bar2(), static_cast<int>(648 * f2));
    EXPECT_EQ(bar3(), static_cast<int>(248 + 666 * f3));
    EXPECT_NEAR(bar2(), 388, 1);
    EXPECT_NEAR(bar3(), 639, 1);
    EXPECT_TRUE(zoom->enabled());
}

// Bars placed close to the edges of the zoomed window come back outside their strips.
TEST_F(OneScreen, ARestoreClampsBothBarsOutsideTheirStrips) {
    winMain& w = open();
    w.WindowZoom_Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filling(w) && !w.windowGeometry().state.normalresize; }));
    w.WindowSplitter3->setPosition(w.Width() - 140); // ends 2 pixels outside the strip
    w.WindowSplitter2->setPosition(w.Height() - 140);
    w.windowGeometry().WindowSplitter2_MouseUp();
    ASSERT_FALSE(w.windowGeometry().state.splitter2docked);
    ASSERT_FALSE(w.windowGeometry().state.splitter3docked);

    w.WindowZoom_Action();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bounds().size() == QSize(914, 648) && !w.windowGeometry().state.normalresize; }));
    EXPECT_EQ(bar2(), 505);
    EXPECT_EQ(bar3(), 771);
    EXPECT_EQ(caption("ViewHideList"), "Hide List");
}

// The title bar's zoom button: here the window system reports the new size before the new state, the order
// that the zoom event does not expect. The bars and the docked pane's controls end as after the command.
TEST_F(OneScreen, TheWindowSystemsZoomAndRestoreEndAsTheCommandsDo) {
    prefs().winsplit2 = 640;
    prefs().winsplit3 = 906;
    winMain& w = open();
    w.windowHandle()->setWindowStates(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return filling(w) && !w.windowGeometry().state.normalresize; }));
    EXPECT_EQ(caption("WindowZoom"), "Restore");
    EXPECT_EQ(bar2(), w.Height() - 8);
    EXPECT_EQ(bar3(), w.Width() - 8);
    EXPECT_TRUE(goalControlsOn());
    EXPECT_TRUE(stepControlsOn());

    w.windowHandle()->setWindowStates(Qt::WindowNoState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMaximized() && w.Width() == 914; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowGeometry().state.normalresize; }));
    EXPECT_EQ(caption("WindowZoom"), "Zoom");
    EXPECT_EQ(bar2(), 640);
    EXPECT_TRUE(goalControlsOn());
    w.ListShowHide();
    EXPECT_EQ(bar2(), 388);
    EXPECT_TRUE(goalControlsSeen());
}

TEST_F(OneScreen, AZoomWithThePaneDockedShowsItsControlsAgain) {
    prefs().winsplit2 = 640;
    prefs().winsplit3 = 906;
    winMain& w = open();
    w.WindowZoom_Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filling(w) && !w.windowGeometry().state.normalresize; }));
    EXPECT_EQ(bar2(), w.Height() - 8);
    EXPECT_EQ(bar3(), w.Width() - 8);
    EXPECT_TRUE(goalControlsOn());
    EXPECT_TRUE(stepControlsOn());
    EXPECT_EQ(caption("ViewHideList"), "Show List");
    w.ListShowHide();
    EXPECT_TRUE(goalControlsSeen()) << "the pane comes back whole";
}

TEST_F(OneScreen, AfterAZoomOrRestoreTheBarsAreClampedOutsideTheStrip) {
    winMain& w = open();
    for (const auto& [fraction, position] : {std::pair{0.8, 505}, std::pair{0.6, 388}}) {
        w.windowGeometry().state.normalresize =
            true; // recorded by a zoom or restore that leaves the window 648 high
        w.windowGeometry().state.splitter2docked = false;
        w.windowGeometry().state.splitter2perc = fraction;
        w.windowGeometry().Event_Resized();
        EXPECT_EQ(bar2(), position) << fraction;
        EXPECT_FALSE(w.windowGeometry().state.normalresize);
    }
}

// Minimized with the pane and the steps docked, brought back by the window system at the same size: no resize
// follows, and the controls that the restore hid come back all the same.
TEST_F(OneScreen, MinimizeAndRestoreLeaveThePanesControlsVisible) {
    prefs().winsplit2 = 640;
    prefs().winsplit3 = 906;
    winMain& w = open();
    MenuItem* zoom = Menu::instance().find("WindowZoom");

    EXPECT_TRUE(w.WindowMinimize_Action());
    ASSERT_TRUE(w.isMinimized());
    EXPECT_FALSE(zoom->autoEnable());
    EXPECT_FALSE(zoom->enabled()) << "no zoom from the taskbar";
    Menu::instance().runEnablingPass();
    EXPECT_FALSE(zoom->enabled()) << "nor after an enabling pass";

    w.windowHandle()->setWindowStates(Qt::WindowNoState); // restored from the taskbar
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMinimized(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowGeometry().state.normalresize; }));
    EXPECT_TRUE(goalControlsOn());
    EXPECT_TRUE(stepControlsOn());
    EXPECT_TRUE(zoom->autoEnable());
    EXPECT_TRUE(zoom->enabled());
    EXPECT_EQ(zoom->text(), "Zoom");
    EXPECT_EQ(bounds().size(), QSize(914, 648));

    w.ListShowHide();
    EXPECT_TRUE(goalControlsSeen());
    EXPECT_EQ(bar3(), 906);
}

TEST_F(OneScreen, MinimizedWhileZoomedComesBackZoomedReadingRestore) {
    winMain& w = open();
    w.WindowZoom_Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filling(w) && !w.windowGeometry().state.normalresize; }));
    const QRect zoomed = bounds();
    w.windowHandle()->setWindowStates(Qt::WindowMinimized | Qt::WindowMaximized); // the minimize button
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMinimized(); }));
    EXPECT_FALSE(Menu::instance().find("WindowZoom")->enabled());
    w.windowHandle()->setWindowStates(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMinimized(); }));
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(caption("WindowZoom"), "Restore");
    EXPECT_TRUE(Menu::instance().find("WindowZoom")->enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowGeometry().state.normalresize; }));
    EXPECT_EQ(bounds(), zoomed);

    w.WindowZoom_Action(); // "Restore"
    EXPECT_EQ(caption("WindowZoom"), "Zoom");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bounds().size() == QSize(914, 648); }));
}

} // namespace
