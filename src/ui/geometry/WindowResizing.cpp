// Live resizing: while the user drags the window's size box the bars keep their fractions of the window (a
// docked bar stays at its edge), and a timer ends the resize once the size has stood still for one period.
// After a zoom or restore the bars are placed from the fractions recorded just before it.
#include "ui/geometry/WindowGeometry.h"
#include "ui/lists/GoalLists.h"

#include <QMainWindow>

namespace {
constexpr int kMenuBarTop = 28; // a window whose top sits here is moved down to the usual top
constexpr int kUsualTop = 44;
} // namespace

// Every change of the content's size, once the locks have followed it. Qt raises no event of its own for a
// live resize: a change made neither by a zoom or restore nor while hidden is the user's, and runs both
// events.
void WindowGeometry::contentResized() {
    fitBarsToWindow();
    const QSize now = content->size();
    if (now == m_placedSize) return; // the resize held back while the window was hidden, already placed
    if (!state.normalresize) Event_Resizing();
    Event_Resized();
    m_placedSize = now;
}

void WindowGeometry::Event_Resizing() {
    if (!state.customresize) {
        // The bars still stand where they were placed for the size before this change: their fractions are
        // of that size.
        recordDocking(m_placedSize);
        state.customresize = true;
    }
    placeBars(false);
    sizestepgrids();
}

void WindowGeometry::Event_Resized() {
    if (Top() == kMenuBarTop && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        setTop(kUsualTop);
    if (state.customresize) {
        if (resizeTimer->mode() != Timer::Mode::Multiple) resizeTimer->setMode(Timer::Mode::Multiple);
        WindowSplitter2->setDockAfter(true);
        WindowSplitter3->setDockAfter(true);
    } else if (state.normalresize) {
        placeBarsAfterZoom();
    }
    sizestepgrids();
}

void WindowGeometry::placeBarsAfterZoom() {
    placeBars(true);
    state.normalresize = false;
    // The zoom or restore event hid these while the pane or the steps were docked.
    if (state.splitter3docked) showStepControls(true);
    if (state.splitter2docked) showGoalControls(true);
}

void WindowGeometry::resizeTimer_Action() {
    if (Width() != state.lastwinwidth || Height() != state.lastwinheight) {
        state.lastwinwidth = Width();
        state.lastwinheight = Height();
        return;
    }
    state.customresize = false;
    state.lastwinwidth = 0;
    state.lastwinheight = 0;
    resizeTimer->setMode(Timer::Mode::Off);
}
