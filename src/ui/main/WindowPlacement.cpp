// The window's outer geometry: its place and size from the preferences at start-up, zoom and minimize with
// the state they leave in Window > Zoom, and the geometry written back when the window closes.
#include "menubar/Menu.h"
#include "prefs/QMpreferences.h"
#include "ui/main/Docking.h"
#include "ui/main/GeometryText.h"
#include "ui/main/Placement.h"
#include "ui/main/winMain.h"

#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace {

constexpr int kSearchFieldTop = 20;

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

} // namespace

int winMain::menuBarHeight() const {
    return m_menuBar->isNativeMenuBar() ? 0 : m_menuBar->sizeHint().height();
}

void winMain::placeContent(const QRect& contentBounds) {
    const int chrome = menuBarHeight();
    setGeometry(contentBounds.adjusted(0, -chrome, 0, 0));
    if (isVisible()) return; // the content follows when the window system has resized the window
    // A hidden window lays out its content only when shown: the placement that follows needs the size now.
    m_content->setGeometry(0, chrome, contentBounds.width(), contentBounds.height());
    m_layout->applyAll();
}

void winMain::setTop(int top) {
    placeContent(QRect(Left(), top, Width(), Height()));
}

void winMain::sizewindow() {
    QMpreferences* p = host().prefs.get();
    if (!p) return;
    const QList<placement::Screen> screens = placement::attachedScreens();
    const int chrome = menuBarHeight();
    const QRect bounds =
        placement::startBounds(p->winleft, p->wintop, p->winwidth, p->winheight, screens, chrome);
    // On a screen too small for the usual minimum the window may be as small as the screen, no smaller.
    if (const placement::Screen* home = placement::homeScreen(bounds, screens))
        m_content->setMinimumSize(placement::minimumSize(home->available, chrome));
    placeContent(bounds);
    m_placedSize = m_content->size();

    WindowSplitter3->setDockAfter(false);
    WindowSplitter3->setPosition(withinWindow(p->winsplit3, Width()));
    WindowSplitter3->setDockAfter(true);
    WindowSplitter2->setDockAfter(false);
    WindowSplitter2->setPosition(withinWindow(p->winsplit2, Height()));
    WindowSplitter2->setDockAfter(true);

    geometry.splitter2perc = static_cast<double>(p->winsplit2p) / Height();
    geometry.splitter3perc = docking::fraction(p->winsplit3, rect1->width(), Width());
    CheckDockGoals();
    if (MenuItem* item = Menu::instance().find(QStringLiteral("ViewHideList")))
        item->setText(geometry.splitter2docked ? geometrytext::ShowList : geometrytext::HideList);
    sizestepgrids();

    if (p->viewdone) {
        butviewdone->Press();
        if (MenuItem* item = Menu::instance().find(QStringLiteral("ViewHideCompleted")))
            item->setText(geometrytext::HideCompleted);
    }
    viewdone->setChecked(p->viewdone);
    updatetooltips();

    // The plain search field and its button are never seen: the native field is the one in use.
    SearchField->setEnabled(false);
    SearchField->hide();
    butSearch->setEnabled(false);
    butSearch->hide();
    layout().setTop(SearchField, -56);
    layout().setTop(butSearch, -56);

    MacOSXSearchField1.setVisible(true);
    MacOSXSearchField1.setHasSearchIcon(true);
    const QRect cats = layout().rect(CatsList);
    MacOSXSearchField1.setLeft(cats.left());
    MacOSXSearchField1.setTop(kSearchFieldTop);
    MacOSXSearchField1.setWidth(cats.width());
}

void winMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_followsScreen || !windowHandle()) return;
    m_followsScreen = true;
    connect(windowHandle(), &QWindow::screenChanged, this, &winMain::fitMinimumToScreen);
    fitMinimumToScreen(windowHandle()->screen());
}

void winMain::fitMinimumToScreen(QScreen* screen) {
    disconnect(m_screenArea);
    if (!screen) return;
    m_screenArea = connect(screen, &QScreen::availableGeometryChanged, this,
                           [this, screen] { fitMinimumToScreen(screen); });
    m_content->setMinimumSize(placement::minimumSize(screen->availableGeometry(), menuBarHeight()));
}

bool winMain::WindowZoom_Action() {
    const MenuItem* item = zoomItem();
    if (item && item->text() == geometrytext::Zoom) {
        showMaximized();
        setZoomCaption(geometrytext::Restore);
    } else {
        showNormal();
        setZoomCaption(geometrytext::Zoom);
    }
    return true;
}

bool winMain::WindowMinimize_Action() {
    showMinimized();
    if (MenuItem* item = zoomItem()) {
        item->setAutoEnable(false);
        item->setEnabled(false);
    }
    return true;
}

// The window's own zoom, restore and minimize, by the commands above or by its title bar.
void winMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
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
void winMain::recordBeforeZoom() {
    geometry.normalresize = true;
    CheckDockGoals();
    if (geometry.splitter3docked) showStepControls(false);
    if (geometry.splitter2docked) showGoalControls(false);
}

void winMain::Event_Maximize() {
    recordBeforeZoom();
    setZoomCaption(geometrytext::Restore);
    finishZoomOrRestore();
}

void winMain::Event_Restore() {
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

void winMain::Event_Minimize() {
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
void winMain::finishZoomOrRestore(int waitsLeft) {
    QTimer::singleShot(0, this, [this, waitsLeft] {
        if (!geometry.normalresize) return; // a resize has placed the bars
        const QWindow* handle = windowHandle();
        const bool resizeOwed = handle && handle->geometry().size() != size();
        if (resizeOwed && waitsLeft > 0) {
            finishZoomOrRestore(waitsLeft - 1);
            return;
        }
        placeBarsAfterZoom();
        sizestepgrids();
    });
}

void winMain::updatepreferences() {
    QMpreferences* p = host().prefs.get();
    if (!p) return;
    p->wintop = Top();
    p->winleft = Left();
    p->winwidth = Width();
    p->winheight = Height();
    p->winsplit2 = geometry.Splitter2Position;
    // While the pane is docked away bar 3 is hidden where it was: its fraction says where it will show.
    if (splitter2InStrip())
        p->winsplit3 = docking::proportionalPosition(geometry.splitter3perc, rect1->width(), Width());
    else
        p->winsplit3 = geometry.Splitter3Position;
    p->winsplit2p = docking::proportionalPosition(geometry.splitter2perc, 0, Height());
    p->saveprefs();
}
