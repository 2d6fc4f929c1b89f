// The geometry built on its own, without a main window: the panes, bars and lists on a plain window, the
// board's layout counted by the test.
#include "menubar/Menu.h"
#include "support/UiDoubles.h"
#include "support/WindowlessControls.h"
#include "ui/geometry/GeometryText.h"
#include "ui/geometry/WindowGeometry.h"

#include <QApplication>
#include <gtest/gtest.h>

// Builds GoalLists and WindowGeometry on windowless controls, both wired to the fixture's host,
// and counts the board layouts the geometry asks for in layouts.
class WindowGeometryAlone : public ::testing::Test {
protected:
    void SetUp() override {
        // The pane starts shown, so the item must read Hide List before the geometry exists; the
        // first ListShowHide is then expected to turn it to Show List.
        if (MenuItem* pane = Menu::instance().find(QStringLiteral("ViewHideList")))
            pane->setText(geometrytext::HideList);
        GoalLists::Links listLinks;
        listLinks.host = [this]() -> WindowHost& { return host; };
        listLinks.viewInputs = [] { return ViewInputs{}; };
        listLinks.updateGrid = [](bool) {};
        listLinks.boardCells = [this]() -> const std::array<GridStep, 10>& { return cells; };
        // The lists come first because WindowGeometry is given a reference to *lists.
        lists = std::make_unique<GoalLists>(controls.lists(), std::move(listLinks));
        geometry = std::make_unique<WindowGeometry>(
            GeometryControls::of(controls, &controls.window, controls.content, controls.layout.get()), *lists,
            WindowGeometry::Links{[this]() -> WindowHost& { return host; }, [this] { ++layouts; }});
        // Shown and processed so the content has its real size before any test reads positions or
        // heights.
        controls.window.show();
        QApplication::processEvents();
    }

    DesktopDoubles desktop;
    WindowlessControls controls;
    WindowHost host;
    std::array<GridStep, 10> cells{};
    std::unique_ptr<GoalLists> lists;
    std::unique_ptr<WindowGeometry> geometry;
    int layouts = 0; // the board's layouts the geometry asked for
};

TEST_F(WindowGeometryAlone, HideAndShowListDockThePaneAwayAndBringItBack) {
    ASSERT_FALSE(geometry->splitter2InStrip());
    // Recorded so that after one hide and one show the bar can be checked to be back within a
    // pixel.
    const int placed = controls.WindowSplitter2->position();
    struct Step {
        bool docked;
        QString caption;
    };
    // Order matters: the first call docks the pane away and hides both list boxes, and the second
    // brings them back.
    for (const Step& s : {Step{true, geometrytext::ShowList}, Step{false, geometrytext::HideList}}) {
        SCOPED_TRACE(s.caption.toStdString());
        // Reset each step so that each call's own layout request is counted.
        layouts = 0;
        geometry->ListShowHide();
        EXPECT_EQ(geometry->splitter2InStrip(), s.docked);
        EXPECT_EQ(controls.rect3->isHidden(), s.docked);
        EXPECT_EQ(controls.rect4->isHidden(), s.docked);
        EXPECT_EQ(Menu::instance().find(QStringLiteral("ViewHideList"))->text(), s.caption);
        EXPECT_GE(layouts, 1); // the board filled its pane again
    }
    EXPECT_NEAR(controls.WindowSplitter2->position(), placed, 1);
}

TEST_F(WindowGeometryAlone, TheWindowsPlaceAndSizeAreItsContentsAndTheBarsFollowAResize) {
    geometry->setTop(200);
    QApplication::processEvents();
    // Top is the content's global y after setTop, not the frame's.
    EXPECT_EQ(geometry->Top(), controls.content->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(geometry->Width(), controls.content->width());
    EXPECT_EQ(geometry->Height(), controls.content->height());

    geometry->CheckDockGoals();
    const double before = geometry->state.splitter2perc;
    // A zero fraction would make the ratio check below pass for any bar position.
    ASSERT_GT(before, 0.0);
    const int height = controls.content->height();
    // Example: with fraction 0.6 and a content height h, the bar should end near 0.6 × (h + 200).
    controls.window.resize(controls.window.width() + 100, controls.window.height() + 200);
    QApplication::processEvents();
    // The resize is applied through events, so the test waits for the content to take its new
    // height.
    ASSERT_TRUE(waitUntil([&] { return controls.content->height() == height + 200; }));
    // The bar keeps its share of the window's height while the user resizes it.
    EXPECT_NEAR(static_cast<double>(controls.WindowSplitter2->position()) / geometry->Height(), before, 0.01);
    EXPECT_TRUE(geometry->state.customresize);
}
