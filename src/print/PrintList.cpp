#include "print/PrintList.h"

#include "platform/system/Services.h"
#include "store/ListQueries.h"
#include "store/PrintQueries.h"

PrintList DBpopulatePrintGoalsBox(const ViewInputs& view, int printmultisteps) {
    PrintList list;
    for (int categoryId : view.shownCategoryIds) {
        services::yieldToEventLoop();
        const std::optional<ListQuery::CategoryRow> category = ListQuery::category(categoryId);
        if (!category) continue;
        const std::optional<QVector<PrintQuery::GoalRow>> goals =
            PrintQuery::pendingGoals(categoryId, view.searchWord, printmultisteps);
        if (!goals || goals->isEmpty()) continue; // a category without a goal to print gets no heading
        list.append({QString(), category->name, category->color, printrow::Cat});
        for (const PrintQuery::GoalRow& goal : *goals) {
            list.append({QString(), goal.name, category->color, printrow::Goal});
            DBpopulatePrintStepsBox(goal.steps, category->color, list);
        }
    }
    return list;
}

void DBpopulatePrintStepsBox(const QStringList& steps, const QString& colour, PrintList& list) {
    for (const QString& name : steps)
        list.append({printrow::PendingStep, name, colour, printrow::Step});
}
