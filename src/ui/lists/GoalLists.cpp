// The lists made from the window's controls, their handlers attached; and what their edits share.
#include "ui/lists/GoalLists.h"

#include "platform/sql/SqlText.h"
#include "prefs/QMpreferences.h"
#include "store/DatabaseMethods.h"
#include "ui/lists/ListEditing.h"
#include "ui/shared/ListRows.h"

using listedit::idIn;

GoalLists::GoalLists(const ListControls& controls, Links links, QObject* parent)
    : QObject(parent), ListControls(controls), m_links(std::move(links)) {
    wireLists();
}

namespace {
// The lists whose refill the store calls after it adds or removes a goal or step.
GoalLists*& storeRefiller() {
    static GoalLists* lists = nullptr;
    return lists;
}
} // namespace

// The lists made last refill on the store's call; when they go, the lists before them take it back.
GoalLists::~GoalLists() {
    if (storeRefiller() != this) return;
    storeHooks().populateGoalsBox = std::move(m_previousRefill);
    storeRefiller() = m_previousRefiller;
}

bool GoalLists::soundsOn() const {
    const QMpreferences* p = host().prefs.get();
    return p && p->soundfx;
}

int GoalLists::selectedGoal() const {
    return idIn(GoalsBox, GoalsBox->listIndex(), GoalsBoxRow::Id);
}

// Selects the goal's row again after a refill that may have moved it; a goal that is no longer listed leaves
// the selection the refill kept.
void GoalLists::selectGoal(int goalId) {
    ListBox* goals = GoalsBox;
    for (int row = 0; row < goals->listCount(); ++row) {
        if (idIn(goals, row, GoalsBoxRow::Id) == goalId) {
            goals->setListIndex(row);
            return;
        }
    }
}

// Whether a board cell shows one of the goal's steps, or (`orTheGoal`) the goal itself.
bool GoalLists::boardShows(int goalId, bool orTheGoal) const {
    const std::array<GridStep, 10>& cells = m_links.boardCells();
    for (int k = 1; k <= 9; ++k) {
        const GridStep& cell = cells[static_cast<size_t>(k)];
        if ((orTheGoal && cell.id == goalId) || sqltext::leadingInt(cell.parentid) == goalId) return true;
    }
    return false;
}

void GoalLists::wireLists() {
    // A screen reader's cell of a row stays with its category, goal or step through the refills.
    CatsList->setRowIdentityColumn(CatsListRow::Id);
    GoalsBox->setRowIdentityColumn(GoalsBoxRow::Id);
    StepsBox->setRowIdentityColumn(StepsBoxRow::Id);
    CatsList->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize cell) {
        return CatsList_CellBackgroundPaint(g, row, column, cell);
    };
    CatsList->onCellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return CatsList_CellTextPaint(g, row, column, x, y);
    };
    CatsList->onCellClick = [this](int row, int column, int x, int y) {
        return CatsList_CellClick(row, column, x, y);
    };
    CatsList->onCellAccessibility = [this](int row, int column) {
        return CatsList_CellAccessibility(row, column);
    };
    CatsList->onGotFocus = [this] { CatsList_GotFocus(); };
    butEdit->onAction = [this] { butEdit_Action(); };

    GoalsBox->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize cell) {
        return GoalsBox_CellBackgroundPaint(g, row, column, cell);
    };
    GoalsBox->onCellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return GoalsBox_CellTextPaint(g, row, column, x, y);
    };
    GoalsBox->onCellAccessibility = [this](int row, int column) {
        return GoalsBox_CellAccessibility(row, column);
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
    GoalsBox->onDragReorderRows = [this](int newPosition, int parentRow) {
        return GoalsBox_DragReorderRows(newPosition, parentRow);
    };
    GoalsBox->onDropObject = [this] { GoalsBox_DropObject(); };
    draggoalstimer->onAction = [this] { draggoalstimer_Action(); };
    GoalsBox->onConstructContextualMenu = [this](QMenu& base, int x, int y) {
        return GoalsBox_ConstructContextualMenu(base, x, y);
    };
    GoalsBox->onContextualMenuAction = [this](QAction* hitItem) {
        return GoalsBox_ContextualMenuAction(hitItem);
    };
    butviewdone->onOpen = [this] { butviewdone_Open(); };
    butviewdone->onAction = [this] { butviewdone_Action(); };
    // The box's change in code raises its action too; connected once however often the lists are wired.
    connect(viewdone, &QCheckBox::toggled, this, &GoalLists::viewdone_Action, Qt::UniqueConnection);

    StepsBox->onCellBackgroundPaint = [this](QPainter& g, int row, int column, QSize cell) {
        return StepsBox_CellBackgroundPaint(g, row, column, cell);
    };
    StepsBox->onCellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return StepsBox_CellTextPaint(g, row, column, x, y);
    };
    StepsBox->onCellAccessibility = [this](int row, int column) {
        return StepsBox_CellAccessibility(row, column);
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
    stepsPane->setCursor(Qt::ArrowCursor);

    // The store refills the goal list after it adds or removes a goal or step.
    if (storeRefiller() != this) {
        m_previousRefill = storeHooks().populateGoalsBox;
        m_previousRefiller = storeRefiller();
        storeRefiller() = this;
    }
    storeHooks().populateGoalsBox = [this] { DBpopulateGoalsBox(); };
}

namespace {

// The first row whose hidden id column names `id`; -1 when the list holds none.
int rowWithId(const ListBox* list, int column, int id) {
    for (int row = 0; row < list->listCount(); ++row) {
        const QVariant value = sqltext::id(list->cell(row, column));
        if (!value.isNull() && value.toInt() == id) return row;
    }
    return -1;
}

} // namespace

bool GoalLists::openCellInLists(const GridStep& cell) {
    const int goalId = sqltext::leadingInt(cell.parentid);
    if (goalId == 0) {
        const int row = rowWithId(GoalsBox, GoalsBoxRow::Id, cell.id);
        if (row < 0) return false;
        GoalsBox->setListIndex(row);
        GoalsBox->editCell(row, GoalsBoxRow::Name);
        return GoalsBox->isEditing();
    }
    const int goalRow = rowWithId(GoalsBox, GoalsBoxRow::Id, goalId);
    if (goalRow < 0) return false;
    GoalsBox->setListIndex(goalRow);
    DBpopulateStepsBox(goalRow);
    const int stepRow = rowWithId(StepsBox, StepsBoxRow::Id, cell.id);
    if (stepRow < 0) return false; // the goal stays selected with its steps listed
    StepsBox->setListIndex(stepRow);
    StepsBox->editCell(stepRow, StepsBoxRow::Name);
    return StepsBox->isEditing();
}
