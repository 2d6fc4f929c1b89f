// The category list: its drawing, showing, hiding and soloing categories, and the Manage Categories button
// with the category manager it opens.
#include "menubar/Menu.h"
#include "platform/sql/SqlText.h"
#include "platform/system/DesktopServices.h"
#include "platform/system/Services.h"
#include "platform/system/Timings.h"
#include "resources/Resources.h"
#include "store/DatabaseMethods.h"
#include "store/ListQueries.h"
#include "ui/categories/winEditCategories.h"
#include "ui/lists/GoalLists.h"
#include "ui/lists/ListFills.h"
#include "ui/shared/ListRows.h"

#include <QPainter>

namespace {

// Up to this many rows (the All row included) the area below the last row is painted like the pane around
// the list; a longer list shows its own background there.
constexpr int kPaintedEmptyAreaRows = 26;

void writeOnView(const QString& categoryId, bool shown) {
    ListQuery::setShown(sqltext::id(categoryId), shown);
}

// A category row's colour in a column: its own, or grey for the name of a hidden category.
QColor catsRowFill(const ListBox* list, int row, int column) {
    const bool shown = list->cell(row, CatsListRow::OnView) == listtext::True;
    if (column == CatsListRow::Name && !shown) return listcolor::EmptyRow;
    return listcolor::fromText(list->cell(row, CatsListRow::Color));
}

} // namespace

bool GoalLists::CatsList_CellBackgroundPaint(QPainter& g, int row, int column, QSize cell) {
    ListBox* list = CatsList;
    if (row >= list->listCount()) {
        if (list->listCount() > kPaintedEmptyAreaRows) return false;
        g.fillRect(QRect(0, 0, list->viewport()->width(), 100), listcolor::CatsEmptyArea);
        return true;
    }
    if (column == CatsListRow::Name || column == CatsListRow::Swatch)
        g.fillRect(QRect(0, 0, list->actualColumnWidth(column), cell.height()),
                   catsRowFill(list, row, column));
    return true;
}

bool GoalLists::CatsList_CellTextPaint(QPainter& g, int row, int column, int, int) {
    if (row < CatsList->listCount() && (column == CatsListRow::Name || column == CatsListRow::Swatch))
        g.setPen(listcolor::nameOn(catsRowFill(CatsList, row, column)));
    return false;
}

// Whether every category row's goals are shown. The All row's own flag says so only after a refill: showing
// the last hidden category changes no other row.
bool GoalLists::everyCategoryShown() const {
    for (int row = 1; row < CatsList->listCount(); ++row)
        if (CatsList->cell(row, CatsListRow::OnView) != listtext::True) return false;
    return true;
}

// A category's row reads its name, ticked while its goals are shown (painted in its colour, not grey): a
// click shows or hides them. The All row is ticked while every category is shown.
CellAccessibility GoalLists::CatsList_CellAccessibility(int row, int column) const {
    if (column != CatsListRow::Name) return {};
    if (row == 0) return {QString(), everyCategoryShown()};
    return {QString(), CatsList->cell(row, CatsListRow::OnView) == listtext::True};
}

bool GoalLists::CatsList_CellClick(int row, int column, int, int) {
    timings::action("category-click");
    DatabaseMethods::StoreAction action; // one transaction, one alert
    ListBox* list = CatsList;
    const int last = list->listCount() - 1;
    const auto shownAt = [&](int r) { return list->cell(r, CatsListRow::OnView) == listtext::True; };
    const auto setShown = [&](int r, bool on) {
        writeOnView(list->cell(r, CatsListRow::Id), on);
        list->setCell(r, CatsListRow::OnView, on ? listtext::True : listtext::False);
    };
    const bool allTicked = everyCategoryShown();

    if (row == 0 && column == CatsListRow::Name) {
        bool everyShown = true;
        for (int r = 1; r <= last; ++r) {
            services::yieldToEventLoop();
            if (!shownAt(r)) {
                everyShown = false;
                break;
            }
        }
        // All shown: hide them all; otherwise show them all.
        for (int r = 1; r <= last; ++r) {
            setShown(r, !everyShown);
            services::yieldToEventLoop();
        }
        DBpopulateCatsList();
    } else if (row >= 1 && row <= last && column == CatsListRow::Name) {
        // Option is read now, not from the click's own modifiers.
        if (!keyboard::optionKey()) {
            if (shownAt(row)) {
                setShown(row, false);
                list->setCell(0, CatsListRow::OnView, listtext::False);
            } else {
                setShown(row, true);
            }
        } else {
            for (int r = 1; r <= last; ++r) {
                setShown(r, false);
                services::yieldToEventLoop();
            }
            list->setCell(0, CatsListRow::OnView, listtext::False);
            setShown(row, true);
            DBpopulateCatsList();
        }
    }

    // The All row reads the category rows, which the refills above found as the click left them.
    if (list->listCount() > 0 && everyCategoryShown() != allTicked)
        list->announceChecked(0, CatsListRow::Name);
    updateGrid(true);
    list->setListIndex(-1);
    list->viewport()->repaint();
    // Handled: the list must not select the clicked row, so that no row of it is ever selected.
    return true;
}

void GoalLists::CatsList_GotFocus() {
    GoalsBox->setFocus(Qt::OtherFocusReason);
}

winEditCategories* GoalLists::categoryManager() {
    if (!catManagerWindow) {
        CategoryManagerHooks hooks;
        hooks.palette = [this](int entry) {
            return entry >= 1 && entry <= 10 ? host().catCol[entry] : QColor();
        };
        hooks.buttonPieces = PlasticButtonPieces::fromPictures(&resources::picture);
        hooks.mainWindowBounds = [this] {
            return QRect(content->mapToGlobal(QPoint(0, 0)), content->size());
        };
        hooks.enableEditMenu = [](bool on) {
            if (MenuItem* edit = EditMenu()) edit->setEnabled(on);
        };
        hooks.enableEditCopy = [](bool on) {
            if (MenuItem* copy = EditCopy()) copy->setEnabled(on);
        };
        hooks.refreshAfterCommit = [this] {
            DatabaseMethods::StoreAction action; // one transaction, one alert
            DBpopulateCatsList();
            content->window()->update();
            updateGrid(false);
        };
        catManagerWindow = new winEditCategories(std::move(hooks), content->window());
    }
    return catManagerWindow;
}

void GoalLists::butEdit_Action() {
    categoryManager()->openingSequence();
}
