#include "store/DatabaseMethods.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>

using services::yieldToEventLoop;

StoreHooks& storeHooks() {
    static StoreHooks hooks;
    return hooks;
}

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

std::unique_ptr<Database> DB;
QString DBfile;

namespace {

// The changes of the store's connection that the goal list does not show (views, categories shown or hidden).
struct Unshown {
    quint64 connection = 0;
    qint64 changes = 0;
};
Unshown& unshown() {
    static Unshown u;
    return u;
}

void alertDash() {
    DBerrorAlert(storemsg::kDatabaseErrorDash);
}
void alertPlain() {
    DBerrorAlert(storemsg::kDatabaseErrorPlain);
}

// Store operations return whole numbers of 32 bits; a larger stored value reads as the nearest one.
int int32(qint64 v) {
    return static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// An insert of one row; refused while the user action has failed.
bool insertRow(const QString& table, const DatabaseRecord& r) {
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        return false;
    }
    return !detail::writesRefused() && DB->insertRecord(table, r);
}

// The select, or nothing after the database error alert (the plain form where the operation shows that one).
std::unique_ptr<RecordSet> selectOrAlert(const SqlQuery& q, bool plain = false) {
    auto rs = DBselect(q);
    if (!rs) plain ? alertPlain() : alertDash();
    return rs;
}

// Ends a store operation: its one commit. A commit that fails is reported, never taken for success.
bool finish(Transaction& t) {
    if (t.commit()) return true;
    alertDash();
    return false;
}

// Reports the first failed write of an operation once; the walk goes on as the callers expect.
struct WriteCheck {
    bool failed = false;
    void operator()(bool ok) {
        if (!ok && !failed) {
            failed = true;
            alertDash();
        }
    }
};

// The walk of every writer: one transaction, the caller's select, `write` on each row (false: the write
// failed), a yield after each row, one commit. False when the select, a write or the commit failed; each is
// reported once.
bool writeEachRow(const SqlQuery& q, const std::function<bool(RecordSet&)>& write) {
    Transaction t(DB.get());
    auto rs = detail::selectForEdit(q);
    WriteCheck check;
    if (!rs) {
        alertDash();
        check.failed = true;
    } else {
        for (; !rs->eof(); rs->moveNext()) {
            check(write(*rs));
            yieldToEventLoop();
        }
        rs->close();
    }
    return finish(t) && !check.failed;
}

} // namespace

namespace detail {

std::unique_ptr<RecordSet> selectForEdit(const SqlQuery& q) {
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        return nullptr;
    }
    if (writesRefused()) return nullptr;
    return DB->selectForEdit(q.sql, q.args);
}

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

bool editRows(const SqlQuery& q, const QString& text, qint64 number, bool flag, const QString& kind,
              bool dates) {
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

namespace {

bool rippleMatches(const QString& code, qint64 v, qint64 a, qint64 b) {
    if (code == QLatin1String(">=")) return v >= a;
    if (code == QLatin1String(">")) return v > a;
    if (code == QLatin1String("<=")) return v <= a;
    if (code == QLatin1String("<")) return v < a;
    if (code == QLatin1String(">=<")) return a <= v && v < b;
    if (code == QLatin1String("<=>")) return b < v && v <= a;
    return false;
}

} // namespace

namespace detail {

bool ripple(const SqlQuery& q, bool up, const std::function<bool(qint64)>& shifts) {
    return writeEachRow(q, [&](RecordSet& rs) {
        const qint64 v = rs.integer(1);
        return !shifts(v) || rs.edit(1, qlonglong(orderPlus(v, up ? 1 : -1)));
    });
}

} // namespace detail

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

void DBerrorAlert(const QString& form) {
    detail::showStoreAlert(form + DBlastError());
}

// --- Connection and schema -------------------------------------------------------------------------------

namespace detail {
void notShownInGoalList(qint64 changes) {
    if (!DB) return;
    Unshown& u = unshown();
    if (u.connection != DB->serial()) u = {DB->serial(), 0};
    u.changes += changes;
}
} // namespace detail

QString DBcontentVersion() {
    if (!DB || !DB->isOpen()) return QString();
    Unshown& u = unshown();
    if (u.connection != DB->serial()) u = {DB->serial(), 0};
    // Another connection's commits change the file's data version; a change of the tables, its schema
    // version.
    const auto pragma = [](const QString& sql) -> qint64 {
        auto rs = DB->select(sql);
        return rs && !rs->eof() ? rs->integer(1) : -1;
    };
    return QStringLiteral("%1:%2:%3:%4")
        .arg(DB->serial())
        .arg(DB->totalChanges() - u.changes)
        .arg(pragma(QStringLiteral("PRAGMA data_version")))
        .arg(pragma(QStringLiteral("PRAGMA schema_version")));
}

bool DBconnect(const QString& file) {
    DB = std::make_unique<Database>();
    DBfile = file;
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        showAlert(storemsg::kFileInvalid);
        return false;
    }
    if (!DB->connect(file)) {
        // The alert stays short; the reason goes to the log for whoever looks into it.
        services::systemLog(QStringLiteral("opening the database %1 failed: %2").arg(file, DB->lastError()));
        showAlert(storemsg::kCouldNotOpen);
        return false;
    }
    return true;
}

