// The main window's controls: name, place, parent, locks and visibility at the creation size and after a
// resize.
#include "support/Doubles.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
constexpr Locks L = Lock::Left, T = Lock::Top, R = Lock::Right, B = Lock::Bottom;
struct Control {
    QString name;
    QString parent; // "" for the window's content
    QRect rect;     // content coordinates at 914 x 648
    Locks locks;
    bool visible = true;
};

// The board layout places these itself as soon as the board pane has its size; their creation places are
// checked only through their names, parents and locks here.
bool placedByTheBoard(const QString& name) {
    return name == "GridRectangle" || name.endsWith("Canvas") || name.startsWith("StepCanvas");
}

const std::vector<Control>& controls() {
    static const std::vector<Control> c = {
        {"rect2", "", {248, 0, 666, 422}, L | T | R},
        {"GridRectangle", "rect2", {248, 0, 612, 422}, L | T | B},
        {"rect1", "", {0, 0, 248, 648}, L | T | B},
        {"HeaderRectangle", "rect1", {12, 63, 224, 568}, L | T | R | B},
        {"butEdit", "HeaderRectangle", {24, 593, 198, 25}, L | R | B},
        {"CatsList", "HeaderRectangle", {24, 77, 198, 492}, L | T | R | B},
        {"rect4", "", {520, 434, 394, 214}, L | T | R | B},
        {"StepsBox", "rect4", {528, 467, 378, 174}, L | T | R | B},
        {"butStepAdd", "rect4", {852, 438, 25, 25}, R},
        {"butStepDelete", "rect4", {881, 438, 25, 25}, R},
        {"StepsTitle", "rect4", {528, 443, 189, 20}, L},
        {"WindowSplitter2", "", {248, 425, 666, 8}, L | T | R},
        {"BackburnerCanvas", "", {729, 673, 90, 90}, B},
        {"DoneCanvas", "", {831, 673, 90, 90}, B},
        {"WindowSplitter3", "", {511, 434, 8, 214}, L | T | B},
        {"rect3", "", {248, 434, 260, 214}, L | T | B},
        {"GoalsBox", "rect3", {256, 467, 244, 174}, L | T | R | B},
        {"butGoalDelete", "rect3", {475, 438, 25, 25}, R},
        {"butGoalAdd", "rect3", {446, 438, 25, 25}, R},
        {"GoalsTitle", "rect3", {256, 443, 189, 20}, L},
        {"butviewdone", "rect3", {327, 438, 115, 25}, R},
        {"RattleCanvas", "", {627, 673, 90, 90}, B},
        {"viewdone", "", {330, -131, 124, 20}, R | B, false},
        {"SearchField", "", {25, -56, 157, 22}, L | T},
        {"butSearch", "", {191, -56, 29, 25}, L | T},
        {"StepCanvas1", "", {64, 749, 50, 50}, {}},
        {"StepCanvas9", "", {64 + 62 * 8, 749, 50, 50}, {}},
        {"MacOSXSearchField1", "", {10, 10, 100, 20}, {}},
    };
    return c;
}

// How a control's rectangle follows its parent's change of size, by its locks.
QRect follow(const QRect& r, Locks locks, int dw, int dh) {
    QRect out = r;
    if (locks.testFlag(Lock::Right) && locks.testFlag(Lock::Left))
        out.setWidth(r.width() + dw);
    else if (locks.testFlag(Lock::Right))
        out.translate(dw, 0);
    if (locks.testFlag(Lock::Bottom) && locks.testFlag(Lock::Top))
        out.setHeight(r.height() + dh);
    else if (locks.testFlag(Lock::Bottom))
        out.translate(0, dh);
    return out;
}

// Where the two bars stand; the panes attached to them follow them, everything else its locks.
struct Bars {
    int top2 = 425;  // WindowSplitter2's top
    int left3 = 511; // WindowSplitter3's left
};

const Control& control(const QString& name) {
    for (const Control& c : controls())
        if (c.name == name) return c;
    static const Control none;
    return none;
}

// The rectangle a control should have after the window grew by dw x dh with the bars at `bars`.
QRect expected(const QString& name, int dw, int dh, Bars bars) {
    const Control& c = control(name);
    if (c.parent.isEmpty()) {
        QRect r = follow(c.rect, c.locks, dw, dh);
        // The panes keep a gap of 3 pixels before a bar and of 1 after it.
        if (name == "rect2") r.setBottom(bars.top2 - 4);
        if (name == "WindowSplitter2") r.moveTop(bars.top2);
        if (name == "rect3" || name == "rect4" || name == "WindowSplitter3") r.setTop(bars.top2 + 9);
        if (name == "rect3") r.setRight(bars.left3 - 4);
        if (name == "rect4") r.setLeft(bars.left3 + 9);
        if (name == "WindowSplitter3") r.moveLeft(bars.left3);
        return r;
    }
    // Inside a pane: moved with the pane, and following its change of size by the locks.
    const Control& parent = control(c.parent);
    const QRect was = parent.rect;
    const QRect now = expected(c.parent, dw, dh, bars);
    return follow(c.rect, c.locks, now.width() - was.width(), now.height() - was.height())
        .translated(now.topLeft() - was.topLeft());
}

QWidget* find(const QString& name) {
    return winMain::get().content()->findChild<QWidget*>(name);
}

