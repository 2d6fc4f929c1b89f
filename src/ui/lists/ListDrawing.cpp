// How the goal list and the step list draw their cells: the list draws no background of its own on a stored
// row, so the selected row shows in the category's colour, and the rows below the last are grey.
#include "menubar/Menu.h"
#include "platform/sql/SqlText.h"
#include "resources/Resources.h"
#include "ui/lists/GoalLists.h"
#include "ui/shared/ListRows.h"

#include <QPainter>
#include <cmath>

namespace {

// A fill covers the whole row: the list keeps the pixels of its rules out of the painter's reach.
constexpr int kFillHeight = ListBox::kRowHeight;
// Tick icons in both lists are drawn into a square of this side, whatever the pixmap's own size.
constexpr int kIconSide = 21;

// Pending rows carry orders from 1 up and completed rows 0 or below, so "3" reads as pending and
// "0" or "-2" as completed.
bool completedOrder(const QString& orderText) {
    return sqltext::leadingInt(orderText) < 1;
}

// The font and pen stay set on the painter, so the text the list draws after a false return uses
// them.
void setTextStyle(QPainter& g, bool italic, const QColor& colour) {
    QFont f = g.font();
    f.setItalic(italic);
    g.setFont(f);
    g.setPen(colour);
}

} // namespace

bool GoalLists::GoalsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell) {
    ListBox* list = GoalsBox;
    // Rows past the last are filled grey over the whole cell.
    if (row >= list->listCount()) {
        g.fillRect(QRect(QPoint(0, 0), cell), listcolor::EmptyRow);
        return true;
    }
    const bool completed = completedOrder(list->cell(row, GoalsBoxRow::Order));
    // Returning true only for the Order and Name columns leaves the other cells of this row to the
    // list's own background.
    if (!completed && list->cell(row, GoalsBoxRow::Completed).isEmpty()) {
        // A new goal's row while its name is typed: the editor sits in the name column.
        return column == GoalsBoxRow::Order || column == GoalsBoxRow::Name;
    }

    const QColor category = listcolor::fromText(list->cell(row, GoalsBoxRow::Color));
    const bool selected = row == list->listIndex();
    const auto fill = [&](const QColor& colour) {
        g.fillRect(QRect(0, 0, list->actualColumnWidth(column), kFillHeight), colour);
    };
    // Unselected tick, priority and name cells get no fill here, and the true return keeps the
    // list from drawing one; the category name cell always shows its colour.
    if (selected && (column == GoalsBoxRow::Tick || column == GoalsBoxRow::Priority)) fill(Qt::white);
    if (selected && column == GoalsBoxRow::Name) fill(category);
    if (column == GoalsBoxRow::CategoryName) fill(category);

    // The star is centred by the tick column's width too: with a width of 25 and a 21-pixel icon,
    // d = 2 and the icon sits at (2, 2), with the same offset used across and down.
    const int tickWidth = list->actualColumnWidth(GoalsBoxRow::Tick);
    if (column == GoalsBoxRow::Tick) {
        // Completed shows the green tick; a pending goal with steps shows the steps icon, since
        // its steps decide when it is done; any other pending goal shows the grey tick.
        const QPixmap pic = completed ? builtin::greentickicon3()
                            : list->cell(row, GoalsBoxRow::HasSteps) == listtext::True
                                ? builtin::greystepsicon3()
                                : builtin::greytickicon3();
        const int d = (tickWidth - pic.width()) / 2;
        g.drawPixmap(QRect(d, d, kIconSide, kIconSide), pic);
    } else if (column == GoalsBoxRow::Priority) {
        // The star is drawn into a square as wide as the tick column, so the pixmap is scaled to
        // that width.
        const QPixmap pic = completed ? builtin::nopriorityicon3()
                            : list->cell(row, GoalsBoxRow::HasPriority) == listtext::True
                                ? builtin::truepriorityicon2()
                                : builtin::falsepriorityicon3();
        const int d = (tickWidth - pic.width()) / 2;
        g.drawPixmap(QRect(d, d, tickWidth, tickWidth), pic);
    }
    return true;
}

bool GoalLists::GoalsBox_CellTextPaint(QPainter& g, int row, int column, int, int) {
    ListBox* list = GoalsBox;
    const bool selected = row == list->listIndex();
    // Only a completed row's name is italic; the selected row's text is white to stand on the
    // filled colours.
    if (completedOrder(list->cell(row, GoalsBoxRow::Order)) && column == GoalsBoxRow::Name)
        setTextStyle(g, true, selected ? QColor(Qt::white) : listcolor::CompletedText);
    else if (selected)
        setTextStyle(g, false, Qt::white);
    else if (column == GoalsBoxRow::CategoryName) // drawn on the category's colour
        setTextStyle(g, false, listcolor::nameOn(listcolor::fromText(list->cell(row, GoalsBoxRow::Color))));
    else
        setTextStyle(g, false, Qt::black);
    // False lets the list draw the text with the style just set.
    return false;
}