bool DBcreateDatabase(const QString& file) {
    DBfile = file;
    DB = std::make_unique<Database>();
    if (file.isEmpty() || !DB->createFile(file)) {
        showAlert(storemsg::kNotCreated);
        return false;
    }
    return true;
}

void DBcreateTables() {
    static const char* const schema[] = {
        "CREATE TABLE categories (category_id integer NOT NULL, description text, myorder integer, mycolor "
        "text, "
        "onview boolean, PRIMARY KEY(category_id))",
        "CREATE TABLE steps (step_id integer NOT NULL, description text, creationdate timestamp, "
        "completiondate "
        "timestamp, uchild boolean, myorder integer, parent_id integer, cat_id integer, ordered boolean, "
        "views "
        "integer, bb integer, priority boolean, PRIMARY KEY(step_id), FOREIGN KEY (parent_id) REFERENCES "
        "steps "
        "(step_id))",
        "CREATE TABLE backburners (backburner_id integer NOT NULL, step_id integer, excuse_id integer, "
        "PRIMARY "
        "KEY(backburner_id), FOREIGN KEY (step_id) REFERENCES steps (step_id), FOREIGN KEY (excuse_id) "
        "REFERENCES "
        "excuses (excuse_id))",
        "CREATE TABLE excuses (excuse_id integer NOT NULL, description text, creationdate timestamp, PRIMARY "
        "KEY(excuse_id))",
        "CREATE INDEX step_id_steps_Index ON steps (step_id)",
        "CREATE INDEX parent_id_steps_Index ON steps (parent_id)",
        "CREATE INDEX cat_id_steps_Index ON steps (cat_id)",
        "CREATE INDEX myorder_steps_Index ON steps (myorder)",
        "CREATE INDEX description_steps_Index ON steps (description)",
        "CREATE INDEX uchild_steps_Index ON steps (uchild)",
        "CREATE INDEX category_id_categories_Index ON categories (category_id)",
        "CREATE INDEX myorder_categories_Index ON categories (myorder)",
    };
    for (const char* statement : schema)
        DBsqlExecute(QString::fromLatin1(statement));
}

void DBsqlExecute(const QString& sql) {
    if (!DB || !DB->isOpen()) {
        detail::showStoreAlert(storemsg::kDatabaseErrorDash + QStringLiteral("no database is open"));
        return;
    }
    Transaction t(DB.get());
    if (!detail::executeWrite(sql, {})) { // a failed statement leaves nothing behind; the rest stands
        alertDash();
        return;
    }
    finish(t);
}

void DBclose() {
    // Work that still holds a record set or a transaction of the store would go on with a freed connection.
    if (DB && DB->busy()) {
        services::systemLog(QStringLiteral("DBclose failed with error #1: the store is in use"));
        return;
    }
    if (DB) DB->close();
    DB.reset();
}

namespace {
std::optional<QStringList> tableNames() {
    if (!DB || !DB->isOpen()) {
        if (DB) DB->setError(QStringLiteral("no database is open"));
        return std::nullopt;
    }
    return DB->tableList();
}
} // namespace

QString DBreturnTableList() {
    const auto names = tableNames();
    if (!names) {
        alertDash();
        return QString();
    }
    return names->join(storemsg::kSeparator);
}

QString DBreturnTableSchema() {
    const auto names = tableNames();
    if (!names) {
        alertPlain();
        return QString();
    }
    return names->join(QLatin1Char(','));
}

bool DB2close(const QString& path) {
    if (QFileInfo(path).isFile()) {
        // Connected only to be closed again; whether the copy opens is not this call's question.
        Database second;
        static_cast<void>(second.connect(path));
        second.close();
    }
    return false;
}

// --- Single values ---------------------------------------------------------------------------------------

namespace {
// Walks every row of q through `each`; returns false after the alert when the select fails.
template <typename Each> bool walk(const SqlQuery& q, Each each) {
    auto rs = selectOrAlert(q);
    if (!rs) return false;
    for (; !rs->eof(); rs->moveNext()) {
        each(*rs);
        yieldToEventLoop();
    }
    rs->close();
    return true;
}
} // namespace

