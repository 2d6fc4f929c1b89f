#pragma once
// The category, goal and step lists of the main window: their fills from the goal store, their drawing, the
// edits of goals and steps (ticks, names, new rows, deletion), reordering by dragging, assigning a category,
// show completed, and the list buttons. Built by the window with the controls it laid out and the calls it
// wires to the board; it reaches nothing else of the window.
#include "controls/PlasticButtonClass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/Timer.h"
#include "ui/shared/GridStep.h"
#include "ui/shared/ViewInputs.h"
#include "ui/shared/WindowHost.h"

#include <QCheckBox>
#include <QObject>
#include <array>
#include <functional>

class QAction;
class QMenu;
class winEditCategories;

// The controls the lists work, laid out by the window.
struct ListControls {
    QWidget* content = nullptr; // the window's content area: the category manager is placed over it
    ListBox* CatsList = nullptr;
    PlasticButtonClass* butEdit = nullptr;
    ListBox* GoalsBox = nullptr;
    PlasticButtonClass* butGoalAdd = nullptr;
    PlasticButtonClass* butGoalDelete = nullptr;
    PlasticButtonClass* butviewdone = nullptr;
    QCheckBox* viewdone = nullptr;
    Timer* draggoalstimer = nullptr;
    ListBox* StepsBox = nullptr;
    PlasticButtonClass* butStepAdd = nullptr;
    PlasticButtonClass* butStepDelete = nullptr;
    Timer* dragstepstimer = nullptr;
    QWidget* stepsPane = nullptr; // keeps the standard arrow whatever the board's cells set

    // The controls of these names from a window that has them: the main window, or a test's stand-in for it.
    template <class Window> static ListControls of(const Window& w, QWidget* content) {
        return {.content = content,
                .CatsList = w.CatsList,
                .butEdit = w.butEdit,
                .GoalsBox = w.GoalsBox,
                .butGoalAdd = w.butGoalAdd,
                .butGoalDelete = w.butGoalDelete,
                .butviewdone = w.butviewdone,
                .viewdone = w.viewdone,
                .draggoalstimer = w.draggoalstimer,
                .StepsBox = w.StepsBox,
                .butStepAdd = w.butStepAdd,
                .butStepDelete = w.butStepDelete,
                .dragstepstimer = w.dragstepstimer,
                .stepsPane = w.rect4};
    }
};

class GoalLists : public QObject, private ListControls {
    Q_OBJECT
public:
    // What the lists call beyond themselves: the application's host, the view's inputs as the window builds
    // them, the board's refresh and the cells it shows, and the tick sound.
    struct Links {
        std::function<WindowHost&()> host;
        std::function<ViewInputs()> viewInputs;
        std::function<void(bool rattle)> updateGrid;
        std::function<const std::array<GridStep, 10>&()> boardCells;
        const SoundPlayer* tick = nullptr;
    };
    GoalLists(const ListControls& controls, Links links, QObject* parent = nullptr);
    ~GoalLists() override;

    struct State {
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
    } state;

    // The fills. The category list: the "All" row, then row k = the category of order k; and Category >
    // Assign Category with one entry per category. The goal list: the goals of the shown categories (narrowed
    // by the search word and show completed), the selected row kept, then the step list of the selected goal
    // and the step buttons. The step list: the steps of the goal on row `goalRow` of the goal list.
    void DBpopulateCatsList();
    void DBpopulateGoalsBox();
    void DBpopulateStepsBox(int goalRow);
    // Start-up, during its pause: reads ahead the goals of the goal list's first screen only. Until the
    // opening's own fill (DBpopulateFirstGoals) the goal list is filled from the rows read ahead.
    void readFirstScreenAhead();
    // The goal list's first fill at opening. When the rows read ahead are not all of them, the rest is filled
    // right after the window's first paint, and before any input reaches the application.
    void DBpopulateFirstGoals();
    // Fills the rest of a goal list that holds the rows read ahead only; nothing for a complete list.
    void completeGoalsBox();
    bool goalsBoxComplete() const { return !m_goalsToComplete; }

    // The search word as typed; the board's refresh fills the lists with it.
    void PerformSearch(const QString& text);

    // Category list and the Manage Categories button.
    bool CatsList_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell);
    bool CatsList_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    bool CatsList_CellClick(int row, int column, int x, int y);
    CellAccessibility CatsList_CellAccessibility(int row, int column) const;
    void CatsList_GotFocus();
    void butEdit_Action();
    winEditCategories* categoryManager(); // created hidden on first use
    // Goal list drawing and focus.
    bool GoalsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell);
    bool GoalsBox_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    CellAccessibility GoalsBox_CellAccessibility(int row, int column) const;
    void GoalsBox_GotFocus();
    void GoalsBox_EnableMenuItems();
    // Step list drawing and focus.
    bool StepsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell);
    bool StepsBox_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    CellAccessibility StepsBox_CellAccessibility(int row, int column) const;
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

    // Attaches the handlers to the controls, and the refill to the store; again after a test replaced them.
    void wireLists();

    // A cell's goal or step opened for typing in the lists: false when the lists do not hold it.
    bool openCellInLists(const GridStep& cell);

private:
    bool everyCategoryShown() const; // the All row reads ticked
    WindowHost& host() const { return m_links.host(); }
    bool soundsOn() const;
    // Whether the action stood: false when it failed and was rolled back, also at its commit.
    template <typename Work> bool action(Work work);
    int selectedGoal() const;
    void selectGoal(int goalId);
    bool boardShows(int goalId, bool orTheGoal) const;
    bool boardHasEmptyCell() const;
    int firstShownCategory() const;
    void updateGrid(bool rattle) { m_links.updateGrid(rattle); }
    void stopCompletion();

    Links m_links;
    winEditCategories* catManagerWindow = nullptr;
    // The store's refill as it was before these lists took it, given back when they go.
    std::function<void()> m_previousRefill;
    GoalLists* m_previousRefiller = nullptr;
    bool m_firstScreen = false;      // opening: the goal list is filled from the rows read ahead
    bool m_goalsToComplete = false;  // the goal list holds the rows read ahead only
    QObject* m_completion = nullptr; // completes it after the first paint or at the first input
};
