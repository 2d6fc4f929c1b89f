#include "ui/lists/ListFills.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/ListQueries.h"
#include "store/StoreMessages.h"
#include "store/WordMatches.h"
#include "ui/shared/ListRows.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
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

// From this many categories to read on, one read of every goal costs less than one read per category.
constexpr size_t kOneReadFrom = 8;

// The goal list's row of goal g of category cat.
QStringList goalRow(ListQuery::GoalRow&& g, const ListQuery::CategoryRow& cat) {
    QStringList row;
    row.reserve(GoalsBoxRow::HasSteps + 1);
    const bool completed = !g.completiondate.isEmpty();
    row << std::move(g.order) << QString() << QString() << std::move(g.name) << cat.name << std::move(g.id)
        << cat.id << cat.color << flag(completed) << std::move(g.priority) << std::move(g.hasSteps);
    return row;
}

bool sameCategory(const ListQuery::CategoryRow& a, const ListQuery::CategoryRow& b) {
    return a.id == b.id && a.name == b.name && a.color == b.color;
}

void renameRows(std::pair<ListQuery::CategoryRow, QVector<QStringList>>& known,
                const ListQuery::CategoryRow& cat) {
    for (QStringList& row : known.second) {
        row[GoalsBoxRow::CategoryName] = cat.name;
        row[GoalsBoxRow::Color] = cat.color;
    }
    known.first = cat;
}

// The rows of every category read without a search word, every goal of each, completed ones included, kept
// until the store changes that category's goals (views counted and categories shown or hidden aside):
// showing or hiding a category or the completed goals, a rattle, and a search then read no goal again, and an
// edit reads again only the categories it changed.
struct ReadGoals {
    QString version; // the store's content version they were read at
    std::map<int, std::pair<ListQuery::CategoryRow, QVector<QStringList>>> categories;
};

ReadGoals& readGoals() {
    static ReadGoals r;
    return r;
}

// Reads again the rows of the goals `goals` of a kept category, each in its place; the category is dropped
// (to be read whole) when a row is not where it was or cannot be read.
void readRowsAgain(ReadGoals& cache, int categoryId, const std::set<qint64>& goals) {
    const auto known = cache.categories.find(categoryId);
    if (known == cache.categories.end()) return;
    auto& [cat, rows] = known->second;
    for (qint64 id : goals) {
        const QString text = QString::number(id);
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [&](const QStringList& row) { return row[GoalsBoxRow::Id] == text; });
        std::optional<ListQuery::GoalRow> row;
        if (at == rows.end() || !ListQuery::goal(categoryId, id, row) || !row ||
            row->order != (*at)[GoalsBoxRow::Order]) {
            cache.categories.erase(known);
            return;
        }
        *at = goalRow(std::move(*row), cat);
    }
}

// The goals that the search word selects: those whose name holds it and those one of whose steps' names does.
std::optional<std::unordered_set<qint64>> goalsWithWord(const QString& word) {
    const auto matches = WordQuery::matches(word);
    if (!matches) {
        DatabaseMethods::DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return std::nullopt;
    }
    std::unordered_set<qint64> ids;
    for (const WordQuery::Match& m : *matches) {
        ids.insert(m.id);
        if (m.parent) ids.insert(*m.parent);
    }
    return ids;
}

// The rows read before, without those of the categories the store has changed since.
ReadGoals& currentGoals() {
    ReadGoals& cache = readGoals();
    // Only the categories that the store's operations since then name are read again, and of the others only
    // the goals whose own rows they changed.
    const auto changed = DatabaseMethods::DBcatchUpGoalList(cache.version);
    if (!changed) {
        cache.categories.clear();
        return cache;
    }
    for (qint64 id : changed->categories)
        cache.categories.erase(static_cast<int>(id));
    for (const auto& [id, goals] : changed->goals)
        readRowsAgain(cache, static_cast<int>(id), goals);
    return cache;
}

} // namespace