// The tick and the star read as the boxes they are painted as; a completed goal's star shows none, and a
// new goal's row while its name is typed shows neither.
CellAccessibility GoalLists::GoalsBox_CellAccessibility(int row, int column) const {
    const ListBox* list = GoalsBox;
    const bool completed = completedOrder(list->cell(row, GoalsBoxRow::Order));
    if (!completed && list->cell(row, GoalsBoxRow::Completed).isEmpty()) return {};
    if (column == GoalsBoxRow::Tick) {
        // A pending goal with steps reads as done by its steps; the box is checked only when the
        // goal is completed.
        const bool bySteps = !completed && list->cell(row, GoalsBoxRow::HasSteps) == listtext::True;
        return {bySteps ? listtext::DoneBySteps : listtext::Done, completed};
    }
    if (column == GoalsBoxRow::Priority)
        return {listtext::Priority,
                !completed && list->cell(row, GoalsBoxRow::HasPriority) == listtext::True};
    return {};
}

void GoalLists::GoalsBox_GotFocus() {
    state.Focus = QStringLiteral("goals");
}

void GoalLists::GoalsBox_EnableMenuItems() {
    // Copy is offered only while a cell is being edited.
    if (MenuItem* copy = EditCopy()) copy->setEnabled(state.cellEdit);
}

bool GoalLists::StepsBox_CellBackgroundPaint(QPainter& g, int row, int column, QSize) {
    ListBox* list = StepsBox;
    if (row >= list->listCount()) {
        // Below the last step, one grey fill as wide as the viewport and 100 pixels high is drawn.
        g.fillRect(QRect(0, 0, list->viewport()->width(), 100), listcolor::EmptyRow);
        return true;
    }
    const bool completed = completedOrder(list->cell(row, StepsBoxRow::Order));
    const bool selected = row == list->listIndex();
    // A pending step whose Match cell is False is greyed: its tick cell white, every other cell
    // grey to the name column's width.
    const bool miss = !completed && list->cell(row, StepsBoxRow::Match) == listtext::False;
    const auto fill = [&](const QColor& colour, int widthColumn) {
        g.fillRect(QRect(0, 0, list->actualColumnWidth(widthColumn), kFillHeight), colour);
    };
    // The selected step takes the colour of the selected goal's category.
    const auto goalColour = [&] {
        const int goal = GoalsBox->listIndex();
        return goal >= 0 ? listcolor::fromText(GoalsBox->cell(goal, GoalsBoxRow::Color))
                         : listcolor::EmptyRow;
    };

    if (miss) {
        if (column == StepsBoxRow::Tick)
            fill(Qt::white, column);
        else
            fill(listcolor::EmptyRow, StepsBoxRow::Name);
    } else if (selected) {
        if (column == StepsBoxRow::Tick)
            fill(Qt::white, column);
        else if (column == StepsBoxRow::Name)
            fill(goalColour(), column);
    } else if (completed) {
        // An unselected completed step is white in every column.
        fill(Qt::white, column);
    }

    if (column == StepsBoxRow::Tick) {
        const QPixmap pic = completed ? builtin::greentickicon3() : builtin::greytickicon3();
        // Centring rounds half away from zero: a 30-pixel column and a 21-pixel icon give 15 -
        // 10.5 = 4.5, so p = 5 across and down.
        const int p =
            static_cast<int>(std::lround(list->actualColumnWidth(column) / 2.0 - pic.width() / 2.0));
        g.drawPixmap(QRect(p, p, kIconSide, kIconSide), pic);
    }
    return true;
}

bool GoalLists::StepsBox_CellTextPaint(QPainter& g, int row, int column, int, int) {
    ListBox* list = StepsBox;
    const bool selected = row == list->listIndex();
    // Steps take the same text styles as goals, without the category column's colour.
    if (completedOrder(list->cell(row, StepsBoxRow::Order)) && column == StepsBoxRow::Name)
        setTextStyle(g, true, selected ? QColor(Qt::white) : listcolor::CompletedText);
    else
        setTextStyle(g, false, selected ? QColor(Qt::white) : QColor(Qt::black));
    return false;
}

CellAccessibility GoalLists::StepsBox_CellAccessibility(int row, int column) const {
    // Only the tick cell reads as a box, checked when the step is completed.
    if (column != StepsBoxRow::Tick) return {};
    return {listtext::Done, completedOrder(StepsBox->cell(row, StepsBoxRow::Order))};
}

void GoalLists::StepsBox_GotFocus() {
    // The Focus value names the list that last took focus, "steps" here and "goals" for the goal
    // list.
    state.Focus = QStringLiteral("steps");
}
