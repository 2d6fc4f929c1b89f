#pragma once
// The main window: category list on the left, the board at the top right, goals and steps below it.
#include "controls/HISearchField.h"
#include "controls/MacOSXSearchField.h"
#include "controls/PlasticButtonClass.h"
#include "platform/print/PageFormat.h"
#include "platform/print/PrintState.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowSplitter.h"
#include "print/PrintList.h"
#include "ui/grid/DoubleClickCanvas.h"
#include "ui/grid/GridStep.h"
#include "ui/main/Rectangle.h"
#include "ui/main/ViewInputs.h"
#include "ui/main/WindowHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QScreen;
class MacMenu;
class MacOSXMenu;
class winEditCategories;

class winMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 914;
    static constexpr int kHeight = 648;

    // The single main window, created on first use.
    static winMain& get();
    static bool exists();
    ~winMain() override;

    // The content area below the menu bar; every position of the window is in its coordinates.
    QWidget* content() const { return m_content; }
    AnchorLayout& layout() { return *m_layout; }
    // The content area's place on the screen and its size: the window's Left, Top, Width and Height.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    // Controls, in creation order.
    MacOSXSearchField MacOSXSearchField1;
    Rectangle* rect2 = nullptr;
    Rectangle* GridRectangle = nullptr;
    Rectangle* rect1 = nullptr;
    Rectangle* HeaderRectangle = nullptr;
    PlasticButtonClass* butEdit = nullptr;
    ListBox* CatsList = nullptr;
    Rectangle* rect4 = nullptr;
    ListBox* StepsBox = nullptr;
    PlasticButtonClass* butStepAdd = nullptr;
    PlasticButtonClass* butStepDelete = nullptr;
    QLabel* StepsTitle = nullptr;
    WindowSplitter* WindowSplitter2 = nullptr;
    Canvas* BackburnerCanvas = nullptr;
    Canvas* DoneCanvas = nullptr;
    WindowSplitter* WindowSplitter3 = nullptr;
    Rectangle* rect3 = nullptr;
    ListBox* GoalsBox = nullptr;
    PlasticButtonClass* butGoalDelete = nullptr;
    PlasticButtonClass* butGoalAdd = nullptr;
    QLabel* GoalsTitle = nullptr;
    PlasticButtonClass* butviewdone = nullptr;
    Canvas* RattleCanvas = nullptr;
    Timer* dragstepstimer = nullptr;
    Timer* draggoalstimer = nullptr;
    QCheckBox* viewdone = nullptr;
    QLineEdit* SearchField = nullptr;
    PlasticButtonClass* butSearch = nullptr;
    HISearchField* HISearchField1 = nullptr; // laid out above the content area: never seen or clicked
    Timer* resizeTimer = nullptr;
    std::array<DoubleClickCanvas*, 10> StepCanvas{}; // 1 to 9
    SoundPlayer backburnermp, rattlemp, tickmp;

    // Board state: what the nine cells show and the boxes' looks.
    struct BoardState {
        std::array<GridStep, 10> gs{};   // the cell records, 1 to 9
        std::array<int, 10> gridstep{};  // the step id shown in each cell, 1 to 9 (0: empty)
        std::vector<int> gridgoal;       // the entries chosen by the last choice
        int dragging = 0;                // the cell being dragged out (0: none)
        int backburner_id = 0;           // the goal going to the back burner, left out of the refill
        bool rattlePressed = false;      // the rattle box shows its pressed picture until the board is drawn
        bool backburnerDragOver = false; // a board cell is dragged over the box: it shows its "on" look
        bool doneDragOver = false;
        bool layingOutBoard = false;
    } board;
    // List state.
    struct ListState {
        bool cellEdit = false;   // a name is being typed in the goal or step list
        bool uniquestep = false; // ...and it is a new step's
        bool addingstep = false; // the row being typed is a new row, not stored yet
        QString goalEdit;        // the name as it was when its edit began; put back when the edit ends empty
        bool returndrag = false; // the last row reorder was refused: the drop puts the stored order back
        int returndragpos = -1;  // the row to select again after a refused reorder
        int gooddrag = 0;        // the row an accepted reorder dropped on, selected again by the timer
        QString Focus;           // "goals" or "steps": the list that had the focus last
        bool activecategory = false;
        QString searchword; // as typed, from the search field; the lists and the board take it as an argument
    } lists;
    // Geometry state: the two bars and the lists pane, and the resize under way.
    struct GeometryState {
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
    } geometry;
    // Printing: the print list of the last File > Print, and the state through which the booklet's page loop
    // and its renderers hand over the page, the free space on it and page breaks.
    struct PrintingState : PrintState {
        PrintList PrintLB;
    } printing;

    // What narrows the lists and the board and what the board shows now, read from the window once.
    ViewInputs viewInputs() const;

    // What the application hands down; a window without an application has a host of its own.
    static void setHost(WindowHost* host);
    static WindowHost& host();

    // Events.
    void Event_Open();
    void Event_Close();
    void MacOSXSearchField1_Search(const QString& text);
    void MacOSXSearchField1_SearchCleared();
    void MacOSXSearchField1_MenuChanged(const std::shared_ptr<MacOSXMenu>&, qint32) {}
    void HISearchField1_Open();
    void HISearchField1_MenuItemSelected(const std::shared_ptr<MacMenu>& menu, qint32 item);
    void HISearchField1_Cancel();
    void HISearchField1_TextAccepted() {}
    void HISearchField1_TextChanged() {}
    void HISearchField1_GotFocus() {}
    void HISearchField1_LostFocus() {}

    // A close asked for while an operation ran (start-up, an alert, a statement or transaction of the store,
    // a dialog's or a drag's own event loop); it is carried out once that operation has ended.
    bool closeWanted() const { return m_closeWanted; }

    // Methods used by start-up and quit.
    void opendatabase();
    void updatepreferences();
    void getcompanylogo();
    void sizewindow();
    void PerformSearch(const QString& text);

    // --- Menu commands, keyboard commands and help tags, in MenuCommands.cpp, KeyCommands.cpp,
    // HelpTags.cpp and HelpCommands.cpp ---
    void AddMenuHandlers();
    // Before every menu opens and every shortcut is matched: the items' states, captions and checks from the
    // window's state, and the list buttons. Nothing until the goal store is open.
    void Event_EnableMenuItems();
    bool CategoryEditCategories_Action();
    bool CatItem_Action(int index);
    bool HelpUserManual_Action();
    bool FilePreferences_Action();
    bool FileNewGoal_Action();
    bool FileNewStep_Action();
    bool ViewHideCompleted_Action();
    bool EditFind_Action();
    bool FileAbout_Action();
    bool HelpCheckforUpdates_Action();
    bool HelpOnlineForum_Action();
    bool HelpVideoTutorials_Action();
    // The window's own keys; every key that reaches it is handled, also when it does nothing.
    bool Event_KeyDown(const QString& key);
    // The help tags of the twelve controls that have one, on or off as the preferences say.
    void updatetooltips();
    // Told of each goal or step command that a key or a menu item hands to the lists ("AddGoal",
    // "DeleteGoal", "AddStep", "DeleteStep", "AssignCategory <order>"), before it runs; tests follow the
    // routes by it.
    std::function<void(const QString& command)> onListCommand;
    // --- end of the commands ---

    // --- Printing: the commands and the booklet printer, in src/print/ ---
    bool FilePrint_Action();
    bool FilePageSetup_Action();
    void FilePrint_EnableMenuItems(); // the print commands are off while a print runs
    // Prints the print list as a booklet with the page format and the settings the user chose.
    void DrawClever(const printformat::PageFormat& format, const printformat::PrintSettings& settings);
    // --- end of printing ---

    // --- Goal and step lists: handlers and methods, in src/ui/lists/ ---
    void wireLists(); // attaches the lists' handlers to their controls
    void setCatCols();
    // The board's refresh after a list change (rattle: a new draw). Until the board sets it, the lists'
    // own part of that refresh runs: the goal list refill and the buttons.
    // Category list and the Manage Categories button.
    bool CatsList_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell);
    bool CatsList_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    bool CatsList_CellClick(int row, int column, int x, int y);
    void CatsList_GotFocus();
    void butEdit_Action();
    winEditCategories* categoryManager(); // created hidden on first use
    // Goal list drawing and focus.
    bool GoalsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell);
    bool GoalsBox_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    void GoalsBox_GotFocus();
    void GoalsBox_EnableMenuItems();
    // Step list drawing and focus.
    bool StepsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell);
    bool StepsBox_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    void StepsBox_GotFocus();
    // Step list editing: ticks, names, new steps, reordering and the step buttons.
    bool StepsBox_CellClick(int row, int column, int x, int y);
    void StepsBox_DoubleClick();
    void StepsBox_CellGotFocus(int row, int column);
    void StepsBox_CellLostFocus(int row, int column);
    bool StepsBox_DragReorderRows(int newPosition, int parentRow);
    void StepsBox_DropObject();
    void StepsBox_Change();
    void dragstepstimer_Action();
    void butStepAdd_Action();
    void butStepDelete_Action();
    void AddStep();
    void AddPendingStep();
    void DeleteStep();
    // Goal list editing: ticks and priorities, names and new goals, deletion, and moving a goal to another
    // category.
    bool GoalsBox_CellClick(int row, int column, int x, int y);
    void GoalsBox_DoubleClick();
    void GoalsBox_CellGotFocus(int row, int column);
    void GoalsBox_CellTextChange(int row, int column);
    void GoalsBox_CellLostFocus(int row, int column);
    void butGoalAdd_Action();
    void butGoalDelete_Action();
    void AddGoal();
    void AddPendingGoal();
    void DeleteGoal();
    void AssignCategory(int order, int row);
    // Goal list ordering: reordering by dragging, the category column's contextual menu, show completed.
    bool GoalsBox_MouseDown(int x, int y);
    bool GoalsBox_DragReorderRows(int newPosition, int parentRow);
    void GoalsBox_DropObject();
    void draggoalstimer_Action();
    bool GoalsBox_ConstructContextualMenu(QMenu& base, int x, int y);
    bool GoalsBox_ContextualMenuAction(QAction* hitItem);
    void butviewdone_Open();
    void butviewdone_Action();
    void viewdone_Action();
    // The goal list's selection change: the step list follows the selected goal.
    void GoalsBox_Change();
    // List buttons and edit mode.
    void updateGoalsbuts();
    void updateStepsbuts();
    void ineditmode(bool on);
    bool listsPaneShown() const; // View > Hide/Show List reads "Hide List"
    // The search field.
    void findsetfocus();
    winEditCategories* catManagerWindow = nullptr;
    // --- end of the lists ---

    // --- Geometry: the splitters and the lists pane, live resizing, placement, zoom and minimize, in
    // WindowSplitters.cpp, WindowResizing.cpp and WindowPlacement.cpp ---
    void wireGeometry(); // opens the bars and follows the window's size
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
    void Event_Resizing();
    void Event_Resized();
    void resizeTimer_Action();
    void Event_Maximize();
    void Event_Restore();
    void Event_Minimize();
    // Menu commands: View > Hide/Show List, Window > Zoom and Window > Minimize.
    bool ViewHideList_Action();
    bool WindowZoom_Action();
    bool WindowMinimize_Action();
    // Moves the window so that its content's top is `top` (the window's Top).
    void setTop(int top);
    // --- end of the geometry ---

    // --- Board: handlers and methods, in src/ui/grid/ ---
    void wireBoard(); // attaches the board's handlers to its controls
    std::function<void(bool rattle)>
        onUpdateGrid; // told of every board refresh (tests follow the handlers by it)
    void remembergrid();
    void updateGrid(bool rattle);
    void sizestepgrids();
    int cellLineShrink() const; // pixels each line of a cell's text is drawn smaller than the one above
    void RattleCanvas_Open();
    void BackburnerCanvas_Open();
    void DoneCanvas_Open();
    void RattleCanvas_Paint(QPainter& g);
    bool RattleCanvas_MouseDown(int x, int y);
    void RattleCanvas_MouseUp(int x, int y);
    void BackburnerCanvas_Paint(QPainter& g);
    bool BackburnerCanvas_MouseDown(int x, int y);
    void DoneCanvas_Paint(QPainter& g);
    // A double-click on a cell, and a press on it with the Option key: the cell's goal or step is found in
    // the lists (shown first when docked away) and its name opened for typing; the press ends that edit at
    // once.
    void StepCanvas_DoubleClick(int index);
    void StepCanvas_OptionPress(int index);
    // Drags over the done and back-burner boxes; only a board cell dragged in this process reaches these. A
    // drop completes the cell's goal or step, or sets its goal aside, then refreshes the board in place and
    // plays its sound; a drop whose row is no longer what the cell showed only refreshes the board.
    bool BackburnerCanvas_DragEnter(const QString& payload);
    bool BackburnerCanvas_DragOver(int x, int y, const QString& payload);
    void BackburnerCanvas_DragExit();
    void BackburnerCanvas_DropObject(const QString& payload);
    bool DoneCanvas_DragEnter(const QString& payload);
    bool DoneCanvas_DragOver(int x, int y, const QString& payload);
    void DoneCanvas_DragExit();
    void DoneCanvas_DropObject(const QString& payload);
    // --- end of the board ---

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    winMain();
    void CreateControls();
    PlasticButtonClass* button(const QString& name, QWidget* parent, const QRect& r, Locks locks,
                               const QString& caption);
    ListBox* list(const QString& name, QWidget* parent, const QRect& r, int columns, const QString& widths,
                  bool scrollBar, bool verticalLines, bool dragReorder);
    QLabel* title(const QString& name, QWidget* parent, const QRect& r, const QString& caption);
    Canvas* box(const QString& name, const QRect& r);
    WindowSplitter* splitter(const QString& name, const QRect& r, Locks locks, int minBefore);

    QWidget* m_content = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::unique_ptr<AnchorLayout> m_layout;
    bool closeMustWait() const;
    void listCommand(const QString& command); // tells onListCommand
    bool stepsPaneInStrip() const;            // the docked test on the vertical bar as it is now
    bool m_closed = false;
    bool m_closeWanted = false;

    // Geometry.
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
    // The content's minimum on `screen`: never more than the screen has room for. Followed from the first
    // show on, as the window moves between screens and a screen's area or scale changes.
    void fitMinimumToScreen(QScreen* screen);
    QMetaObject::Connection m_screenArea;
    bool m_followsScreen = false;

    // Board: the goal or step of a cell opened for typing in the lists; false when the lists do not hold it.
    bool openCellInLists(int index);
    static void showDragOver(Canvas* box, bool& flag, bool on);
    // A board cell dropped on the done box, or on the back-burner box: one user action.
    void dropOnBox(Canvas* box, bool& dragOver, const QString& payload, bool backBurner);
    QSize m_placedSize{kWidth, kHeight}; // the content size the bars were last placed for
};
