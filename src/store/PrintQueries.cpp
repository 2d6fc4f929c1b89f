#include "store/PrintQueries.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"

namespace PrintQuery {

namespace {

using namespace DatabaseMethods;

// A pending row has no completion date: NULL or empty.
const QString kGoals = QStringLiteral("SELECT step_id, description FROM steps WHERE parent_id = 0 AND cat_id "
                                      "= ?1 AND IFNULL(completiondate, '') = '' ORDER BY myorder");
const QString kGoalsWithWord = QStringLiteral(
    "SELECT g.step_id, g.description FROM steps AS g WHERE g.parent_id = 0 AND g.cat_id = ?1 AND "
    "IFNULL(g.completiondate, '') = '' AND (g.description LIKE '%' || ?2 || '%' OR EXISTS (SELECT 1 FROM "
    "steps AS s WHERE s.parent_id = g.step_id AND s.description LIKE '%' || ?2 || '%')) ORDER BY "
    "g.myorder");
// The "+" keeps SQLite on the parent_id index: on myorder it would walk the first steps of every goal.
const QString kNextStep = QStringLiteral("SELECT description FROM steps WHERE parent_id = ?1 AND +myorder = 1 "
                                         "AND IFNULL(completiondate, '') = '' ORDER BY myorder");
const QString kNextThreeSteps =
    QStringLiteral("SELECT description FROM steps WHERE parent_id = ?1 AND +myorder < 4 AND "
                   "IFNULL(completiondate, '') = '' ORDER BY myorder");
const QString kAllSteps = QStringLiteral("SELECT description FROM steps WHERE parent_id = ?1 AND "
                                         "IFNULL(completiondate, '') = '' ORDER BY myorder");

} // namespace

std::optional<QVector<GoalRow>> pendingGoals(int categoryId, const QString& word) {
    auto rs = DBselect(word.isEmpty() ? SqlQuery{kGoals, {categoryId}}
                                      : SqlQuery{kGoalsWithWord, {categoryId, word}});
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return std::nullopt;
    }
    QVector<GoalRow> rows;
    for (; !rs->eof(); rs->moveNext()) {
        rows.append({static_cast<int>(rs->integer(1)), rs->text(2)});
        services::yieldToEventLoop();
    }
    rs->close();
    return rows;
}

std::optional<QStringList> pendingSteps(int goalId, int printmultisteps) {
    const QString& sql = printmultisteps == 0 ? kNextStep : printmultisteps == 1 ? kNextThreeSteps : kAllSteps;
    auto rs = DBselect({sql, {goalId}});
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return std::nullopt;
    }
    QStringList names;
    for (; !rs->eof(); rs->moveNext()) {
        names << rs->text(1);
        services::yieldToEventLoop();
    }
    rs->close();
    return names;
}

} // namespace PrintQuery
