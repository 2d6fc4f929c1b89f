// The goal store: adding, editing, moving and removing records.
#include "store/DatabaseMethods.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

using services::yieldToEventLoop;

namespace DatabaseMethods {

using detail::alertDash;
using detail::alertPlain;
using detail::finish;
using detail::WriteCheck;
using detail::writeEachRow;

namespace {

// An insert of one row; refused while the user action has failed.
bool insertRow(const QString& table, const DatabaseRecord& r) {
    // With no open database the insert is refused before anything is written; a database object
    // that exists but is closed gets an error text, so a caller reading its last error sees why.
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        return false;
    }
    // The refusal check runs first and short-circuits, so once the user action has failed no later
    // insert in it reaches the table.
    return !detail::writesRefused() && DB->insertRecord(table, r);
}

} // namespace

void DBaddNameRecord(const QString& description, int myorder, bool uchild, int parentId, int catId) {
    const QString now = sqltext::dateTimeText(services::clock().now());
    Transaction t(DB.get());
    // The category's views text is split on the separator; only its second field is used, as the
    // new goal's starting views.
    const QStringList range = DBreturnViews(catId, false).split(storemsg::kSeparator);
    DatabaseRecord r;
    r.column(QStringLiteral("description"), description);
    r.integerColumn(QStringLiteral("myorder"), myorder);
    r.booleanColumn(QStringLiteral("uchild"), uchild);
    r.integerColumn(QStringLiteral("parent_id"), parentId);
    r.column(QStringLiteral("creationdate"), now);
    r.integerColumn(QStringLiteral("cat_id"), catId);
    // With fewer than two fields (no separator in the text) the new goal starts at 0 views.
    r.integerColumn(QStringLiteral("views"), range.size() > 1 ? sqltext::leadingInt(range[1]) : 0);
    r.integerColumn(QStringLiteral("bb"), 0);
    r.booleanColumn(QStringLiteral("priority"), false);
    // A refused insert is reported: a goal that was typed and not stored must never look stored.
    if (!insertRow(QStringLiteral("steps"), r)) alertDash();
    finish(t);
    // The goals box is refreshed after the transaction is finished, whether the insert succeeded
    // or not.
    if (storeHooks().populateGoalsBox) storeHooks().populateGoalsBox();
}

void DBaddCategoryRecord(const QString& description, int myorder, const QString& mycolor) {
    Transaction t(DB.get());
    DatabaseRecord r;
    r.column(QStringLiteral("description"), description);
    r.integerColumn(QStringLiteral("myorder"), myorder);
    r.column(QStringLiteral("mycolor"), mycolor);
    r.booleanColumn(QStringLiteral("onview"), true);
    if (!insertRow(QStringLiteral("categories"), r)) alertDash();
    finish(t);
}

// The second argument is ignored; only the step id is stored.
void DBaddBackBurnerRecord(int stepId, const QString&) {
    Transaction t(DB.get());
    DatabaseRecord r;
    r.integerColumn(QStringLiteral("step_id"), stepId);
    if (!insertRow(QStringLiteral("backburners"), r)) alertDash();
    finish(t);
}

void DBeditNameRecord(const SqlQuery& q, const QString& text, int number, bool flag, const QString& kind) {
    detail::editRows(q, text, number, flag, kind, true);
}

void DBeditCategoryRecord(const SqlQuery& q, const QString& text, int number, bool flag,
                          const QString& kind) {
    detail::editRows(q, text, number, flag, kind, false);
}

void DBincreaseViews(const QString& stepId, bool up, int n) {
    // Columns are numbered from 1 here: 1 views, 2 cat_id, 3 step_id.
    writeEachRow({QStringLiteral("SELECT views, cat_id, step_id FROM steps WHERE step_id = ?1"),
                  {sqltext::id(stepId)}},
                 [&](RecordSet& rs) {
                     // The views move by n up or down, through orderPlus rather than a plain
                     // addition.
                     const qint64 v = detail::orderPlus(rs.integer(1), up ? n : -n);
                     const bool written = rs.edit(1, qlonglong(v));
                     // Only a written change is reported: the goal-list note and the category,
                     // step id and new views are passed on.
                     if (written) {
                         detail::notShownInGoalList(1);
                         detail::viewsChanged(rs.integer(2), rs.integer(3), v);
                     }
                     return written;
                 });
}

