// A main screen smaller than the window's usual size: the window opens wholly on it, board included, and may
// be made as small as the screen, no smaller; on a screen with room the usual minimum holds again.
#include "GeometryFixture.h"

namespace {

QRect mainArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where a control of the window is on the screen.
QRect onScreen(const QWidget* control) {
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

TEST_F(SmallScreen, TheWindowOpensWhollyOnItsScreen) {
    const int half = mainArea().width() / 2;
    const struct {
        const char* what;
        QRect stored;
    } cases[] = {
        {"first run", {0, 44, 914, 648}},
        {"lower down", {0, 300, 914, 648}},
        {"further right", {half, 44, 914, 648}},
        {"larger than the screen", {0, 44, 32767, 32767}},
        {"above and left of the screen", {-100, -20, 2000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        winMain& w = openAt(c.stored);
        const QRect area = w.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(w.frameGeometry())) << "menu bar and content within the screen";
        const QSize least = w.content()->minimumSize();
        EXPECT_LE(least.width(), area.width());
        EXPECT_LE(least.height(), area.height() - (w.height() - w.Height()));
        // The board's right column, with the done box at its foot, can be reached.
        for (const QWidget* box :
             {static_cast<QWidget*>(w.RattleCanvas), static_cast<QWidget*>(w.DoneCanvas)})
            EXPECT_TRUE(area.contains(onScreen(box))) << box->objectName().toStdString();
        // A window this small may open with the lists pane docked away; shown, the pane is on the screen.
        if (w.windowGeometry().state.splitter2docked) w.ListShowHide();
        EXPECT_TRUE(area.contains(onScreen(w.GoalsBox)));
        delete &winMain::get();
    }
}

TEST_F(SmallScreen, TheMinimumFollowsTheScreenTheWindowIsOn) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) GTEST_SKIP() << "needs a second screen (small.json)";
    winMain& w = open();
    const int chrome = w.height() - w.Height();
    const QSize small(std::min(914, mainArea().width()), std::min(648, mainArea().height() - chrome));
    ASSERT_LT(small.height(), 648);
    EXPECT_EQ(w.content()->minimumSize(), small);

    // Moved to the large screen the usual minimum holds, and back on the small one it gives way again.
    const QPoint mainAt = w.pos();
    w.move(screens[1]->geometry().topLeft() + QPoint(100, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.content()->minimumSize() == QSize(914, 648); }))
        << w.content()->minimumWidth() << " x " << w.content()->minimumHeight();
    w.move(mainAt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.content()->minimumSize() == small; }))
        << w.content()->minimumWidth() << " x " << w.content()->minimumHeight();
}

} // namespace