int DBreturnInteger(const SqlQuery& q) {
    int result = 0;
    if (!walk(q, [&](RecordSet& rs) { result = int32(rs.integer(1)); })) return 0;
    return result;
}

int DBreturnOrder(const SqlQuery& q) {
    return DBreturnInteger(q);
}

int DBreturnParent(int stepId) {
    return DBreturnOrder({QStringLiteral("SELECT parent_id FROM steps WHERE step_id = ?1"), {stepId}});
}

QString DBreturnString(const SqlQuery& q) {
    QString result;
    if (!walk(q, [&](RecordSet& rs) { result = rs.text(1); })) return QString();
    return result;
}

int DBreturnCount(const SqlQuery& q) {
    int count = 0;
    if (!walk(q, [&](RecordSet&) { ++count; })) return 0;
    return count;
}

int DBreturnLastOrder(const SqlQuery& q) {
    int highest = 0;
    if (!walk(q, [&](RecordSet& rs) { highest = std::max(highest, int32(rs.integer(1))); })) return 0;
    return highest;
}

int DBreturnFirstOrder(const SqlQuery& q) {
    int lowest = 1;
    if (!walk(q, [&](RecordSet& rs) { lowest = std::min(lowest, int32(rs.integer(1))); })) return 0;
    return lowest;
}

