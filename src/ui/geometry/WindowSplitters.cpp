// The two splitter bars: the horizontal bar between the board and the lists pane, which docks the whole lists
// pane away at the window's bottom, and the vertical bar between the goals and the steps, which docks the
// steps pane at the right. The caption of View > Hide/Show List is the pane's state for the rest of the
// program.
#include "menubar/Menu.h"
#include "ui/geometry/Docking.h"
#include "ui/geometry/GeometryText.h"
#include "ui/geometry/WindowGeometry.h"
#include "ui/lists/GoalLists.h"

namespace {

void setHideListCaption(bool paneShown) {
    if (MenuItem* item = Menu::instance().find(QStringLiteral("ViewHideList")))
        item->setText(paneShown ? geometrytext::HideList : geometrytext::ShowList);
}

int thickness(const WindowSplitter* bar) {
    return bar->isHorizontal() ? bar->height() : bar->width();
}

} // namespace

WindowGeometry::WindowGeometry(const GeometryControls& controls, GoalLists& lists, Links links,
                               QObject* parent)
    : QObject(parent), GeometryControls(controls), m_lists(lists), m_links(std::move(links)),
      m_usualLeast2(WindowSplitter2->minBeforeArea()), m_usualLeast3(WindowSplitter3->minBeforeArea()) {
    wire();
}

int WindowGeometry::Left() const {
    return content->mapToGlobal(QPoint(0, 0)).x();
}
int WindowGeometry::Top() const {
    return content->mapToGlobal(QPoint(0, 0)).y();
}
int WindowGeometry::Width() const {
    return content->width();
}
int WindowGeometry::Height() const {
    return content->height();
}

void WindowGeometry::wire() {
    WindowSplitter2->onSplitterMoved = [this] { WindowSplitter2_SplitterMoved(); };
    WindowSplitter2->onMouseUp = [this] { WindowSplitter2_MouseUp(); };
    WindowSplitter3->onSplitterMoved = [this] { WindowSplitter3_SplitterMoved(); };
    WindowSplitter3->onPaint = [this](QPainter& g) { WindowSplitter3_Paint(g); };
    WindowSplitter2_Open();
    WindowSplitter3_Open();
    resizeTimer->onAction = [this] { resizeTimer_Action(); };
    // After the locks have followed the new size, before the board's own layout.
    connect(layout, &AnchorLayout::laidOut, this, [this] { contentResized(); });
}

void WindowGeometry::WindowSplitter2_Open() {
    WindowSplitter2->addControl(rect2, true);
    WindowSplitter2->addControl(rect3, false);
    WindowSplitter2->addControl(rect4, false);
}

void WindowGeometry::WindowSplitter3_Open() {
    WindowSplitter3->addControl(rect3, true);
    WindowSplitter3->addControl(rect4, false);
}

bool WindowGeometry::stepsPaneInStrip() const {
    return docking::docked(Width(), WindowSplitter3->dockAfterSize(), WindowSplitter3->position(),
                           WindowSplitter3->width());
}

bool WindowGeometry::splitter2InStrip() const {
    return docking::docked(Height(), WindowSplitter2->dockAfterSize(), WindowSplitter2->position(),
                           thickness(WindowSplitter2));
}

void WindowGeometry::fitBarsToWindow() {
    WindowSplitter2->setMinBeforeArea(docking::leastPosition(
        m_usualLeast2, Height(), thickness(WindowSplitter2), WindowSplitter2->dockAfterSize()));
    WindowSplitter3->setMinBeforeArea(docking::leastPosition(
        m_usualLeast3, Width(), thickness(WindowSplitter3), WindowSplitter3->dockAfterSize()));
}

void WindowGeometry::WindowSplitter2_SplitterMoved() {
    if (WindowSplitter2->position() < WindowSplitter2->minBeforeArea()) {
        // Moved again: the handler of that move does the rest.
        WindowSplitter2->setPosition(WindowSplitter2->minBeforeArea() + 1);
        return;
    }
    state.Splitter2Position = WindowSplitter2->position();
    sizestepgrids();
    const bool docked = splitter2InStrip();
    rect3->setVisible(!docked);
    rect4->setVisible(!docked);
    WindowSplitter3->setVisible(!docked);
    setHideListCaption(!docked);
    if (docked) return;
    AnchorLayout& l = *layout;
    QRect bar = l.rect(WindowSplitter3);
    const QRect goals = l.rect(rect3);
    bar.setTop(goals.top());
    bar.setHeight(goals.height());
    l.setRect(WindowSplitter3, bar);
    if (state.firstundock) {
        GoalsBox->setScrollPosition(0);
        state.firstundock = false;
    }
}

