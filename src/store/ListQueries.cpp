#include "store/ListQueries.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"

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
const QString kGoals =
    QStringLiteral("SELECT myorder, description, step_id, completiondate, priority, uchild "
                   "FROM steps WHERE parent_id = 0 AND cat_id = ?1 ORDER BY myorder");
// The search test (the goal's name or any of its steps, pending or completed, holds the word) runs inside the
// select instead of two lookups per goal.
const QString kGoalsWithWord = QStringLiteral(
    "SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, g.uchild FROM steps AS g "
    "WHERE g.parent_id = 0 AND g.cat_id = ?1 AND (g.description LIKE '%' || ?2 || '%' OR EXISTS (SELECT 1 "
    "FROM steps AS s WHERE s.parent_id = g.step_id AND s.description LIKE '%' || ?2 || '%')) ORDER BY "
    "g.myorder");
const QString kSteps =
    QStringLiteral("SELECT myorder, description, step_id, completiondate, description LIKE "
                   "'%' || ?2 || '%' FROM steps WHERE parent_id = ?1 ORDER BY myorder");

} // namespace

std::optional<QVector<CategoryRow>> categories() {
    return readAll<CategoryRow>({kCategories}, categoryOf);
}

std::optional<CategoryRow> category(int categoryId) {
    const CategoryRecord r = CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryById(categoryId)));
    if (!r.valid) return std::nullopt;
    return CategoryRow{r.id, r.name, r.order, r.color, r.onview};
}

std::optional<QVector<GoalRow>> goals(int categoryId, const QString& word) {
    const SqlQuery q =
        word.isEmpty() ? SqlQuery{kGoals, {categoryId}} : SqlQuery{kGoalsWithWord, {categoryId, word}};
    return readAll<GoalRow>(q, [](const RecordSet& rs) {
        return GoalRow{rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5), rs.text(6)};
    });
}

std::optional<QVector<StepRow>> steps(const QVariant& goalId, const QString& word) {
    return readAll<StepRow>({kSteps, {goalId, word}}, [&](const RecordSet& rs) {
        return StepRow{rs.text(1), rs.text(2), rs.text(3), rs.text(4), word.isEmpty() || rs.integer(5) == 1};
    });
}

void setShown(const QVariant& categoryId, bool shown) {
    DBeditCategoryRecord(StoreQuery::categoryColumn(QStringLiteral("onview"), categoryId),
                         QStringLiteral("null"), 0, shown, EditKind::Boolean);
}

} // namespace ListQuery
