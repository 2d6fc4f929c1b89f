#pragma once
// The board of the main window: the nine cells, the rattle, back-burner and done boxes, the draw and the
// in-place refill, the cells' layout in their pane, and what a cell does to the lists (opened for typing) and
// to the store (dropped on a box). Built by the window with the controls it laid out, the lists and the
// sounds; it reaches nothing else of the window.
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/WindowSplitter.h"
#include "ui/grid/DoubleClickCanvas.h"
#include "ui/shared/GridStep.h"
#include "ui/shared/ViewInputs.h"
#include "ui/shared/WindowHost.h"

#include <QObject>
#include <array>
#include <functional>
#include <vector>

class GoalLists;

// The controls the board works, laid out by the window.
struct BoardControls {
    QWidget* content = nullptr; // the window's content area: repainted after a refresh
    AnchorLayout* layout = nullptr;
    QWidget* pane = nullptr; // the board's pane (rect2), left of the bar
    QWidget* GridRectangle = nullptr;
    WindowSplitter* WindowSplitter2 = nullptr; // the bar below the board: the cells' text shrinks with it
    std::array<DoubleClickCanvas*, 10> StepCanvas{}; // 1 to 9
    Canvas* RattleCanvas = nullptr;
    Canvas* BackburnerCanvas = nullptr;
    Canvas* DoneCanvas = nullptr;

    // The controls of these names from a window that has them: the main window, or a test's stand-in for it.
    template <class Window> static BoardControls of(const Window& w, QWidget* content, AnchorLayout* layout) {
        return {.content = content,
                .layout = layout,
                .pane = w.rect2,
                .GridRectangle = w.GridRectangle,
                .WindowSplitter2 = w.WindowSplitter2,
                .StepCanvas = w.StepCanvas,
                .RattleCanvas = w.RattleCanvas,
                .BackburnerCanvas = w.BackburnerCanvas,
                .DoneCanvas = w.DoneCanvas};
    }
};

class BoardView : public QObject, private BoardControls {
    Q_OBJECT
public:
    // What the board calls beyond itself: the application's host, the view's inputs as the window builds
    // them, the lists pane docked away and bringing it back, and the sounds.
    struct Links {
        std::function<WindowHost&()> host;
        std::function<ViewInputs()> viewInputs;
        std::function<bool()> listsDocked;
        std::function<void()> showLists;
        const SoundPlayer* rattle = nullptr;
        const SoundPlayer* backburner = nullptr;
        const SoundPlayer* tick = nullptr;
    };
    BoardView(const BoardControls& controls, GoalLists& lists, Links links, QObject* parent = nullptr);
    ~BoardView() override;

    // What the nine cells show and the boxes' looks.
    struct State {
        std::array<GridStep, 10> gs{};   // the cell records, 1 to 9
        std::array<int, 10> gridstep{};  // the step id shown in each cell, 1 to 9 (0: empty)
        std::vector<int> gridgoal;       // the entries chosen by the last choice
        int dragging = 0;                // the cell being dragged out (0: none)
        int backburner_id = 0;           // the goal going to the back burner, left out of the refill
        bool rattlePressed = false;      // the rattle box shows its pressed picture until the board is drawn
        bool backburnerDragOver = false; // a board cell is dragged over the box: it shows its "on" look
        bool doneDragOver = false;
        bool layingOutBoard = false;
    } state;

    // Told of every board refresh (tests follow the handlers by it).
    std::function<void(bool rattle)> onUpdateGrid;

    // The entry points: a new draw (its views counted), the in-place refill of the cells whose item is no
    // longer chosen, and the nine cell records rebuilt from the cell ids, then the window repainted.
    void DBpopulateGrid();
    void DBreplaceGrid();
    void DBpopulateGridStep();
    void remembergrid();
    void updateGrid(bool rattle);
    // After a user action that the store rolled back: the category, goal and step lists read again, and the
    // board as it stood when the action began, less any cell whose item the store no longer lets it show.
    void showStoreAfterRollback();
    // Makes this board the one the store tells of the beginning of each user action and of a rollback; done
    // when it is made, and again by whoever replaced the store's hooks meanwhile.
    void wireStore();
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

private:
    void wire(); // attaches the handlers to the controls
    WindowHost& host() const { return m_links.host(); }
    bool soundsOn() const;
    // The goal or step of a cell opened for typing in the lists; false when the lists do not hold it.
    bool openCellInLists(int index);
    static void showDragOver(Canvas* box, bool& flag, bool on);
    // A board cell dropped on the done box, or on the back-burner box: one user action.
    void dropOnBox(Canvas* box, bool& dragOver, const QString& payload, bool backBurner);

    GoalLists& m_lists;
    Links m_links;
    // The cells as the running user action found them.
    struct BeforeAction {
        std::array<int, 10> gridstep{};
        std::vector<int> gridgoal;
        int backburner_id = 0;
    } m_beforeAction;
    // The board that was told of actions before this one, and its hooks, given back when this one goes.
    BoardView* m_previousBoard = nullptr;
    std::function<void()> m_previousBegins, m_previousRolledBack;
};
