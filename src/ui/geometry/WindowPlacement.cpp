// The window's outer geometry: its place and size from the preferences at start-up, zoom and minimize with
// the state they leave in Window > Zoom, and the geometry written back when the window closes.
#include "menubar/Menu.h"
#include "prefs/QMpreferences.h"
#include "ui/geometry/Docking.h"
#include "ui/geometry/GeometryText.h"
#include "ui/geometry/Placement.h"
#include "ui/geometry/WindowGeometry.h"
#include "ui/lists/GoalLists.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

MenuItem* zoomItem() {
    return Menu::instance().find(QStringLiteral("WindowZoom"));
}

void setZoomCaption(const QString& caption) {
    if (MenuItem* item = zoomItem()) item->setText(caption);
}

// A stored bar position far outside the window is taken at the window's edge: it docks the same way, and
// stays clear of the ends of int in the bar's arithmetic.
int withinWindow(int position, int extent) {
    return std::clamp(position, 0, extent);
}

// A stored extent is read from a file: beyond any screen it only needs to stay beyond.
constexpr int kFarExtent = 1000000;

} // namespace

int WindowGeometry::menuBarHeight() const {
    return menuBar->isNativeMenuBar() ? 0 : menuBar->sizeHint().height();
}

void WindowGeometry::placeContent(const QRect& contentBounds) {
    const int chrome = menuBarHeight();
    window->setGeometry(contentBounds.adjusted(0, -chrome, 0, 0));
    if (window->isVisible()) return; // the content follows when the window system has resized the window
    // A hidden window lays out its content only when shown: the placement that follows needs the size now.
    content->setGeometry(0, chrome, contentBounds.width(), contentBounds.height());
    layout->applyAll();
}

void WindowGeometry::setTop(int top) {
    placeContent(QRect(Left(), top, Width(), Height()));
}

void WindowGeometry::sizewindow() {
    QMpreferences* p = host().prefs.get();
    if (!p) return;
    const QList<placement::Screen> screens = placement::attachedScreens();
    const int chrome = menuBarHeight();
    const QRect bounds =
        placement::startBounds(p->winleft, p->wintop, p->winwidth, p->winheight, screens, chrome);
    // On a screen too small for the usual minimum the window may be as small as the screen, no smaller.
    if (const placement::Screen* home = placement::homeScreen(bounds, screens))
        content->setMinimumSize(placement::minimumSize(home->available, chrome));
    placeContent(bounds);
    m_placedSize = content->size();
    fitBarsToWindow();

    WindowSplitter3->setDockAfter(false);
    WindowSplitter3->setPosition(
        startPosition(WindowSplitter3, p->winsplit3, p->winwidth, p->winsplit3, Width()));
    WindowSplitter3->setDockAfter(true);
    WindowSplitter2->setDockAfter(false);
    WindowSplitter2->setPosition(
        startPosition(WindowSplitter2, p->winsplit2, p->winheight, p->winsplit2p, Height()));
    WindowSplitter2->setDockAfter(true);

    state.splitter2perc = static_cast<double>(p->winsplit2p) / Height();
    state.splitter3perc = docking::fraction(p->winsplit3, rect1->width(), Width());
    CheckDockGoals();
    if (MenuItem* item = Menu::instance().find(QStringLiteral("ViewHideList")))
        item->setText(state.splitter2docked ? geometrytext::ShowList : geometrytext::HideList);
    sizestepgrids();
}

// A bar is put where it was stored, and its pane shows as it showed in the window it was stored for, whatever
// the window's size now (a smaller or larger screen, another scale). A bar that was in its docking strip
// goes to the far edge, so that no empty band is left beyond it; one that was outside its strip but lands in
// it now brings its pane back as Show List brings it back.
// A stored size below the minimum (914 x 648) is judged as that minimum, where that window opened: 0, 300, or
// one whose bar lies in its strip, which the program never writes. It does write a smaller size on a screen
// too small for the minimum (1366 x 768 at 150%), and there it leaves a docked bar at the window's far edge
// (the lists bar with its way back elsewhere): such a bar is judged in the size it was stored with, so that
// its pane stays docked on a larger screen.
int WindowGeometry::startPosition(const WindowSplitter* bar, int stored, int storedExtent,
                                  double proportionalValue, int extent) const {
    const int t = bar->isHorizontal() ? bar->height() : bar->width();
    const int strip = bar->dockAfterSize();
    int storedFor = std::clamp(storedExtent, 0, kFarExtent);
    const int least = bar->isHorizontal() ? placement::kMinHeight : placement::kMinWidth;
    const bool keepsAWayBack = bar == WindowSplitter2;
    const bool dockedAsWritten = stored == docking::farEdge(storedFor, t) &&
                                 (!keepsAWayBack || static_cast<int>(proportionalValue) != stored);
    if (storedFor < least && !dockedAsWritten) storedFor = least;
    if (docking::docked(storedFor, strip, withinWindow(stored, storedFor), t))
        return docking::farEdge(extent, t);
    const int position = withinWindow(stored, extent);
    if (!docking::docked(extent, strip, position, t)) return position;
    return docking::restoreClamp(proportionalValue, extent, t, strip);
}