void checkAll(int dw, int dh, Bars bars = {}) {
    winMain& w = winMain::get();
    for (const Control& c : controls()) {
        QWidget* widget = find(c.name);
        ASSERT_NE(widget, nullptr) << c.name.toStdString();
        if (!placedByTheBoard(c.name)) {
            EXPECT_EQ(w.layout().rect(widget), expected(c.name, dw, dh, bars))
                << c.name.toStdString() << " after growing by " << dw << "x" << dh;
        }
        if (c.name != "MacOSXSearchField1") {
            EXPECT_EQ(AnchorLayout::locks(widget), c.locks) << c.name.toStdString();
        }
        const QString parentName =
            widget->parentWidget() == w.content() ? QString() : widget->parentWidget()->objectName();
        EXPECT_EQ(parentName, c.parent) << c.name.toStdString();
        EXPECT_EQ(widget->isVisibleTo(w.content()), c.visible) << c.name.toStdString();
    }
}
} // namespace

// Each case starts from a new window: a resize or a shown window left by another case changes the starting
// state and the minimum size.
class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override {
        if (winMain::exists()) delete &winMain::get();
    }
};

TEST_F(WindowFrame, ControlsAtCreationSize) {
    winMain& w = winMain::get();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Quillmarch");
    EXPECT_EQ(w.content()->size(), QSize(914, 648));
    checkAll(0, 0);
}

// The bars keep their share of the window (taken from their places when the resize began, 425 of 648 and 263
// of the 666 right of the categories); the vertical bar never stands left of 601.
TEST_F(WindowFrame, ControlsFollowTheirLocksAndTheBarsWhenTheWindowGrows) {
    winMain& w = winMain::get();
    w.show();
    const QSize extra = w.size() - w.content()->size();
    w.resize(QSize(914 + 200, 648 + 150) + extra);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.content()->size() == QSize(1114, 798); }));
    checkAll(200, 150, {523, 601}); // 798 x 425/648 = 523.4; 248 + 866 x 263/666 = 590.0, below 601
    w.resize(QSize(914, 648) + extra);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.content()->size() == QSize(914, 648); }));
    checkAll(0, 0, {425, 601});
}

TEST_F(WindowFrame, NeverSmallerThanItsCreationSize) {
    winMain& w = winMain::get();
    w.show();
    const QSize extra = w.size() - w.content()->size();
    w.resize(QSize(500, 300) + extra);
    QTest::qWait(20);
    // A screen smaller than the window lowers the minimum to its own area.
    const QRect area = w.screen()->availableGeometry();
    EXPECT_GE(w.content()->width(), std::min(914, area.width()));
    EXPECT_GE(w.content()->height(), std::min(648, area.height() - w.menuBar()->height()));
}

TEST_F(WindowFrame, SettingsAndStartingState) {
    winMain& w = winMain::get();
    EXPECT_TRUE(w.viewdone->isChecked());
    EXPECT_FALSE(w.viewdone->isEnabled());
    EXPECT_EQ(w.viewdone->text(), "View Completed");
    EXPECT_EQ(w.butEdit->Caption, "Manage Categories");
    EXPECT_EQ(w.butviewdone->Caption, "show completed");
    EXPECT_EQ(w.butSearch->Caption, "x");
    EXPECT_EQ(w.GoalsTitle->text(), "Goals");
    EXPECT_EQ(w.CatsList->columnCount(), 3);
    EXPECT_EQ(w.CatsList->columnWidths(), "0,1*,0,0,0,0");
    EXPECT_EQ(w.GoalsBox->columnCount(), 5);
    EXPECT_EQ(w.GoalsBox->columnWidths(), "0,21,21,1*,140,0,0,0,0,0");
    EXPECT_EQ(w.StepsBox->columnWidths(), "0,21,1*,0,0");
    EXPECT_TRUE(w.StepsBox->dragReorderRows());
    EXPECT_FALSE(w.GoalsBox->dragReorderRows());
    EXPECT_EQ(w.WindowSplitter2->minBeforeArea(), 376);
    EXPECT_EQ(w.WindowSplitter3->minBeforeArea(), 600);
    EXPECT_TRUE(w.WindowSplitter2->dockAfter());
    EXPECT_EQ(w.WindowSplitter3->dockAfterSize(), 130);
    EXPECT_EQ(w.dragstepstimer->period(), 10);
    EXPECT_EQ(w.resizeTimer->period(), 1000);
    EXPECT_EQ(w.resizeTimer->mode(), Timer::Mode::Off);
    EXPECT_TRUE(w.windowGeometry().state.firstundock);
    EXPECT_FALSE(w.MacOSXSearchField1.LiveSearch);
    EXPECT_TRUE(w.goalLists().state.searchword.isEmpty());
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(w.boardView().state.gs[i].id, 0);
    EXPECT_FALSE(w.tickmp.path().isEmpty());
}

TEST_F(WindowFrame, SearchFieldReportsOnlyOnReturn) {
    winMain& w = winMain::get();
    w.show();
    QLineEdit* field = w.MacOSXSearchField1.widget();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, "it's");
    EXPECT_TRUE(w.goalLists().state.searchword.isEmpty()) << "typing alone searches nothing";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(w.goalLists().state.searchword, "it's") << "kept as typed";
    field->clear();
    EXPECT_EQ(w.goalLists().state.searchword, "it's") << "deleting by hand leaves the search in force";
    QTest::keyClicks(field, "x");
    ASSERT_NE(w.MacOSXSearchField1.widget()->cancelButton(), nullptr);
    QTest::mouseClick(w.MacOSXSearchField1.widget()->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(w.goalLists().state.searchword.isEmpty());
    EXPECT_TRUE(field->text().isEmpty());
}