void DBmoveCategoryRecord(const QString& from, const QString& to, int pendingOffset, int doneOffset) {
    const QVariant toId = sqltext::id(to);
    // Returning before the walk leaves every row in its old category.
    if (toId.isNull()) return; // a move to no category would hide the goals for good
    writeEachRow({QStringLiteral("SELECT step_id, myorder, parent_id, cat_id FROM steps WHERE cat_id = ?1"),
                  {sqltext::id(from)}},
                 [&](RecordSet& rs) {
                     bool ok = true;
                     // Only goals (parent "0") get a new order; steps keep theirs and only change
                     // category. A pending goal at 3 with pendingOffset 5 becomes 8; a completed
                     // goal at 0 with doneOffset 0 becomes -1, one place below the category's
                     // completed goals.
                     if (rs.text(3) == QLatin1String("0")) {
                         const qint64 v = rs.integer(2);
                         ok = rs.edit(2, qlonglong(v > 0 ? v + pendingOffset : v - 1 + doneOffset));
                     }
                     // The category edit runs before `ok` is read, so cat_id is written even when
                     // the order edit failed; the row counts as failed if either edit failed.
                     return rs.edit(4, toId) && ok;
                 });
}

void DBremoveNameRecord(int stepId) {
    Transaction t(DB.get());
    QString goalOfStep;
    auto rs = detail::selectForEdit(
        {QStringLiteral("SELECT step_id, parent_id FROM steps WHERE step_id = ?1"), {stepId}});
    if (!rs) {
        alertPlain();
    } else {
        WriteCheck check;
        for (; !rs->eof(); rs->moveNext()) {
            // Deleting a goal first deletes every row whose parent is the goal; deleting a step
            // records its goal for the check that follows the transaction.
            if (rs->text(2) == QLatin1String("0")) {
                auto steps = detail::selectForEdit(
                    {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1"), {rs->value(1)}});
                if (!steps) {
                    // Deleting the goal without its steps would leave them in the store for good.
                    alertPlain();
                    // The goal row itself is kept when its steps cannot be selected.
                    continue;
                }
                for (; !steps->eof(); steps->moveNext()) {
                    check(steps->deleteRecord());
                    yieldToEventLoop();
                }
            } else {
                goalOfStep = rs->text(2);
            }
            check(rs->deleteRecord());
            yieldToEventLoop();
        }
    }
    finish(t);

    // Once a goal's last step is gone, its uchild flag is set to null.
    if (!goalOfStep.isEmpty()) {
        const QVariant goalId = sqltext::id(goalOfStep);
        auto left =
            DBselect({QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 LIMIT 1"), {goalId}});
        // True only when the select succeeded and found no step; a failed select shows the alert
        // and leaves uchild as it is.
        const bool none = left && left->eof();
        if (!left) alertPlain();
        // The result set is released before the edit runs on the same table.
        left.reset();
        if (none)
            DBeditNameRecord(StoreQuery::stepColumn(QStringLiteral("uchild"), goalId), QStringLiteral("null"),
                             0, false, EditKind::Boolean);
    }
    if (storeHooks().populateGoalsBox) storeHooks().populateGoalsBox();
}

void DBremoveCategoryRecord(int categoryId) {
    Transaction t(DB.get());
    WriteCheck check;
    auto cats = detail::selectForEdit(
        {QStringLiteral("SELECT category_id FROM categories WHERE category_id = ?1"), {categoryId}});
    if (!cats) {
        alertPlain();
    } else {
        for (; !cats->eof(); cats->moveNext()) {
            check(cats->deleteRecord());
            yieldToEventLoop();
        }
    }
    // All rows with this category id are deleted, goals and their steps alike, in the same
    // transaction as the category row; a failed category select does not stop this second delete.
    auto rows =
        detail::selectForEdit({QStringLiteral("SELECT step_id FROM steps WHERE cat_id = ?1"), {categoryId}});
    if (!rows) {
        alertPlain(); // the category's goals would stay behind without a category
    } else {
        for (; !rows->eof(); rows->moveNext()) {
            check(rows->deleteRecord());
            yieldToEventLoop();
        }
    }
    finish(t);
}
} // namespace DatabaseMethods
