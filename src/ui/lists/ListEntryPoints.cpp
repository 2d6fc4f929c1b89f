// The lists' fills: each builds the view's inputs once, asks the fills for the rows and writes them into the
// lists; and the search, which hands the typed word to the board and the lists.
#include "menubar/Menu.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "ui/categories/winEditCategories.h"
#include "ui/lists/GoalLists.h"
#include "ui/lists/ListFills.h"
#include "ui/shared/ListRows.h"

void GoalLists::PerformSearch(const QString& text) {
    DatabaseMethods::StoreAction action; // one transaction, one alert
    // Kept as typed: every statement that uses the word binds it.
    state.searchword = text;
    updateGrid(false);
}

namespace {

// All rows in one change of the list: row by row, each insertion made the view lay out its rows again.
void writeRows(ListBox* list, QVector<QStringList> rows) {
    list->setRows(std::move(rows));
}

} // namespace

void GoalLists::DBpopulateCatsList() {
    const auto fill = listfill::categoryRows();
    if (!fill) { // the list and the submenu keep what they showed
        categoryManager()->updateCatsbuts();
        return;
    }
    ListBox* list = CatsList;
    writeRows(list, fill->rows);
    list->setListIndex(-1);
    // Entry k of Assign Category stands for the category of order k + 1, that is category-list row k + 1.
    Menu::instance().rebuildCategoryItems(fill->names);
    categoryManager()->updateCatsbuts();
}

void GoalLists::DBpopulateGoalsBox() {
    ListBox* goals = GoalsBox;
    const int remembered = std::max(0, goals->listIndex());
    // What the rows were filled from, kept on the list itself. A refill from the same inputs and the same
    // store, of a list nobody has changed since, would write the very rows it shows (a rattle only counts
    // views): it is left out.
    static const char* const kFilledFrom = "qmFilledFrom";
    const ViewInputs view = m_links.viewInputs();
    const auto filledFrom = [&] {
        QStringList key;
        for (int id : view.shownCategoryIds)
            key << QString::number(id);
        key << view.searchWord << (view.showCompleted ? listtext::True : listtext::False)
            << DatabaseMethods::DBcontentVersion() << QString::number(goals->contentGeneration());
        return key.join(QChar(0x1f));
    };
    if (goals->property(kFilledFrom).toString() != filledFrom()) {
        bool whole = true;
        writeRows(goals, listfill::goalRows(view, &whole));
        // A list that misses a category after a failed read is filled again next time.
        goals->setProperty(kFilledFrom, whole ? filledFrom() : QString());
    }
    goals->setListIndex(remembered);
    goals->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    StepsBox->setListIndex(-1);
    DBpopulateStepsBox(goals->listIndex());
    // The step buttons and File > New Step follow the goal selection the fill left, from the first fill at
    // opening on: with no goal selected there is nothing to add a step to.
    updateStepsbuts();
}

void GoalLists::DBpopulateStepsBox(int goalRow) {
    ListBox* goals = GoalsBox;
    ListBox* steps = StepsBox;
    // A row that names no goal gives an empty id, which selects nothing.
    const QString goalId =
        goalRow >= 0 && goalRow < goals->listCount() ? goals->cell(goalRow, GoalsBoxRow::Id) : QString();
    const auto rows = listfill::stepRows(goalId, m_links.viewInputs());
    if (!rows) return; // the list keeps its rows and its selection
    const int remembered = steps->listIndex();
    writeRows(steps, *rows);
    steps->setListIndex(remembered);
    steps->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