// The content's minimum follows the screen the window is on from its first showing: as it moves between
// screens, and as a screen's area or scale changes.
void WindowGeometry::windowShown() {
    if (m_followsScreen || !window->windowHandle()) return;
    m_followsScreen = true;
    connect(window->windowHandle(), &QWindow::screenChanged, this, &WindowGeometry::fitMinimumToScreen);
    fitMinimumToScreen(window->windowHandle()->screen());
}

void WindowGeometry::fitMinimumToScreen(QScreen* screen) {
    disconnect(m_screenArea);
    if (!screen) return;
    m_screenArea = connect(screen, &QScreen::availableGeometryChanged, this,
                           [this, screen] { fitMinimumToScreen(screen); });
    content->setMinimumSize(placement::minimumSize(screen->availableGeometry(), menuBarHeight()));
}

bool WindowGeometry::WindowZoom_Action() {
    const MenuItem* item = zoomItem();
    if (item && item->text() == geometrytext::Zoom) {
        window->showMaximized();
        setZoomCaption(geometrytext::Restore);
    } else {
        window->showNormal();
        setZoomCaption(geometrytext::Zoom);
    }
    return true;
}

bool WindowGeometry::WindowMinimize_Action() {
    window->showMinimized();
    if (MenuItem* item = zoomItem()) {
        item->setAutoEnable(false);
        item->setEnabled(false);
    }
    return true;
}

// The window's own zoom, restore and minimize, by the commands above or by its title bar.
void WindowGeometry::windowStateChanged(Qt::WindowStates was, Qt::WindowStates now) {
    const bool wasMinimized = was.testFlag(Qt::WindowMinimized);
    const bool isMinimized = now.testFlag(Qt::WindowMinimized);
    if (isMinimized) {
        if (!wasMinimized) Event_Minimize();
        return;
    }
    const Qt::WindowStates zoomed = Qt::WindowMaximized | Qt::WindowFullScreen;
    const bool isZoomed = (now & zoomed) != 0, wasZoomed = (was & zoomed) != 0;
    // Back from the taskbar (zoomed or not), or from the zoomed size.
    if (wasMinimized || (wasZoomed && !isZoomed))
        Event_Restore();
    else if (isZoomed && !wasZoomed)
        Event_Maximize();
}

// What a zoom and a restore record for the resize that follows them: the docked flags and the fractions at
// the size before the change; the controls of a docked pane stay hidden until that resize has placed the
// bars.
void WindowGeometry::recordBeforeZoom() {
    state.normalresize = true;
    CheckDockGoals();
    if (state.splitter3docked) showStepControls(false);
    if (state.splitter2docked) showGoalControls(false);
}

void WindowGeometry::Event_Maximize() {
    recordBeforeZoom();
    setZoomCaption(geometrytext::Restore);
    finishZoomOrRestore();
}

void WindowGeometry::Event_Restore() {
    recordBeforeZoom();
    MenuItem* item = zoomItem();
    // A restore from the zoomed state reads "Zoom" again; one from the minimized state keeps its caption.
    if (item && item->autoEnable()) item->setText(geometrytext::Zoom);
    if (item) {
        item->setAutoEnable(true);
        item->setEnabled(true);
    }
    finishZoomOrRestore();
}

void WindowGeometry::Event_Minimize() {
    if (MenuItem* item = zoomItem()) {
        item->setAutoEnable(false);
        item->setEnabled(false);
    }
}

// The resize that follows a zoom or restore places the bars and shows the controls the event hid. A restore
// from the minimized state at an unchanged size brings no resize (X11, the offscreen platform); nor does a
// zoom of a window that already fills the screen, or one that comes while a user's resize is followed. So
// once the window system has delivered the resize it owes, if any, the branch runs here when no resize ran
// it.
void WindowGeometry::finishZoomOrRestore(int waitsLeft) {
    QTimer::singleShot(0, this, [this, waitsLeft] {
        if (!state.normalresize) return; // a resize has placed the bars
        const QWindow* handle = window->windowHandle();
        const bool resizeOwed = handle && handle->geometry().size() != window->size();
        if (resizeOwed && waitsLeft > 0) {
            finishZoomOrRestore(waitsLeft - 1);
            return;
        }
        placeBarsAfterZoom();
        sizestepgrids();
    });
}

void WindowGeometry::updatepreferences() {
    QMpreferences* p = host().prefs.get();
    if (!p) return;
    p->wintop = Top();
    p->winleft = Left();
    p->winwidth = Width();
    p->winheight = Height();
    p->winsplit2 = state.Splitter2Position;
    // While the pane is docked away bar 3 is hidden where it was: its fraction says where it will show.
    if (splitter2InStrip())
        p->winsplit3 = docking::proportionalPosition(state.splitter3perc, rect1->width(), Width());
    else
        p->winsplit3 = state.Splitter3Position;
    p->winsplit2p = docking::proportionalPosition(state.splitter2perc, 0, Height());
    p->saveprefs();
}
