// Attaches the lists' handlers to the main window's controls.
#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

// Each control's callback member is set to a lambda that forwards its arguments to the window's
// handler of the same name, and returns that handler's result where the callback expects one. The
// category list, the goal list and the step list each get their paint, focus, click and selection
// callbacks; the goal and step lists also get editing and drag-reorder callbacks, and each has a
// timer that runs after a drag. The store's goal-list refill hook is set last. Each callback is
// replaced by plain assignment, so wiring again does not stack handlers.
void winMain::wireLists() {
    // Every lambda captures this, so a control may call it only while this window exists.
    CatsList->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize cell) {
        return CatsList_CellBackgroundPaint(g, row, column, cell);
    };
    CatsList->onCellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return CatsList_CellTextPaint(g, row, column, x, y);
    };
    CatsList->onCellClick = [this](int row, int column, int x, int y) {
        return CatsList_CellClick(row, column, x, y);
    };
    CatsList->onGotFocus = [this] { CatsList_GotFocus(); };
    butEdit->onAction = [this] { butEdit_Action(); };

    // The goal list's paint and selection callbacks, as for the category list above.
    GoalsBox->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize cell) {
        return GoalsBox_CellBackgroundPaint(g, row, column, cell);
    };
    GoalsBox->onCellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return GoalsBox_CellTextPaint(g, row, column, x, y);
    };
    GoalsBox->onGotFocus = [this] { GoalsBox_GotFocus(); };
    GoalsBox->onChange = [this] { GoalsBox_Change(); };
    GoalsBox->onEnableMenuItems = [this] { GoalsBox_EnableMenuItems(); };
    // The goal list's edits: ticks, priorities, names, new goals and deletion.
    GoalsBox->onCellClick = [this](int row, int column, int x, int y) {
        return GoalsBox_CellClick(row, column, x, y);
    };
    GoalsBox->onDoubleClick = [this] { GoalsBox_DoubleClick(); };
    GoalsBox->onCellGotFocus = [this](int row, int column) { GoalsBox_CellGotFocus(row, column); };
    GoalsBox->onCellTextChange = [this](int row, int column) { GoalsBox_CellTextChange(row, column); };
    GoalsBox->onCellLostFocus = [this](int row, int column) { GoalsBox_CellLostFocus(row, column); };
    butGoalAdd->onAction = [this] { butGoalAdd_Action(); };
    butGoalDelete->onAction = [this] { butGoalDelete_Action(); };
    // Reordering, assigning a category and show completed.
    GoalsBox->onMouseDown = [this](int x, int y) { return GoalsBox_MouseDown(x, y); };
    // The list passes the drop position and a parent row; the handler's result goes back to the
    // list.
    GoalsBox->onDragReorderRows = [this](int newPosition, int parentRow) {
        return GoalsBox_DragReorderRows(newPosition, parentRow);
    };
    GoalsBox->onDropObject = [this] { GoalsBox_DropObject(); };
    // The timer's action is wired apart from the drag callback, so its handler runs when the timer
    // fires, not inside the drag.
    draggoalstimer->onAction = [this] { draggoalstimer_Action(); };
    GoalsBox->onConstructContextualMenu = [this](QMenu& base, int x, int y) {
        return GoalsBox_ConstructContextualMenu(base, x, y);
    };
    GoalsBox->onContextualMenuAction = [this](QAction* hitItem) {
        return GoalsBox_ContextualMenuAction(hitItem);
    };
    // The show-completed button has separate open and action handlers.
    butviewdone->onOpen = [this] { butviewdone_Open(); };
    butviewdone->onAction = [this] { butviewdone_Action(); };
    // The box's change in code raises its action too; connected once however often the lists are wired.
    connect(viewdone, &QCheckBox::toggled, this, &winMain::viewdone_Action, Qt::UniqueConnection);

    // The step list gets the same paint, focus and click callbacks as the goal list, with no
    // contextual menu or text-change callback.
    StepsBox->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize cell) {
        return StepsBox_CellBackgroundPaint(g, row, column, cell);
    };
    StepsBox->onCellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return StepsBox_CellTextPaint(g, row, column, x, y);
    };
    StepsBox->onGotFocus = [this] { StepsBox_GotFocus(); };
    StepsBox->onCellClick = [this](int row, int column, int x, int y) {
        return StepsBox_CellClick(row, column, x, y);
    };
    StepsBox->onDoubleClick = [this] { StepsBox_DoubleClick(); };
    StepsBox->onCellGotFocus = [this](int row, int column) { StepsBox_CellGotFocus(row, column); };
    StepsBox->onCellLostFocus = [this](int row, int column) { StepsBox_CellLostFocus(row, column); };
    StepsBox->onDragReorderRows = [this](int newPosition, int parentRow) {
        return StepsBox_DragReorderRows(newPosition, parentRow);
    };
    StepsBox->onDropObject = [this] { StepsBox_DropObject(); };
    StepsBox->onChange = [this] { StepsBox_Change(); };
    dragstepstimer->onAction = [this] { dragstepstimer_Action(); };
    butStepAdd->onAction = [this] { butStepAdd_Action(); };
    butStepDelete->onAction = [this] { butStepDelete_Action(); };
    // The steps pane keeps the standard arrow whatever the board's cells set.
    rect4->setCursor(Qt::ArrowCursor);

    // The store refills the goal list after it adds or removes a goal or step.
    storeHooks().populateGoalsBox = [] { DatabaseMethods::DBpopulateGoalsBox(); };
}
