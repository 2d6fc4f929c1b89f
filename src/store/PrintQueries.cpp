#include "store/PrintQueries.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"

#include <functional>

namespace PrintQuery {

namespace {

using namespace DatabaseMethods;

// A pending row has no completion date: NULL or empty. The "+" keeps SQLite on the parent_id index for the
// steps: on myorder it would walk the first steps of every goal. %1 narrows the steps, %2 the goals to a
// search word, %3 to one category.
const QString kSelect = QStringLiteral(
    "SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON "
    "s.parent_id = g.step_id AND IFNULL(s.completiondate, '') = ''%1 WHERE g.parent_id = 0%3 AND "
    "IFNULL(g.completiondate, '') = ''%2 ORDER BY g.cat_id, g.myorder, g.step_id, s.myorder");
const QString kOneCategory = QStringLiteral(" AND g.cat_id = ?2");
const QString kNextStep = QStringLiteral(" AND +s.myorder = 1");
const QString kNextThreeSteps = QStringLiteral(" AND +s.myorder < 4");
const QString kWord = QStringLiteral(
    " AND (g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 FROM steps AS w WHERE w.parent_id = "
    "g.step_id AND w.description LIKE '%' || ?1 || '%'))");

// The pending goals with their steps, of one category or of all, each handed over with its category's id.
bool eachPendingGoal(std::optional<int> categoryId, const QString& word, int printmultisteps,
                     const std::function<void(qint64 category, GoalRow&&)>& each) {
    const QString steps = printmultisteps == 0   ? kNextStep
                          : printmultisteps == 1 ? kNextThreeSteps
                                                 : QString();
    // The word is bound as ?1 and a category as ?2; with a category and no word, ?1 is bound and unused.
    SqlQuery q{kSelect.arg(steps, word.isEmpty() ? QString() : kWord, categoryId ? kOneCategory : QString())};
    if (!word.isEmpty() || categoryId) q.args << word;
    if (categoryId) q.args << *categoryId;
    auto rs = DBselect(q);
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return false;
    }
    std::optional<GoalRow> goal;
    qint64 category = 0;
    for (; !rs->eof(); rs->moveNext()) {
        const int id = static_cast<int>(rs->integer(1));
        if (!goal || goal->id != id) {
            if (goal) each(category, std::move(*goal));
            goal = GoalRow{id, rs->text(2), {}};
            category = rs->integer(4);
        }
        if (!rs->isNull(3)) goal->steps << rs->text(3);
        services::yieldToEventLoop();
    }
    rs->close();
    if (goal) each(category, std::move(*goal));
    return true;
}

} // namespace

std::optional<QVector<GoalRow>> pendingGoals(int categoryId, const QString& word, int printmultisteps) {
    QVector<GoalRow> rows;
    if (!eachPendingGoal(categoryId, word, printmultisteps,
                         [&](qint64, GoalRow&& g) { rows.append(std::move(g)); }))
        return std::nullopt;
    return rows;
}

std::optional<std::map<qint64, QVector<GoalRow>>> pendingGoalsOfEveryCategory(const QString& word,
                                                                              int printmultisteps) {
    std::map<qint64, QVector<GoalRow>> rows;
    if (!eachPendingGoal(std::nullopt, word, printmultisteps,
                         [&](qint64 category, GoalRow&& g) { rows[category].append(std::move(g)); }))
        return std::nullopt;
    return rows;
}

} // namespace PrintQuery
