#include "store/PrintQueries.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"

namespace PrintQuery {

namespace {

using namespace DatabaseMethods;

// A pending row has no completion date: NULL or empty. The "+" keeps SQLite on the parent_id index for the
// steps: on myorder it would walk the first steps of every goal.
const QString kSelect = QStringLiteral(
    "SELECT g.step_id, g.description, s.description FROM steps AS g LEFT JOIN steps AS s ON s.parent_id = "
    "g.step_id AND IFNULL(s.completiondate, '') = ''%1 WHERE g.parent_id = 0 AND g.cat_id = ?1 AND "
    "IFNULL(g.completiondate, '') = ''%2 ORDER BY g.myorder, g.step_id, s.myorder");
const QString kNextStep = QStringLiteral(" AND +s.myorder = 1");
const QString kNextThreeSteps = QStringLiteral(" AND +s.myorder < 4");
const QString kWord = QStringLiteral(
    " AND (g.description LIKE '%' || ?2 || '%' OR EXISTS (SELECT 1 FROM steps AS w WHERE w.parent_id = "
    "g.step_id AND w.description LIKE '%' || ?2 || '%'))");

} // namespace

std::optional<QVector<GoalRow>> pendingGoals(int categoryId, const QString& word, int printmultisteps) {
    const QString steps = printmultisteps == 0   ? kNextStep
                          : printmultisteps == 1 ? kNextThreeSteps
                                                 : QString();
    SqlQuery q{kSelect.arg(steps, word.isEmpty() ? QString() : kWord), {categoryId}};
    if (!word.isEmpty()) q.args << word;
    auto rs = DBselect(q);
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return std::nullopt;
    }
    QVector<GoalRow> rows;
    for (; !rs->eof(); rs->moveNext()) {
        const int id = static_cast<int>(rs->integer(1));
        if (rows.isEmpty() || rows.last().id != id) rows.append({id, rs->text(2), {}});
        if (!rs->isNull(3)) rows.last().steps << rs->text(3);
        services::yieldToEventLoop();
    }
    rs->close();
    return rows;
}

} // namespace PrintQuery
