#include "ui/lists/ListFills.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/ListQueries.h"
#include "ui/lists/ListRows.h"

namespace listfill {

namespace {

const QString& flag(bool on) {
    return on ? listtext::True : listtext::False;
}

} // namespace

std::optional<CategoryRows> categoryRows() {
    const auto cats = ListQuery::categories();
    if (!cats) return std::nullopt;
    CategoryRows out;
    out.rows.append(
        QStringList{QString(), listtext::All, QString(), QString(), listtext::AllRowColor, listtext::True});
    bool allShown = true;
    for (const ListQuery::CategoryRow& c : *cats) {
        out.rows.append(QStringList{c.order, c.name, QString(), c.id, c.color, c.onview});
        if (c.onview == listtext::False) allShown = false;
        out.names << c.name;
    }
    out.rows[0][CatsListRow::OnView] = flag(allShown);
    return out;
}

QVector<QStringList> goalRows(const ViewInputs& view) {
    QVector<QStringList> rows;
    for (int categoryId : view.shownCategoryIds) {
        // Every goal selected by the category's id is of that category.
        const auto cat = ListQuery::category(categoryId);
        if (!cat) continue;
        const auto goals = ListQuery::goals(categoryId, view.searchWord);
        if (!goals) continue;
        for (const ListQuery::GoalRow& g : *goals) {
            const bool completed = !g.completiondate.isEmpty();
            if (completed && !view.showCompleted) continue;
            rows.append(QStringList{g.order, QString(), QString(), g.name, cat->name, g.id, cat->id,
                                    cat->color, flag(completed), g.priority, g.hasSteps});
        }
        services::yieldToEventLoop();
    }
    return rows;
}

std::optional<QVector<QStringList>> stepRows(const QString& goalId, const ViewInputs& view) {
    const auto steps = ListQuery::steps(sqltext::id(goalId), view.searchWord);
    if (!steps) return std::nullopt;
    QVector<QStringList> rows;
    for (const ListQuery::StepRow& s : *steps) {
        if (!view.showCompleted && !s.completiondate.isEmpty()) continue;
        rows.append(QStringList{s.order, QString(), s.name, s.id, flag(s.matches)});
    }
    return rows;
}

} // namespace listfill
