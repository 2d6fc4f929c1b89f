#include "ui/lists/ListFills.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/ListQueries.h"
#include "ui/lists/ListRows.h"

#include <map>
#include <optional>
#include <vector>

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

namespace {

// From this many shown categories on, one read of every goal costs less than one read per category.
constexpr size_t kOneReadFrom = 8;

// The goal list's row of goal g of category cat; nothing when it is completed and completed goals are hidden.
std::optional<QStringList> goalRow(ListQuery::GoalRow&& g, const ListQuery::CategoryRow& cat,
                                   const ViewInputs& view) {
    const bool completed = !g.completiondate.isEmpty();
    if (completed && !view.showCompleted) return std::nullopt;
    QStringList row;
    row.reserve(GoalsBoxRow::HasSteps + 1);
    row << std::move(g.order) << QString() << QString() << std::move(g.name) << cat.name << std::move(g.id)
        << cat.id << cat.color << flag(completed) << std::move(g.priority) << std::move(g.hasSteps);
    return row;
}

} // namespace

QVector<QStringList> goalRows(const ViewInputs& view, bool* whole) {
    bool read = true;
    // Every goal selected by the category's id is of that category.
    std::vector<std::optional<ListQuery::CategoryRow>> cats;
    for (int categoryId : view.shownCategoryIds) {
        cats.push_back(ListQuery::category(categoryId));
        read = read && cats.back();
    }
    QVector<QStringList> rows;
    // Each row is made as it is read: nothing of it is kept on the way.
    if (view.shownCategoryIds.size() < kOneReadFrom) {
        for (size_t k = 0; k < cats.size(); ++k) {
            if (!cats[k]) continue;
            read = ListQuery::eachGoal(view.shownCategoryIds[k], view.searchWord,
                                       [&](ListQuery::GoalRow&& g) {
                                           if (auto row = goalRow(std::move(g), *cats[k], view))
                                               rows.append(std::move(*row));
                                       }) &&
                   read;
            services::yieldToEventLoop();
        }
    } else {
        // The rows of each shown category apart, then the categories in the list's order.
        std::map<qint64, size_t> place;
        for (size_t k = 0; k < cats.size(); ++k)
            if (cats[k]) place.try_emplace(view.shownCategoryIds[k], k);
        std::vector<QVector<QStringList>> perCategory(cats.size());
        read = ListQuery::eachGoalOfEveryCategory(
                   view.searchWord,
                   [&](qint64 categoryId, ListQuery::GoalRow&& g) {
                       const auto found = place.find(categoryId);
                       if (found == place.end()) return;
                       if (auto row = goalRow(std::move(g), *cats[found->second], view))
                           perCategory[found->second].append(std::move(*row));
                   }) &&
               read;
        qsizetype total = 0;
        for (const auto& part : perCategory)
            total += part.size();
        rows.reserve(total);
        for (auto& part : perCategory)
            for (QStringList& row : part)
                rows.append(std::move(row));
    }
    if (whole) *whole = read;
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
