// The goal store: its connection, its schema and the version of what it holds.
#include "store/DatabaseMethods.h"

#include "platform/system/Services.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <QFileInfo>

namespace DatabaseMethods {

using detail::alertDash;
using detail::alertPlain;
using detail::finish;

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
} // namespace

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
} // namespace DatabaseMethods
