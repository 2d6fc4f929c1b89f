// The goal store's open database, its selects and alerts, the walk that every writer takes, and the sibling
// sets that callers pass.
#include "store/DatabaseMethods.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <algorithm>

using services::yieldToEventLoop;

StoreHooks& storeHooks() {
    static StoreHooks hooks;
    return hooks;
}

// Splits on storemsg::kSeparator: with the separator shown as <*>, "7<*>a<*>b<*>3<*>red<*>1" gives
// six fields (n = 6), so the id is "7", the name joins fields 1 and 2 back into "a<*>b", and the
// order, colour and onview are "3", "red" and "1". Fewer than five fields leave every part empty
// and valid false.
CategoryRecord CategoryRecord::parse(const QString& record) {
    CategoryRecord r;
    const QStringList f = record.split(storemsg::kSeparator);
    if (f.size() < 5) return r;
    const int n = static_cast<int>(f.size());
    r.id = f[0];
    r.name = f.mid(1, n - 4).join(storemsg::kSeparator);
    r.order = f[n - 3];
    r.color = f[n - 2];
    r.onview = f[n - 1];
    r.valid = true;
    return r;
}

namespace DatabaseMethods {

// The one connection that every function here checks first; null until a store is connected.
std::unique_ptr<Database> DB;
QString DBfile;

namespace detail {

void alertDash() {
    DBerrorAlert(storemsg::kDatabaseErrorDash);
}
void alertPlain() {
    DBerrorAlert(storemsg::kDatabaseErrorPlain);
}

// `plain` picks which of the two alert forms a failed select shows.
std::unique_ptr<RecordSet> selectOrAlert(const SqlQuery& q, bool plain) {
    auto rs = DBselect(q);
    if (!rs) plain ? alertPlain() : alertDash();
    return rs;
}

// A refused commit shows the dash alert and reports false.
bool finish(Transaction& t) {
    if (t.commit()) return true;
    alertDash();
    return false;
}

// Runs `write` on each selected row inside one transaction, and each result goes to `check`. A
// failed select still alerts and finishes the transaction. The answer is true only when the commit
// succeeds and no row's write failed.
bool writeEachRow(const SqlQuery& q, const std::function<bool(RecordSet&)>& write) {
    Transaction t(DB.get());
    auto rs = selectForEdit(q);
    WriteCheck check;
    if (!rs) {
        alertDash();
        check.failed = true;
    } else {
        for (; !rs->eof(); rs->moveNext()) {
            check(write(*rs));
            yieldToEventLoop();
        }
        // The record set is closed before `finish` commits the transaction.
        rs->close();
    }
    return finish(t) && !check.failed;
}

// Unlike DBselect, this also gives nothing once writesRefused() holds, so a walk that edits never
// starts then.
std::unique_ptr<RecordSet> selectForEdit(const SqlQuery& q) {
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        return nullptr;
    }
    if (writesRefused()) return nullptr;
    return DB->selectForEdit(q.sql, q.args);
}

// Every write is stopped here when no store is open or writes are refused.
bool executeWrite(const QString& sql, const SqlArgs& args) {
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        return false;
    }
    return !writesRefused() && DB->execute(sql, args);
}

bool equalsNoCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// `kind` is compared without case and picks the value for column 1 of each row. Date writes the
// current time as text and NoDate writes a null, but only when `dates` is set. Any other kind
// writes nothing, yet the rows are still walked and committed, so the call reports success.
bool editRows(const SqlQuery& q, const QString& text, qint64 number, bool flag, const QString& kind,
              bool dates) {
    // Read once, so every row of one call gets the same time.
    const QString now = sqltext::dateTimeText(services::clock().now());
    QVariant value;
    bool writes = true;
    if (equalsNoCase(kind, EditKind::String))
        value = text;
    else if (equalsNoCase(kind, EditKind::Integer))
        value = qlonglong(number);
    else if (equalsNoCase(kind, EditKind::Boolean))
        value = qlonglong(flag ? 1 : 0);
    else if (dates && equalsNoCase(kind, EditKind::Date))
        value = now;
    else if (dates && equalsNoCase(kind, EditKind::NoDate))
        value = QVariant();
    else
        writes = false;
    return writeEachRow(q, [&](RecordSet& rs) { return !writes || rs.edit(1, value); });
}

} // namespace detail

// There is no writesRefused check here, so reads still run inside a failed action.
std::unique_ptr<RecordSet> DBselect(const SqlQuery& q) {
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        return nullptr;
    }
    return DB->select(q.sql, q.args);
}

QString DBlastError() {
    return DB ? DB->lastError() : QStringLiteral("no database is open");
}

// With no database open the alert reads `form` followed by "no database is open".
void DBerrorAlert(const QString& form) {
    detail::showStoreAlert(form + DBlastError());
}

} // namespace DatabaseMethods

namespace StoreQuery {

// The column list is pasted into the SQL as text; only the id is bound, as ?1.
SqlQuery stepsOfGoal(const QVariant& goalId, const QString& columns) {
    return {QStringLiteral("SELECT %1 FROM steps WHERE parent_id = ?1").arg(columns), {goalId}};
}

// Goals are the steps rows with parent_id 0.
SqlQuery goalsOfCategory(const QVariant& catId, const QString& columns) {
    return {QStringLiteral("SELECT %1 FROM steps WHERE parent_id = 0 AND cat_id = ?1").arg(columns), {catId}};
}

SqlQuery stepColumn(const QString& column, const QVariant& stepId) {
    return {QStringLiteral("SELECT %1 FROM steps WHERE step_id = ?1").arg(column), {stepId}};
}

SqlQuery categoryColumn(const QString& column, const QVariant& catId) {
    return {QStringLiteral("SELECT %1 FROM categories WHERE category_id = ?1").arg(column), {catId}};
}

// The five columns come in the order CategoryRecord and ManagedCategory hold them.
SqlQuery categoryByOrder(int order) {
    return {QStringLiteral("SELECT category_id, description, myorder, mycolor, onview FROM categories WHERE "
                           "myorder = ?1"),
            {order}};
}

SqlQuery categoryById(const QVariant& catId) {
    return {QStringLiteral("SELECT category_id, description, myorder, mycolor, onview FROM categories WHERE "
                           "category_id = ?1"),
            {catId}};
}

} // namespace StoreQuery
