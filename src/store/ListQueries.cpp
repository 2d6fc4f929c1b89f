#include "store/ListQueries.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"
#include "store/WordMatches.h"

namespace ListQuery {

namespace {

using namespace DatabaseMethods;

// Every row of q made into a T by `read`, a yield after each; nothing after the plain alert when q fails.
template <typename T, typename Read> std::optional<QVector<T>> readAll(const SqlQuery& q, Read read) {
    auto rs = DBselect(q);
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return std::nullopt;
    }
    QVector<T> rows;
    for (; !rs->eof(); rs->moveNext()) {
        rows.append(read(*rs));
        services::yieldToEventLoop();
    }
    rs->close();
    return rows;
}

CategoryRow categoryOf(const RecordSet& rs) {
    return {rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5)};
}

const QString kCategories = QStringLiteral(
    "SELECT category_id, description, myorder, mycolor, onview FROM categories ORDER BY myorder");
// Goals of equal order (none after the opening's repair) come by id, whichever read gives them.
const QString kGoals =
    QStringLiteral("SELECT myorder, description, step_id, completiondate, priority, uchild "
                   "FROM steps WHERE parent_id = 0 AND cat_id = ?1 ORDER BY myorder, step_id");
const QString kGoal = QStringLiteral("SELECT myorder, description, step_id, completiondate, priority, uchild "
                                     "FROM steps WHERE step_id = ?1 AND parent_id = 0 AND cat_id = ?2");
const QString kEveryGoal =
    QStringLiteral("SELECT myorder, description, step_id, completiondate, priority, uchild, cat_id "
                   "FROM steps WHERE parent_id = 0 ORDER BY cat_id, myorder, step_id");
// The search test (the goal's name or any of its steps, pending or completed, holds the word) runs inside the
// select instead of two lookups per goal.
const QString kGoalsWithWord = QStringLiteral(
    "SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, g.uchild FROM steps AS g "
    "WHERE g.parent_id = 0 AND g.cat_id = ?1 AND (g.description LIKE '%' || ?2 || '%' OR EXISTS (SELECT 1 "
    "FROM steps AS s WHERE s.parent_id = g.step_id AND s.description LIKE '%' || ?2 || '%')) ORDER BY "
    "g.myorder, g.step_id");
const QString kEveryGoalWithWord = QStringLiteral(
    "SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, g.uchild, g.cat_id FROM steps "
    "AS "
    "g WHERE g.parent_id = 0 AND (g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 FROM steps AS s "
    "WHERE "
    "s.parent_id = g.step_id AND s.description LIKE '%' || ?1 || '%')) ORDER BY g.cat_id, g.myorder, "
    "g.step_id");
// The same goals read by their ids, when the search can tell which they are from the names it keeps.
const QString kGoalsFound = QStringLiteral(
    "SELECT myorder, description, step_id, completiondate, priority, uchild FROM steps WHERE step_id IN "
    "(SELECT value FROM json_each(?2)) AND parent_id = 0 AND cat_id = ?1 ORDER BY myorder, step_id");
const QString kEveryGoalFound = QStringLiteral(
    "SELECT myorder, description, step_id, completiondate, priority, uchild, cat_id FROM steps WHERE "
    "step_id IN (SELECT value FROM json_each(?1)) AND parent_id = 0 ORDER BY cat_id, myorder, step_id");
const QString kSteps =
    QStringLiteral("SELECT myorder, description, step_id, completiondate, description LIKE "
                   "'%' || ?2 || '%' FROM steps WHERE parent_id = ?1 ORDER BY myorder");

// The goals with the word: read by the ids the search found, or by SQLite's own test of every goal of the
// category (or of all of them) and its steps.
SqlQuery goalsWithWord(std::optional<int> categoryId, const QString& word) {
    if (const auto ids = WordQuery::goalsWithWord(word, categoryId)) {
        const QString list = detail::jsonIds(*ids);
        return categoryId ? SqlQuery{kGoalsFound, {*categoryId, list}} : SqlQuery{kEveryGoalFound, {list}};
    }
    return categoryId ? SqlQuery{kGoalsWithWord, {*categoryId, word}} : SqlQuery{kEveryGoalWithWord, {word}};
}

} // namespace

std::optional<QVector<CategoryRow>> categories() {
    return readAll<CategoryRow>({kCategories}, categoryOf);
}

std::optional<CategoryRow> category(int categoryId) {
    const CategoryRecord r = CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryById(categoryId)));
    if (!r.valid) return std::nullopt;
    return CategoryRow{r.id, r.name, r.order, r.color, r.onview};
}

bool eachGoal(int categoryId, const QString& word, const std::function<void(GoalRow&&)>& each) {
    auto rs = DBselect(word.isEmpty() ? SqlQuery{kGoals, {categoryId}} : goalsWithWord(categoryId, word));
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return false;
    }
    for (; !rs->eof(); rs->moveNext()) {
        each(GoalRow{rs->text(1), rs->text(2), rs->text(3), rs->text(4), rs->text(5), rs->text(6)});
        services::yieldToEventLoop();
    }
    rs->close();
    return true;
}

bool goal(int categoryId, qint64 goalId, std::optional<GoalRow>& row) {
    row.reset();
    auto rs = DBselect(SqlQuery{kGoal, {qlonglong(goalId), categoryId}});
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return false;
    }
    if (!rs->eof())
        row = GoalRow{rs->text(1), rs->text(2), rs->text(3), rs->text(4), rs->text(5), rs->text(6)};
    rs->close();
    return true;
}

bool eachGoalOfEveryCategory(const QString& word, const std::function<void(qint64, GoalRow&&)>& each) {
    auto rs = DBselect(word.isEmpty() ? SqlQuery{kEveryGoal} : goalsWithWord(std::nullopt, word));
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return false;
    }
    for (; !rs->eof(); rs->moveNext()) {
        // A category id that is not a whole number is no category's: "cat_id = ?1" never selects it.
        if (!rs->isInteger(7)) continue;
        each(rs->integer(7),
             GoalRow{rs->text(1), rs->text(2), rs->text(3), rs->text(4), rs->text(5), rs->text(6)});
        services::yieldToEventLoop();
    }
    rs->close();
    return DB->lastError().isEmpty();
}

std::optional<QVector<GoalRow>> goals(int categoryId, const QString& word) {
    QVector<GoalRow> rows;
    if (!eachGoal(categoryId, word, [&](GoalRow&& g) { rows.append(std::move(g)); })) return std::nullopt;
    return rows;
}

std::optional<QVector<StepRow>> steps(const QVariant& goalId, const QString& word) {
    return readAll<StepRow>({kSteps, {goalId, word}}, [&](const RecordSet& rs) {
        return StepRow{rs.text(1), rs.text(2), rs.text(3), rs.text(4), word.isEmpty() || rs.integer(5) == 1};
    });
}

void setShown(const QVariant& categoryId, bool shown) {
    const qint64 before = DB && DB->isOpen() ? DB->totalChanges() : 0;
    DBeditCategoryRecord(StoreQuery::categoryColumn(QStringLiteral("onview"), categoryId),
                         QStringLiteral("null"), 0, shown, EditKind::Boolean);
    // The goal list does not show it: a category's goals are listed or not by the view's inputs.
    if (DB && DB->isOpen()) detail::notShownInGoalList(DB->totalChanges() - before);
}

} // namespace ListQuery