bool DBreturnBoolean(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    if (!rs) return false;
    return !rs->eof() && rs->text(1).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QDateTime DBreturnDate(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    if (!rs || rs->eof()) return QDateTime();
    return QDateTime::fromString(rs->text(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool DBreturnChild(const SqlQuery& q) {
    bool found = false;
    if (!walk(q, [&](RecordSet&) { found = true; })) return false;
    return found;
}

bool DBreturnComplete(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    if (!rs) return false;
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->text(4).isEmpty()) return false;
        yieldToEventLoop();
    }
    return true;
}

namespace {
bool presence(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    return rs && !rs->eof();
}
} // namespace

// LIKE ignores the case of ASCII letters, as the search always has; the word keeps its wildcards.
bool DBreturnWord(const QString& stepId, const QString& word) {
    return presence(
        {QStringLiteral("SELECT step_id FROM steps WHERE step_id = ?1 AND description LIKE '%' || ?2 "
                        "|| '%' LIMIT 1"),
         {sqltext::id(stepId), word}});
}

bool DBreturnChildWord(const QString& goalId, const QString& word) {
    return presence(
        {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 AND description LIKE '%' || "
                        "?2 || '%' LIMIT 1"),
         {sqltext::id(goalId), word}});
}

int DBreturnRandom(int low, int high) {
    return services::random().inRange(low, high);
}

// --- Records and ranges ----------------------------------------------------------------------------------

QString DBreturnCategory(const SqlQuery& q) {
    auto rs = selectOrAlert(q, true);
    if (!rs || rs->eof()) return QString();
    QStringList fields;
    for (int pos = 1; pos <= 5; ++pos)
        fields << rs->text(pos);
    return fields.join(storemsg::kSeparator);
}

QString DBreturnCatList() {
    QStringList ids;
    if (!walk({QStringLiteral("SELECT category_id FROM categories")},
              [&](RecordSet& rs) { ids << rs.text(1); }))
        return QString();
    return ids.join(storemsg::kSeparator);
}

QString DBreturnViews(int catId, bool priority) {
    const auto range = detail::viewsRange(catId, priority);
    if (!range) {
        alertDash();
        return QString();
    }
    return QStringLiteral("%1<*>%2<*>%3").arg((*range)[0]).arg((*range)[1]).arg((*range)[2]);
}

namespace detail {
std::optional<std::array<int, 3>> viewsRange(int catId, bool priority) {
    auto rs =
        DBselect({QStringLiteral("SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id "
                                 "= 0 AND priority = ?2 ORDER BY step_id"),
                  {catId, priority ? 1 : 0}});
    if (!rs) return std::nullopt;
    int min = 0, max = 0;
    for (; !rs->eof(); rs->moveNext()) {
        yieldToEventLoop();
        if (!rs->text(1).isEmpty()) continue; // completed goals do not count
        const int v = int32(rs->integer(2));
        if (min == 0) min = v; // 0 counts as not yet set
        if (v < min)
            min = v;
        else if (v > max)
            max = v;
    }
    const int mid = static_cast<int>(std::floor(min + static_cast<double>(max - min) / 2.0));
    return std::array<int, 3>{min, mid, max};
}
} // namespace detail

double DBreturnPercComp(const SqlQuery& q) {
    int n = 0;
    int highest = 0;
    if (!walk(q, [&](RecordSet& rs) {
            ++n;
            highest = std::max(highest, int32(rs.integer(1)));
        }))
        return 0;
    if (n == 0) return 0; // an empty set is nothing completed, never NaN
    return static_cast<double>(n - highest) / n * 100.0;
}

// --- Record operations -----------------------------------------------------------------------------------

void DBaddNameRecord(const QString& description, int myorder, bool uchild, int parentId, int catId) {
    const QString now = sqltext::dateTimeText(services::clock().now());
    Transaction t(DB.get());
    const QStringList range = DBreturnViews(catId, false).split(storemsg::kSeparator);
    DatabaseRecord r;
    r.column(QStringLiteral("description"), description);
    r.integerColumn(QStringLiteral("myorder"), myorder);
    r.booleanColumn(QStringLiteral("uchild"), uchild);
    r.integerColumn(QStringLiteral("parent_id"), parentId);
    r.column(QStringLiteral("creationdate"), now);
    r.integerColumn(QStringLiteral("cat_id"), catId);
    r.integerColumn(QStringLiteral("views"), range.size() > 1 ? sqltext::leadingInt(range[1]) : 0);
    r.integerColumn(QStringLiteral("bb"), 0);
    r.booleanColumn(QStringLiteral("priority"), false);
    // A refused insert is reported: a goal that was typed and not stored must never look stored.
    if (!insertRow(QStringLiteral("steps"), r)) alertDash();
    finish(t);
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
    writeEachRow({QStringLiteral("SELECT views FROM steps WHERE step_id = ?1"), {sqltext::id(stepId)}},
                 [&](RecordSet& rs) {
                     const qint64 v = rs.integer(1);
                     const bool written = rs.edit(1, qlonglong(up ? v + n : v - n));
                     if (written) detail::notShownInGoalList(1);
                     return written;
                 });
}

void DBmoveCategoryRecord(const QString& from, const QString& to, int pendingOffset, int doneOffset) {
    const QVariant toId = sqltext::id(to);
    if (toId.isNull()) return; // a move to no category would hide the goals for good
    writeEachRow({QStringLiteral("SELECT step_id, myorder, parent_id, cat_id FROM steps WHERE cat_id = ?1"),
                  {sqltext::id(from)}},
                 [&](RecordSet& rs) {
                     bool ok = true;
                     if (rs.text(3) == QLatin1String("0")) {
                         const qint64 v = rs.integer(2);
                         ok = rs.edit(2, qlonglong(v > 0 ? v + pendingOffset : v - 1 + doneOffset));
                     }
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
            if (rs->text(2) == QLatin1String("0")) {
                auto steps = detail::selectForEdit(
                    {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1"), {rs->value(1)}});
                if (!steps) {
                    // Deleting the goal without its steps would leave them in the store for good.
                    alertPlain();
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

    if (!goalOfStep.isEmpty()) {
        const QVariant goalId = sqltext::id(goalOfStep);
        auto left =
            DBselect({QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 LIMIT 1"), {goalId}});
        const bool none = left && left->eof();
        if (!left) alertPlain();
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

// --- Ripples ---------------------------------------------------------------------------------------------

void DBrippleStepRecord(const SqlQuery& q, bool up, int a, int b, const QString& rippleCode) {
    detail::rippleStep(q, up, a, b, rippleCode);
}

void DBrippleNameRecord(const SqlQuery& q, bool up) {
    detail::ripple(q, up, [](qint64) { return true; });
}

namespace detail {
bool rippleStep(const SqlQuery& q, bool up, qint64 a, qint64 b, const QString& rippleCode) {
    return ripple(q, up, [&](qint64 v) { return rippleMatches(rippleCode, v, a, b); });
}
} // namespace detail

} // namespace DatabaseMethods

namespace StoreQuery {

SqlQuery stepsOfGoal(const QVariant& goalId, const QString& columns) {
    return {QStringLiteral("SELECT %1 FROM steps WHERE parent_id = ?1").arg(columns), {goalId}};
}

SqlQuery goalsOfCategory(const QVariant& catId, const QString& columns) {
    return {QStringLiteral("SELECT %1 FROM steps WHERE parent_id = 0 AND cat_id = ?1").arg(columns), {catId}};
}

SqlQuery stepColumn(const QString& column, const QVariant& stepId) {
    return {QStringLiteral("SELECT %1 FROM steps WHERE step_id = ?1").arg(column), {stepId}};
}

SqlQuery categoryColumn(const QString& column, const QVariant& catId) {
    return {QStringLiteral("SELECT %1 FROM categories WHERE category_id = ?1").arg(column), {catId}};
}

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