QVector<QStringList> goalRows(const ViewInputs& view, bool* whole) {
    ReadGoals& cache = currentGoals();
    const QString& word = view.searchWord;

    bool read = true;
    // Every goal selected by the category's id is of that category.
    std::vector<std::optional<ListQuery::CategoryRow>> cats;
    std::vector<int> missing;
    for (int categoryId : view.shownCategoryIds) {
        cats.push_back(ListQuery::category(categoryId));
        if (!cats.back()) {
            read = false;
            continue;
        }
        const auto known = cache.categories.find(categoryId);
        if (known != cache.categories.end()) {
            // A category renamed or recoloured keeps its goals: its rows take the new name and colour.
            if (!sameCategory(known->second.first, *cats.back())) renameRows(known->second, *cats.back());
            continue;
        }
        missing.push_back(static_cast<int>(cats.size() - 1));
    }
    // The categories not read yet. Without a word, every goal of each is read and kept; with a word, only
    // those the word selects are read, and not kept.
    std::map<qint64, std::pair<ListQuery::CategoryRow, QVector<QStringList>>> found;
    for (int k : missing)
        found.try_emplace(view.shownCategoryIds[k], *cats[k], QVector<QStringList>());
    // Each row is made as it is read: nothing of it is kept on the way.
    if (missing.size() < kOneReadFrom) {
        for (auto& [id, rows] : found) {
            const ListQuery::CategoryRow& cat = rows.first;
            QVector<QStringList>& list = rows.second;
            if (!ListQuery::eachGoal(static_cast<int>(id), word, [&](ListQuery::GoalRow&& g) {
                    list.append(goalRow(std::move(g), cat));
                })) {
                read = false;
                list.clear();
            }
            services::yieldToEventLoop();
        }
    } else if (!missing.empty() &&
               !ListQuery::eachGoalOfEveryCategory(word, [&](qint64 id, ListQuery::GoalRow&& g) {
                   const auto at = found.find(id);
                   if (at != found.end()) at->second.second.append(goalRow(std::move(g), at->second.first));
               })) {
        read = false;
        found.clear();
    }
    if (word.isEmpty() && read) {
        for (auto& [id, rows] : found)
            cache.categories[static_cast<int>(id)] = std::move(rows);
        found.clear();
    }

    // The categories read before keep, with a word, the goals whose name or whose steps' names hold it.
    std::optional<std::unordered_set<qint64>> selected;
    QVector<QStringList> rows;
    qsizetype most = 0; // every row of the shown categories: the rows are written without a reallocation
    for (const auto& [id, part] : found)
        most += part.second.size();
    for (int id : view.shownCategoryIds)
        if (const auto known = cache.categories.find(id); known != cache.categories.end())
            most += known->second.second.size();
    rows.reserve(most);
    for (size_t k = 0; k < cats.size(); ++k) {
        if (!cats[k]) continue;
        const int id = view.shownCategoryIds[k];
        const auto fresh = found.find(id);
        const auto known = cache.categories.find(id);
        const bool wasKnown = fresh == found.end() && known != cache.categories.end();
        if (wasKnown && !word.isEmpty() && !selected) {
            selected = goalsWithWord(word);
            if (!selected) {
                if (whole) *whole = false;
                return {};
            }
        }
        const QVector<QStringList>* part = fresh != found.end() ? &fresh->second.second
                                           : wasKnown           ? &known->second.second
                                                                : nullptr;
        if (!part) continue;
        for (const QStringList& row : *part) {
            if (!view.showCompleted && row[GoalsBoxRow::Completed] == listtext::True) continue;
            if (wasKnown && selected && !selected->count(row[GoalsBoxRow::Id].toLongLong())) continue;
            rows.append(row);
        }
    }
    if (whole) *whole = read;
    return rows;
}

void readGoalsAhead(const ViewInputs& view, int rows) {
    ViewInputs every = view;
    every.searchWord.clear();
    if (rows < 0) {
        static_cast<void>(goalRows(every));
        return;
    }
    qsizetype read = 0;
    for (int categoryId : view.shownCategoryIds) {
        if (read >= rows) break;
        every.shownCategoryIds = {categoryId};
        read += goalRows(every).size();
    }
}

QVector<QStringList> goalRowsReadAhead(const ViewInputs& view, bool* complete, bool* whole) {
    *complete = true;
    if (!view.searchWord.isEmpty()) return goalRows(view, whole);
    const ReadGoals& cache = currentGoals();
    ViewInputs first = view;
    first.shownCategoryIds.clear();
    for (int categoryId : view.shownCategoryIds) {
        if (!cache.categories.count(categoryId)) {
            *complete = false;
            break;
        }
        first.shownCategoryIds.push_back(categoryId);
    }
    return goalRows(first, whole);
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
