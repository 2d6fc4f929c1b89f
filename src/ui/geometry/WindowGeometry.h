#pragma once
// The main window's geometry: the two splitter bars and the lists pane they dock away, live resizing, the
// place and size from the preferences and written back to them, zoom, restore and minimize. Built by the
// window with the controls it laid out, the lists and the board's layout; it reaches nothing else of the
// window.
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowSplitter.h"
#include "ui/shared/WindowHost.h"

#include <QMainWindow>
#include <QObject>
#include <QSize>
#include <functional>

class QMainWindow;
class QMenuBar;
class QScreen;
class GoalLists;

// The controls the geometry moves, laid out by the window.
struct GeometryControls {
    QMainWindow* window = nullptr;
    QMenuBar* menuBar = nullptr;
    QWidget* content = nullptr; // every position of the window is in its coordinates
    AnchorLayout* layout = nullptr;
    QWidget* rect1 = nullptr; // the categories column
    QWidget* rect2 = nullptr; // the board's pane
    QWidget* rect3 = nullptr; // the goals pane
    QWidget* rect4 = nullptr; // the steps pane
    WindowSplitter* WindowSplitter2 = nullptr;
    WindowSplitter* WindowSplitter3 = nullptr;
    QWidget* GoalsTitle = nullptr;
    ListBox* GoalsBox = nullptr;
    QWidget* butGoalAdd = nullptr;
    QWidget* butGoalDelete = nullptr;
    QWidget* StepsTitle = nullptr;
    QWidget* StepsBox = nullptr;
    QWidget* butStepAdd = nullptr;
    QWidget* butStepDelete = nullptr;
    Timer* resizeTimer = nullptr;

    // The controls of these names from a window that has them: the main window, or a test's stand-in for it.
    template <class Window>
    static GeometryControls of(const Window& w, QMainWindow* window, QWidget* content, AnchorLayout* layout) {
        return {.window = window,
                .menuBar = window->menuBar(),
                .content = content,
                .layout = layout,
                .rect1 = w.rect1,
                .rect2 = w.rect2,
                .rect3 = w.rect3,
                .rect4 = w.rect4,
                .WindowSplitter2 = w.WindowSplitter2,
                .WindowSplitter3 = w.WindowSplitter3,
                .GoalsTitle = w.GoalsTitle,
                .GoalsBox = w.GoalsBox,
                .butGoalAdd = w.butGoalAdd,
                .butGoalDelete = w.butGoalDelete,
                .StepsTitle = w.StepsTitle,
                .StepsBox = w.StepsBox,
                .butStepAdd = w.butStepAdd,
                .butStepDelete = w.butStepDelete,
                .resizeTimer = w.resizeTimer};
    }
};

class WindowGeometry : public QObject, private GeometryControls {
    Q_OBJECT
public:
    static constexpr int kWidth = 914; // the content's size as laid out
    static constexpr int kHeight = 648;

    // What the geometry calls beyond itself: the application's host, the lists, and the board's layout of
    // its cells in its pane.
    struct Links {
        std::function<WindowHost&()> host;
        std::function<void()> sizestepgrids;
    };
    WindowGeometry(const GeometryControls& controls, GoalLists& lists, Links links,
                   QObject* parent = nullptr);

    // The two bars and the lists pane, and the resize under way.
    struct State {
        int Splitter2Position = 0; // the bars' positions after their last move
        int Splitter3Position = 0;
        bool splitter2docked = false; // the bar was in its docking strip at the last recording: for bar 2,
        bool splitter3docked = false; // the lists pane is docked away
        double splitter2perc = 0;     // bar 2's position as a fraction of the window's height, bar 3's of the
        double splitter3perc = 0;     // width right of the categories column; kept while the bar is docked
        bool customresize = false;    // the user is resizing the window
        bool normalresize = false;    // a zoom or restore has just happened; the next resize places the bars
        int lastwinwidth = 0;         // the window's size at the resize timer's last tick (0: none)
        int lastwinheight = 0;
        bool firstundock =
            false; // the lists pane has not been shown yet: its first showing scrolls the goals
    } state;

    // The content area's place on the screen and its size: the window's Left, Top, Width and Height.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    // Start-up and quit: the place, size and bars from the preferences, and written back to them.
    void sizewindow();
    void updatepreferences();

    void WindowSplitter2_Open();
    void WindowSplitter3_Open();
    void WindowSplitter2_SplitterMoved();
    void WindowSplitter3_SplitterMoved();
    void WindowSplitter2_MouseUp();
    void WindowSplitter3_Paint(QPainter& g);
    void CheckDockGoals();
    void DockGoals();
    void ListShowHide();
    bool splitter2InStrip() const; // the docked test on the horizontal bar as it is now
    bool stepsPaneInStrip() const; // the docked test on the vertical bar as it is now
    void Event_Resizing();
    void Event_Resized();
    void resizeTimer_Action();
    void Event_Maximize();
    void Event_Restore();
    void Event_Minimize();
    // The window shown: from its first showing on, its content's minimum follows its screen.
    void windowShown();
    // The window's change of state (zoom, restore, minimize), by the commands or by its title bar.
    void windowStateChanged(Qt::WindowStates was, Qt::WindowStates now);
    // Menu commands: View > Hide/Show List, Window > Zoom and Window > Minimize.
    bool ViewHideList_Action();
    bool WindowZoom_Action();
    bool WindowMinimize_Action();
    // Moves the window so that its content's top is `top` (the window's Top).
    void setTop(int top);

private:
    void wire(); // opens the bars and follows the window's size
    WindowHost& host() const { return m_links.host(); }
    void contentResized();
    void recordDocking(QSize window); // the docked flags and fractions, as CheckDockGoals takes them
    void recordBeforeZoom();          // the first part of the zoom and restore events
    void placeBarsAfterZoom();        // the zoom or restore branch of Event_Resized
    void placeBars(bool clamp);       // both bars from the docked flags and the fractions
    // The zoom or restore branch, on a later turn of the event loop when no resize has run it by then; it
    // waits up to `waitsLeft` turns for a resize that the window system owes.
    void finishZoomOrRestore(int waitsLeft = 100);
    void placeContent(const QRect& contentBounds);
    void showGoalControls(bool on); // GoalsTitle, GoalsBox and the goal buttons
    void showStepControls(bool on); // StepsTitle, StepsBox and the step buttons
    int menuBarHeight() const;
    void sizestepgrids() { m_links.sizestepgrids(); }
    // The content's minimum on `screen`: never more than the screen has room for.
    void fitMinimumToScreen(QScreen* screen);
    // Each bar's MinBeforeArea for the window's size now: the usual one, or less where the window is too
    // short (bar 2) or too narrow (bar 3) for the usual one to leave its pane any room to be shown.
    void fitBarsToWindow();
    // Where start-up puts a bar from its stored position, the window's extent it was stored for and its
    // proportional value now.
    int startPosition(const WindowSplitter* bar, int stored, int storedExtent, double proportionalValue,
                      int extent) const;

    GoalLists& m_lists;
    Links m_links;
    QSize m_placedSize{kWidth, kHeight}; // the content size the bars were last placed for
    int m_usualLeast2 = 0;               // the bars' MinBeforeArea as laid out
    int m_usualLeast3 = 0;
    QMetaObject::Connection m_screenArea;
    bool m_followsScreen = false;
};
