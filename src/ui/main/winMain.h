#pragma once
// The main window: category list on the left, the board at the top right, goals and steps below it. It lays
// out the controls, owns the lists, the board, the geometry and the print commands (each given what it calls
// of the others), and keeps the menu handlers, the key table, the close sequence and the wiring.
#include "controls/HISearchField.h"
#include "controls/MacOSXSearchField.h"
#include "controls/PlasticButtonClass.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowSplitter.h"
#include "print/PrintCommands.h"
#include "ui/geometry/WindowGeometry.h"
#include "ui/grid/BoardView.h"
#include "ui/grid/DoubleClickCanvas.h"
#include "ui/lists/GoalLists.h"
#include "ui/main/Rectangle.h"
#include "ui/shared/ViewInputs.h"
#include "ui/shared/WindowHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class MacMenu;
class MacOSXMenu;
class winEditCategories;

class winMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = WindowGeometry::kWidth;
    static constexpr int kHeight = WindowGeometry::kHeight;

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

    // The window's parts, made when it is made.
    GoalLists& goalLists() { return *m_lists; }
    BoardView& boardView() { return *m_board; }
    WindowGeometry& windowGeometry() { return *m_geometry; }
    PrintCommands& printCommands() { return *m_print; }
    const BoardView& boardView() const { return *m_board; }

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
    void setCatCols();
    void updatepreferences() { m_geometry->updatepreferences(); }
    void getcompanylogo();
    void sizewindow();
    void PerformSearch(const QString& text) { m_lists->PerformSearch(text); }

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
    // The search field.
    void findsetfocus();
    // --- end of the commands ---

    // --- The parts' entry points where the menus, the keys and start-up reach them ---
    // Printing.
    bool FilePrint_Action() { return m_print->FilePrint_Action(); }
    bool FilePageSetup_Action() { return m_print->FilePageSetup_Action(); }
    void FilePrint_EnableMenuItems() { m_print->FilePrint_EnableMenuItems(); }
    // The lists.
    void DBpopulateCatsList() { m_lists->DBpopulateCatsList(); }
    void DBpopulateGoalsBox() { m_lists->DBpopulateGoalsBox(); }
    void DBpopulateStepsBox(int goalRow) { m_lists->DBpopulateStepsBox(goalRow); }
    winEditCategories* categoryManager() { return m_lists->categoryManager(); }
    void AddGoal() { m_lists->AddGoal(); }
    void AddStep() { m_lists->AddStep(); }
    void DeleteGoal() { m_lists->DeleteGoal(); }
    void DeleteStep() { m_lists->DeleteStep(); }
    void AssignCategory(int order, int row) { m_lists->AssignCategory(order, row); }
    void updateGoalsbuts() { m_lists->updateGoalsbuts(); }
    void updateStepsbuts() { m_lists->updateStepsbuts(); }
    bool listsPaneShown() const { return m_lists->listsPaneShown(); }
    // The board.
    void DBpopulateGrid() { m_board->DBpopulateGrid(); }
    void DBreplaceGrid() { m_board->DBreplaceGrid(); }
    void DBpopulateGridStep() { m_board->DBpopulateGridStep(); }
    void remembergrid() { m_board->remembergrid(); }
    void updateGrid(bool rattle) { m_board->updateGrid(rattle); }
    // The geometry.
    void ListShowHide() { m_geometry->ListShowHide(); }
    bool splitter2InStrip() const { return m_geometry->splitter2InStrip(); }
    bool ViewHideList_Action() { return m_geometry->ViewHideList_Action(); }
    bool WindowZoom_Action() { return m_geometry->WindowZoom_Action(); }
    bool WindowMinimize_Action() { return m_geometry->WindowMinimize_Action(); }
    // --- end of the entry points ---

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    winMain();
    void CreateControls();
    void CreateParts();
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
    bool m_closed = false;
    bool m_closeWanted = false;

    std::unique_ptr<GoalLists> m_lists;
    std::unique_ptr<WindowGeometry> m_geometry;
    std::unique_ptr<BoardView> m_board;
    std::unique_ptr<PrintCommands> m_print;
};
