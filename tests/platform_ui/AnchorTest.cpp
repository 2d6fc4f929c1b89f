// Locks re-applied when the window's content changes size, also for controls inside panes; stacking and
// names.
#include "platform/ui/AnchorLayout.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct LockCase {
    const char* name;
    QWidget* (*parentOf)(QWidget* content, QWidget* pane);
    QRect start; // in content coordinates
    Locks locks;
    QRect afterGrowing; // content grown by 100 x 60
};

QWidget* inContent(QWidget*, QWidget*) {
    return nullptr;
}
QWidget* inPane(QWidget*, QWidget* pane) {
    return pane;
}

} // namespace

TEST(AnchorLayout, LocksFollowContentAndPaneResizes) {
    QWidget content;
    content.resize(914, 648);
    AnchorLayout layout(&content);
    // The goals pane: locked left, top and bottom, so it grows in height only.
    auto* pane = layout.add(new QWidget, QStringLiteral("rect3"), nullptr, QRect(248, 434, 260, 214),
                            Lock::Left | Lock::Top | Lock::Bottom);
    const LockCase cases[] = {
        {"ltr", inContent, QRect(248, 0, 666, 422), Lock::Left | Lock::Top | Lock::Right,
         QRect(248, 0, 766, 422)},
        {"ltb", inContent, QRect(0, 0, 248, 648), Lock::Left | Lock::Top | Lock::Bottom,
         QRect(0, 0, 248, 708)},
        {"ltrb", inContent, QRect(520, 434, 394, 214), Lock::Left | Lock::Top | Lock::Right | Lock::Bottom,
         QRect(520, 434, 494, 274)},
        {"b", inContent, QRect(729, 673, 90, 90), Lock::Bottom, QRect(729, 733, 90, 90)},
        {"rb", inContent, QRect(330, -131, 124, 20), Lock::Right | Lock::Bottom, QRect(430, -71, 124, 20)},
        {"none", inContent, QRect(64, 749, 50, 50), Locks(), QRect(64, 749, 50, 50)},
        // Inside the pane, positions are still given in content coordinates; the locks refer to the pane,
        // which only grows in height.
        {"pane ltrb", inPane, QRect(256, 467, 244, 174), Lock::Left | Lock::Top | Lock::Right | Lock::Bottom,
         QRect(256, 467, 244, 234)},
        {"pane r", inPane, QRect(475, 438, 25, 25), Lock::Right, QRect(475, 438, 25, 25)},
        {"pane l", inPane, QRect(256, 443, 189, 20), Lock::Left, QRect(256, 443, 189, 20)},
    };
    std::vector<QWidget*> made;
    for (const LockCase& c : cases) {
        QWidget* w = layout.add(new QWidget, QString::fromLatin1(c.name), c.parentOf(&content, pane), c.start,
                                c.locks);
        EXPECT_EQ(layout.rect(w), c.start) << c.name;
        made.push_back(w);
    }
    content.show();
    content.resize(1014, 708);
    QApplication::processEvents();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(layout.rect(made[i]), cases[i].afterGrowing) << cases[i].name;

    // The pane made wider in code (as a splitter does) carries its right-locked button along at once.
    auto* button = content.findChild<QWidget*>(QStringLiteral("pane r"));
    layout.setWidth(pane, 360);
    EXPECT_EQ(layout.rect(button), QRect(575, 438, 25, 25));
    // Back to the creation size: everything returns where it started.
    layout.setWidth(pane, 260);
    content.resize(914, 648);
    QApplication::processEvents();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(layout.rect(made[i]), cases[i].start) << cases[i].name;
}

TEST(AnchorLayout, HiddenContentAndSqueezedControlsKeepTheirPlaces) {
    QWidget content; // never shown: no resize events arrive, the helper applies the locks itself
    content.resize(400, 300);
    AnchorLayout layout(&content);
    auto* stretch = layout.add(new QWidget, QStringLiteral("stretch"), nullptr, QRect(10, 10, 100, 50),
                               Lock::Left | Lock::Top | Lock::Right);
    content.resize(250, 300);
    layout.applyAll();
    EXPECT_EQ(stretch->width(), 0); // squeezed to nothing ...
    content.resize(400, 300);
    layout.applyAll();
    EXPECT_EQ(layout.rect(stretch),
              QRect(10, 10, 100, 50)); // ... and back to its own size, not wider or narrower
}

TEST(AnchorLayout, CreationOrderIsStackingOrderAndNamesFindControls) {
    QWidget content;
    content.resize(300, 200);
    AnchorLayout layout(&content);
    auto* below = layout.add(new QWidget, QStringLiteral("rect2"), nullptr, QRect(0, 0, 300, 200), Locks());
    auto* above =
        layout.add(new QWidget, QStringLiteral("StepCanvas1"), nullptr, QRect(50, 50, 50, 50), Locks());
    content.show();
    EXPECT_EQ(content.childAt(60, 60), above);
    EXPECT_EQ(content.childAt(10, 10), below);
    EXPECT_EQ(content.findChild<QWidget*>(QStringLiteral("StepCanvas1")), above);
}

// A control that the window places by a rule of its own (the board's boxes) is placed after the locks have
// been applied, so the locks do not move it again: on laidOut() after a resize of the content, and through
// afterPass() when a pane's resize is seen in the middle of the pass.
TEST(AnchorLayout, PlacementByRuleComesAfterTheLocks) {
    QWidget content;
    content.resize(914, 648);
    AnchorLayout layout(&content);
    auto* pane = layout.add(new QWidget, QStringLiteral("rect2"), nullptr, QRect(248, 0, 666, 422),
                            Lock::Left | Lock::Top | Lock::Right);
    // Locked to the bottom, as the board's boxes are; the rule puts it at the pane's top right corner.
    auto* box = layout.add(new QWidget, QStringLiteral("RattleCanvas"), nullptr, QRect(627, 673, 90, 90),
                           Lock::Bottom);
    const auto rule = [&] {
        const QRect p = layout.rect(pane);
        return QRect(p.right() - 89, p.top(), 90, 90);
    };
    int placements = 0;
    const auto place = [&] {
        ++placements;
        layout.setRect(box, rule());
    };
    struct Watcher : QObject {
        std::function<void()> onResize;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) AnchorLayout::afterPass(this, onResize);
            return false;
        }
    } watcher;
    watcher.onResize = place;
    pane->installEventFilter(&watcher);
    QObject::connect(&layout, &AnchorLayout::laidOut, place);
    content.show();
    place();

    for (const QSize size : {QSize(1114, 798), QSize(1114, 1000), QSize(914, 700), QSize(914, 648)}) {
        placements = 0;
        content.resize(size);
        EXPECT_EQ(layout.rect(box), rule()) << size.width() << " x " << size.height();
        EXPECT_GE(placements, 1);
    }

    // Outside a pass the work runs at once; asked twice for one owner during a pass, it runs once.
    placements = 0;
    AnchorLayout::afterPass(&watcher, place);
    EXPECT_EQ(placements, 1);
    placements = 0;
    layout.setRect(pane, QRect(248, 0, 700, 422));
    EXPECT_EQ(placements, 1) << "the pane's resize, seen inside the pass, placed the box once after it";
    EXPECT_EQ(layout.rect(box), rule());
}
