#include "print/PrintList.h"

#include "platform/system/Services.h"
#include "store/ListQueries.h"
#include "store/PrintQueries.h"

namespace {
// From this many shown categories on, every category's goals are read at once (see
// PrintQuery::pendingGoalsOfEveryCategory); fewer are read one by one, which reads nothing of the others.
constexpr size_t kOneReadFrom = 8;
} // namespace

PrintList DBpopulatePrintGoalsBox(const ViewInputs& view, int printmultisteps) {
    PrintList list;
    std::optional<std::map<qint64, QVector<PrintQuery::GoalRow>>> every;
    if (view.shownCategoryIds.size() >= kOneReadFrom) {
        every = PrintQuery::pendingGoalsOfEveryCategory(view.searchWord, printmultisteps);
        if (!every) return list;
    }
    for (int categoryId : view.shownCategoryIds) {
        services::yieldToEventLoop();
        const std::optional<ListQuery::CategoryRow> category = ListQuery::category(categoryId);
        if (!category) continue;
        std::optional<QVector<PrintQuery::GoalRow>> goals;
        if (every) {
            if (const auto found = every->find(categoryId); found != every->end())
                goals = std::move(found->second);
        } else {
            goals = PrintQuery::pendingGoals(categoryId, view.searchWord, printmultisteps);
        }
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
