// The splitter bar: moves made in code raise the moved event every time, attached controls follow, docking.
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/WindowSplitter.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The board and the lists pane of a 914 x 648 window, with the bar between them.
struct Panes {
    QWidget content;
    AnchorLayout layout{&content};
    QWidget* board;
    QWidget* goals;
    QWidget* goalsList;
    WindowSplitter* bar;
    std::vector<int> moves; // the bar's position at each moved event
    int mouseUps = 0;

    Panes() {
        content.resize(914, 648);
        board = layout.add(new QWidget, QStringLiteral("rect2"), nullptr, QRect(248, 0, 666, 422),
                           Lock::Left | Lock::Top | Lock::Right);
        goals = layout.add(new QWidget, QStringLiteral("rect3"), nullptr, QRect(248, 434, 260, 214),
                           Lock::Left | Lock::Top | Lock::Bottom);
        goalsList = layout.add(new QWidget, QStringLiteral("GoalsBox"), goals, QRect(256, 467, 244, 174),
                               Lock::Left | Lock::Top | Lock::Right | Lock::Bottom);
        bar = layout.add(new WindowSplitter, QStringLiteral("WindowSplitter2"), nullptr,
                         QRect(248, 425, 666, 8), Lock::Left | Lock::Top | Lock::Right);
        bar->setMinBeforeArea(376);
        bar->setDockAfter(true);
        bar->setDockAfterSize(130);
        bar->addControl(board, true);
        bar->addControl(goals, false);
        bar->onSplitterMoved = [this] { moves.push_back(bar->position()); };
        bar->onMouseUp = [this] { ++mouseUps; };
    }
};

} // namespace

TEST(WindowSplitter, PositionSetInCodeMovesAttachedControlsAndRaisesMoved) {
    Panes p;
    p.bar->setPosition(500);
    EXPECT_EQ(p.moves, std::vector<int>{500});
    EXPECT_EQ(p.layout.rect(p.board), QRect(248, 0, 666, 497));      // the 3 px gap above the bar stays
    EXPECT_EQ(p.layout.rect(p.goals), QRect(248, 509, 260, 139));    // so does the 1 px gap below it
    EXPECT_EQ(p.layout.rect(p.goalsList), QRect(256, 542, 244, 99)); // the list inside follows its pane
    // Writing the same position again is still a move that the window hears of.
    p.bar->setPosition(500);
    EXPECT_EQ(p.moves, (std::vector<int>{500, 500}));
}

TEST(WindowSplitter, MovedHandlerMayCorrectThePosition) {
    Panes p;
    p.bar->onSplitterMoved = [&p] {
        p.moves.push_back(p.bar->position());
        if (p.bar->position() < p.bar->minBeforeArea()) p.bar->setPosition(p.bar->minBeforeArea() + 1);
    };
    p.bar->setPosition(300);
    EXPECT_EQ(p.moves, (std::vector<int>{300, 377}));
    EXPECT_EQ(p.bar->position(), 377);
}

TEST(WindowSplitter, DocksIntoTheStripOnlyWhileDockAfterIsOn) {
    struct Case {
        bool dockAfter;
        int asked;
        int expected;
        bool inStrip;
    };
    const Case cases[] = {
        {true, 510, 510, false}, // 648 - 130 = 518 is not below 510 + 8
        {true, 511, 640, true},  // in the strip: snaps to the far edge
        {false, 511, 511, true}, // the window places it itself
        {false, 640, 640, true},
    };
    for (const Case& c : cases) {
        Panes p;
        p.bar->setDockAfter(c.dockAfter);
        p.bar->setPosition(c.asked);
        EXPECT_EQ(p.bar->position(), c.expected) << c.asked;
        EXPECT_EQ(p.bar->inDockingStrip(), c.inStrip) << c.asked;
        EXPECT_EQ(p.moves.size(), 1u);
    }
}

TEST(WindowSplitter, DockedPaneComesBackToItsOwnSize) {
    Panes p;
    p.bar->setPosition(640); // the pane below is squeezed past nothing
    EXPECT_EQ(p.goals->height(), 0);
    p.bar->setPosition(425);
    EXPECT_EQ(p.layout.rect(p.goals), QRect(248, 434, 260, 214));
    EXPECT_EQ(p.layout.rect(p.goalsList), QRect(256, 467, 244, 174));
}

TEST(WindowSplitter, UserDragFollowsTheMouseAndDocks) {
    Panes p;
    p.content.show();
    QWidget* bar = p.bar;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(100, 4));
    QTest::mouseMove(bar, QPoint(100, 4 - 100)); // bar top to 325: held at the least position, 376
    EXPECT_EQ(p.bar->position(), 376);
    QTest::mouseMove(bar, bar->mapFromParent(QPoint(348, 515 + 4))); // into the strip
    EXPECT_EQ(p.bar->position(), 640);
    EXPECT_EQ(p.mouseUps, 0);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromParent(QPoint(348, 519)));
    EXPECT_EQ(p.mouseUps, 1);
    EXPECT_EQ(p.moves, (std::vector<int>{376, 640}));
}

TEST(WindowSplitter, AVerticalBarSqueezedFlatStaysVertical) {
    QWidget content;
    content.resize(914, 648);
    AnchorLayout layout{&content};
    auto* bar = layout.add(new WindowSplitter, QStringLiteral("WindowSplitter3"), nullptr,
                           QRect(700, 434, 8, 214), Lock::Left | Lock::Top | Lock::Bottom);
    EXPECT_EQ(bar->position(), 700);
    content.resize(914, 400); // the bar's height follows its lock down to nothing
    layout.applyAll();
    EXPECT_EQ(bar->height(), 0);
    EXPECT_FALSE(bar->isHorizontal());
    EXPECT_EQ(bar->position(), 700);
    bar->setPosition(720);
    EXPECT_EQ(bar->x(), 720);
}
