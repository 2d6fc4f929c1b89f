#include "store/BoardQueries.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreMessages.h"
#include "store/WordMatches.h"

using namespace DatabaseMethods;
using services::yieldToEventLoop;

namespace BoardQuery {

namespace {

// A goal with steps is shown by its next action (0 when it has none); any other row by itself. The "+" keeps
// SQLite on the parent_id index: on myorder it would walk every first step of the store for each goal.
const QString kShownId = QStringLiteral("CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM "
                                        "steps n WHERE n.parent_id = steps.step_id AND "
                                        "+n.myorder = 1), 0) ELSE step_id END");

SqlQuery eligible(const QString& columns, int categoryId, const QString& word, int setAside,
                  const QString& tail) {
    SqlQuery q;
    q.args << categoryId;
    QString where;
    if (word.isEmpty()) {
        where = QStringLiteral("cat_id = ?1 AND parent_id = 0 AND myorder > 0");
        if (setAside != 0) where += QStringLiteral(" AND step_id <> ?2");
    } else {
        q.args << word;
        const QString like = QStringLiteral(" AND description LIKE '%' || ?2 || '%'");
        const QString notGoal = setAside != 0 ? QStringLiteral(" AND step_id <> ?3") : QString();
        const QString notSteps = setAside != 0 ? QStringLiteral(" AND parent_id <> ?3") : QString();
        where = QStringLiteral("(cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND uchild = 0") + notGoal +
                like + QStringLiteral(") OR (cat_id = ?1 AND myorder = 1 AND parent_id <> 0") + notSteps +
                like + QStringLiteral(")");
    }
    if (setAside != 0) q.args << setAside;
    q.sql = QStringLiteral("SELECT %1 FROM steps WHERE %2%3").arg(columns, where, tail);
    return q;
}

// With a word, the count of the rows that hold it: one pass over the names serves every category and the goal
// list, instead of a test of every row of each category.
int eligibleWithWord(int categoryId, const QString& word, int setAside, int upTo) {
    const auto matches = WordQuery::matches(word);
    if (!matches) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return 0;
    }
    int n = 0;
    for (const WordQuery::Match& m : *matches) {
        if (m.category != categoryId) continue;
        const bool item = (m.goalItem && (setAside == 0 || m.id != setAside)) ||
                          (m.actionItem && (setAside == 0 || m.parentIsNot(setAside)));
        if (item && ++n == upTo) break;
    }
    return n;
}

} // namespace

int eligibleCount(int categoryId, const QString& word, int setAside) {
    if (!word.isEmpty()) return eligibleWithWord(categoryId, word, setAside, 0);
    return DBreturnInteger(eligible(QStringLiteral("COUNT(*)"), categoryId, word, setAside, QString()));
}

int eligibleCountUpTo(int categoryId, const QString& word, int setAside, int upTo) {
    if (!word.isEmpty()) return eligibleWithWord(categoryId, word, setAside, upTo);
    SqlQuery q = eligible(QStringLiteral("1"), categoryId, word, setAside, QString());
    q.sql = QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT ?%2)").arg(q.sql).arg(q.args.size() + 1);
    q.args << upTo;
    return DBreturnInteger(q);
}

std::optional<std::vector<Candidate>> candidates(int categoryId, const QString& word, int setAside,
                                                 bool withShown, int enough) {
    const QString columns = withShown ? QStringLiteral("step_id, views, priority, ") + kShownId
                                      : QStringLiteral("step_id, views, priority");
    auto rs =
        DBselect(eligible(columns, categoryId, word, setAside, QStringLiteral(" ORDER BY views, step_id")));
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorDash);
        return std::nullopt;
    }
    std::vector<Candidate> rows;
    int priority = 0;
    for (; !rs->eof(); rs->moveNext()) {
        const bool first = rs->text(3) == QLatin1String("true");
        rows.push_back(
            {static_cast<int>(rs->integer(1)), withShown ? static_cast<int>(rs->integer(4)) : 0, first});
        priority += first ? 1 : 0;
        if (enough > 0 && priority >= enough && static_cast<int>(rows.size()) - priority >= enough) break;
        yieldToEventLoop();
    }
    rs->close();
    return rows;
}

int shownIdOf(int entry) {
    if (DBreturnChild(
            {QStringLiteral("SELECT step_id FROM steps WHERE step_id = ?1 AND uchild = 1"), {entry}}))
        return DBreturnInteger(
            {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 AND +myorder = 1"), {entry}});
    return entry;
}

int shownOf(int id) {
    return DBreturnInteger({QStringLiteral("SELECT %1 FROM steps WHERE step_id = ?1").arg(kShownId), {id}});
}

void countViews(const std::vector<int>& placed) {
    Transaction views(DB.get()); // one commit for the whole board
    for (int shownId : placed) {
        if (shownId != 0) {
            const int parent = DBreturnParent(shownId);
            DBincreaseViews(QString::number(parent == 0 ? shownId : parent), true, 1);
        }
        yieldToEventLoop();
    }
    if (!views.commit()) DBerrorAlert(storemsg::kDatabaseErrorDash);
}

std::optional<CellRow> cell(int stepId) {
    auto rs = DBselect(
        {QStringLiteral(
             "SELECT step_id, description, myorder, parent_id, cat_id FROM steps WHERE step_id = ?1"),
         {stepId}});
    if (!rs) {
        DBerrorAlert(storemsg::kDatabaseErrorPlain);
        return std::nullopt;
    }
    std::optional<CellRow> found;
    for (; !rs->eof(); rs->moveNext()) {
        CellRow c;
        c.id = static_cast<int>(rs->integer(1));
        c.desc = rs->text(2);
        // The colour alone, not the whole category record joined and split again; none when the category
        // is gone.
        if (auto colour = DBselect(
                {QStringLiteral("SELECT mycolor FROM categories WHERE category_id = ?1"), {rs->value(5)}});
            !colour)
            DBerrorAlert(storemsg::kDatabaseErrorPlain);
        else if (!colour->eof())
            c.catcolor = colour->text(1);
        // Only a next action draws its goal's progress; a goal's siblings would be every goal of the store.
        c.percentage = rs->integer(4) != 0 ? DBreturnPercComp(StoreQuery::stepsOfGoal(rs->value(4))) : 0.0;
        c.parentid = rs->text(4);
        c.catid = rs->text(5);
        c.order = rs->text(3);
        found = c;
        yieldToEventLoop();
    }
    rs->close();
    return found;
}

bool priority(const QVariant& goalId) {
    return DBreturnBoolean(StoreQuery::stepColumn(QStringLiteral("priority"), goalId));
}

QString description(const QVariant& goalId) {
    return DBreturnString(StoreQuery::stepColumn(QStringLiteral("description"), goalId));
}

} // namespace BoardQuery
