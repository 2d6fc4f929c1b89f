// The goal store: its connection, its schema and the version of what it holds.
#include "store/DatabaseMethods.h"

#include "platform/system/Services.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"
#include "store/WordMatches.h"

#include <QFileInfo>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace DatabaseMethods {

using detail::alertDash;
using detail::alertPlain;
using detail::finish;

namespace {

// What the store knows of the changes made through its connection, kept per connection.
struct Notes {
    quint64 connection = 0;
    qint64 unshown = 0; // rows changed that the goal list does not show (views, categories shown or hidden)
    qint64 undone = 0;  // savepoints rolled back inside a transaction, which the connection does not count
    // Each operation that named what it changed in the goal list and stood, from the version before it to the
    // version after it, oldest first. A change between two of them that nobody named breaks the chain.
    struct Named {
        QString from, to;
        std::set<qint64> categories;
        std::map<qint64, std::set<qint64>> goals; // rows changed in place, by category
    };
    std::deque<Named> named;
    // The operations running now, the outermost first.
    struct Running {
        bool names = false; // the operation names its changes, and so did every one it ran
        QString from;
        std::set<qint64> categories;
        std::map<qint64, std::set<qint64>> goals;
    };
    std::vector<Running> running;
    // Views changed that the goal list does not show, the latest last; `viewsSerial` counts every one.
    struct ViewsChange {
        quint64 serial;
        qint64 category, id, views;
    };
    std::deque<ViewsChange> views;
    quint64 viewsSerial = 0;
};

// Views changes kept: a rattle makes nine.
constexpr size_t kViewsKept = 1024;

// A goal list more operations behind than this reads every category again.
constexpr size_t kNamedKept = 64;

Notes& notes() {
    static Notes n;
    if (DB && n.connection != DB->serial()) {
        n = Notes();
        n.connection = DB->serial();
    }
    return n;
}
} // namespace

namespace detail {
void notShownInGoalList(qint64 changes) {
    if (!DB) return;
    notes().unshown += changes;
}

void savepointUndone() {
    if (DB) ++notes().undone;
}

void beginGoalListChanges(bool names) {
    if (!DB) return;
    Notes& n = notes();
    n.running.push_back({names, n.running.empty() ? DBcontentVersion() : QString(), {}, {}});
}

void goalsChanged(qint64 categoryId) {
    if (!DB) return;
    Notes& n = notes();
    if (!n.running.empty()) n.running.back().categories.insert(categoryId);
}

void goalRowChanged(qint64 categoryId, qint64 goalId) {
    if (!DB) return;
    Notes& n = notes();
    if (!n.running.empty()) n.running.back().goals[categoryId].insert(goalId);
}

void endGoalListChanges(bool stood) {
    if (!DB) return;
    Notes& n = notes();
    if (n.running.empty()) return;
    Notes::Running op = std::move(n.running.back());
    n.running.pop_back();
    if (!n.running.empty()) {
        // An inner operation is part of the outer one: what it changed is the outer one's to name.
        Notes::Running& outer = n.running.back();
        outer.names = outer.names && (op.names || !stood);
        if (stood) {
            outer.categories.insert(op.categories.begin(), op.categories.end());
            for (auto& [category, goals] : op.goals)
                outer.goals[category].insert(goals.begin(), goals.end());
        }
        return;
    }
    // An operation that failed left nothing; one that did not name its changes leaves the chain broken, so
    // every category is read again.
    const QString to = DBcontentVersion();
    if (!stood || !op.names || op.from.isEmpty() || to.isEmpty() || to == op.from) return;
    n.named.push_back({op.from, to, std::move(op.categories), std::move(op.goals)});
    if (n.named.size() > kNamedKept) n.named.pop_front();
}

void viewsChanged(qint64 categoryId, qint64 id, qint64 views) {
    if (!DB) return;
    Notes& n = notes();
    n.views.push_back({++n.viewsSerial, categoryId, id, views});
    if (n.views.size() > kViewsKept) n.views.pop_front();
}

quint64 viewsSerial() {
    return DB ? notes().viewsSerial : 0;
}

std::optional<std::vector<std::pair<qint64, qint64>>> viewsChangesSince(qint64 categoryId, quint64 serial) {
    if (!DB) return std::nullopt;
    const Notes& n = notes();
    if (serial > n.viewsSerial || (!n.views.empty() && n.views.front().serial > serial + 1))
        return std::nullopt;
    std::vector<std::pair<qint64, qint64>> changes;
    for (const Notes::ViewsChange& c : n.views)
        if (c.serial > serial && c.category == categoryId) changes.emplace_back(c.id, c.views);
    return changes;
}

QString contentBase() {
    if (!DB || !DB->isOpen()) return QString();
    const Notes& n = notes();
    // Another connection's commits change the file's data version; a change of the tables, its schema
    // version; a rollback, the count of undone work.
    const auto pragma = [](const QString& sql) -> qint64 {
        auto rs = DB->select(sql);
        return rs && !rs->eof() ? rs->integer(1) : -1;
    };
    return QStringLiteral("%1:%2:%3:%4")
        .arg(DB->serial())
        .arg(pragma(QStringLiteral("PRAGMA data_version")))
        .arg(pragma(QStringLiteral("PRAGMA schema_version")))
        .arg(static_cast<qint64>(DB->rollbacks()) + n.undone);
}
} // namespace detail

QString DBcontentVersion() {
    const QString base = detail::contentBase();
    if (base.isEmpty()) return QString();
    return base + QLatin1Char(':') + QString::number(DB->totalChanges() - notes().unshown);
}

std::optional<ChangedGoals> DBgoalListChangesSince(const QString& version) {
    const QString now = DBcontentVersion();
    if (version.isEmpty() || now.isEmpty()) return std::nullopt;
    ChangedGoals changed;
    QString at = version;
    for (const Notes::Named& op : notes().named) {
        if (at == now) break;
        if (op.from != at) continue;
        changed.categories.insert(op.categories.begin(), op.categories.end());
        for (const auto& [category, goals] : op.goals)
            changed.goals[category].insert(goals.begin(), goals.end());
        at = op.to;
    }
    if (at != now) return std::nullopt;
    for (qint64 category : changed.categories)
        changed.goals.erase(category);
    return changed;
}

std::optional<ChangedGoals> DBcatchUpGoalList(QString& version) {
    const QString now = DBcontentVersion();
    if (now == version && !now.isEmpty()) return ChangedGoals{};
    auto changed = DBgoalListChangesSince(version);
    version = now;
    return changed;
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
    WordQuery::forget(); // the names of the search belong to the connection closed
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