void WindowGeometry::WindowSplitter2_MouseUp() {
    CheckDockGoals();
}

void WindowGeometry::WindowSplitter3_SplitterMoved() {
    if (WindowSplitter3->position() < WindowSplitter3->minBeforeArea()) {
        WindowSplitter3->setPosition(WindowSplitter3->minBeforeArea() + 1);
        return;
    }
    state.Splitter3Position = WindowSplitter3->position();
    // During a live resize the fractions taken when it began stay in force: taking the truncated position's
    // fraction at every step would let the bar creep away from its proportion.
    if (!splitter2InStrip() && !state.customresize)
        state.splitter3perc = docking::fraction(WindowSplitter3->position(), rect1->width(), Width());
}

void WindowGeometry::WindowSplitter3_Paint(QPainter&) {}

void WindowGeometry::recordDocking(QSize window) {
    state.splitter2docked = false;
    state.splitter3docked = false;
    const int p2 = WindowSplitter2->position();
    if (docking::docked(window.height(), WindowSplitter2->dockAfterSize(), p2, thickness(WindowSplitter2)))
        state.splitter2docked = true;
    else
        state.splitter2perc = docking::fraction(p2, 0, window.height());
    const int p3 = WindowSplitter3->position();
    if (docking::docked(window.width(), WindowSplitter3->dockAfterSize(), p3, thickness(WindowSplitter3)))
        state.splitter3docked = true;
    else
        state.splitter3perc = docking::fraction(p3, rect1->width(), window.width());
}

void WindowGeometry::CheckDockGoals() {
    recordDocking(QSize(Width(), Height()));
}

void WindowGeometry::placeBars(bool clamp) {
    WindowSplitter2->setDockAfter(false);
    WindowSplitter3->setDockAfter(false);
    const int h = Height(), w = Width(), before3 = rect1->width();
    const int t2 = thickness(WindowSplitter2), t3 = thickness(WindowSplitter3);
    const double v2 = docking::proportional(state.splitter2perc, 0, h);
    const double v3 = docking::proportional(state.splitter3perc, before3, w);
    if (state.splitter2docked)
        WindowSplitter2->setPosition(docking::farEdge(h, t2));
    else if (clamp)
        WindowSplitter2->setPosition(docking::restoreClamp(v2, h, t2, WindowSplitter2->dockAfterSize()));
    else
        WindowSplitter2->setPosition(docking::proportionalPosition(state.splitter2perc, 0, h));
    if (state.splitter3docked)
        WindowSplitter3->setPosition(docking::farEdge(w, t3));
    else if (clamp)
        WindowSplitter3->setPosition(docking::restoreClamp(v3, w, t3, WindowSplitter3->dockAfterSize()));
    else
        WindowSplitter3->setPosition(docking::proportionalPosition(state.splitter3perc, before3, w));
    WindowSplitter2->setDockAfter(true);
    WindowSplitter3->setDockAfter(true);
}

void WindowGeometry::showGoalControls(bool on) {
    for (QWidget* c : {static_cast<QWidget*>(GoalsTitle), static_cast<QWidget*>(GoalsBox),
                       static_cast<QWidget*>(butGoalAdd), static_cast<QWidget*>(butGoalDelete)})
        c->setVisible(on);
}

void WindowGeometry::showStepControls(bool on) {
    for (QWidget* c : {static_cast<QWidget*>(StepsTitle), static_cast<QWidget*>(StepsBox),
                       static_cast<QWidget*>(butStepAdd), static_cast<QWidget*>(butStepDelete)})
        c->setVisible(on);
}

void WindowGeometry::DockGoals() {
    CheckDockGoals();
    // The bar's real place decides the direction.
    const bool collapse = !state.splitter2docked;
    setHideListCaption(!collapse);
    if (collapse) {
        showStepControls(false);
        showGoalControls(false);
    }
    // The pane's new state puts the bars: at the bottom edge, or back where the restore clamp gives.
    state.splitter2docked = collapse;
    placeBars(true);
    if (collapse) {
        // Hidden only while the bars moved: the docked-away pane is hidden by its rectangles.
        showGoalControls(true);
        showStepControls(true);
    }
    m_lists.updateGoalsbuts();
    m_lists.updateStepsbuts();
    sizestepgrids();
}

void WindowGeometry::ListShowHide() {
    DockGoals();
    if (state.firstundock) {
        GoalsBox->setScrollPosition(0);
        state.firstundock = false;
    }
}

bool WindowGeometry::ViewHideList_Action() {
    ListShowHide();
    return false;
}
