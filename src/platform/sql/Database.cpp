#include "platform/sql/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sqlite3.h>

QString Database::quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// --- Database --------------------------------------------------------------------------------------------

Database::Database() : m_cache(std::make_shared<StatementCache>()) {
    static std::atomic<quint64> made{0};
    m_serial = ++made;
}

Database::~Database() {
    close();
}

std::unique_ptr<Statement> Database::takeStatement(const QString& sql) {
    if (auto cached = m_cache->take(sql)) return cached;
    auto stmt = std::make_unique<Statement>();
    if (!stmt->prepare(m_db, sql)) {
        setError(stmt->lastError());
        return nullptr;
    }
    return stmt;
}

void Database::setError(const QString& message) {
    m_lastError = message;
}

void Database::clearError() {
    m_lastError.clear();
}

void Database::failFromHandle() {
    setError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database is open"));
}

bool Database::open(const QString& path, int flags) {
    close();
    clearError();
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // One thread uses a connection: SQLite need not lock it around every call.
    const int rc = sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        setError(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        if (db) sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_path = path;
    setBusyTimeout(kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_rollback_hook(
        m_db, [](void* self) { ++static_cast<Database*>(self)->m_rollbacks; }, this);
    return true;
}

namespace {
std::function<void()>& waitObserver() {
    static std::function<void()> observer;
    return observer;
}
} // namespace

void Database::setWaitObserver(std::function<void()> observer) {
    waitObserver() = std::move(observer);
}

void Database::setBusyTimeout(int ms) {
    m_busyTimeoutMs = std::max(0, ms);
    if (m_db) sqlite3_busy_handler(m_db, &Database::busyWait, this);
}

// SQLite's own timed wait, short sleeps at first and longer ones later, which also says when a wait begins.
int Database::busyWait(void* self, int count) {
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = static_cast<int>(std::size(kDelays));
    const int timeout = static_cast<Database*>(self)->m_busyTimeoutMs;
    int waited = 0;
    for (int k = 0; k < std::min(count, kSteps); ++k)
        waited += kDelays[k];
    if (count > kSteps) waited += (count - kSteps) * kDelays[kSteps - 1];
    const int delay = std::min(count < kSteps ? kDelays[count] : kDelays[kSteps - 1], timeout - waited);
    if (delay <= 0) return 0;
    if (count == 0 && waitObserver()) waitObserver()();
    sqlite3_sleep(delay);
    return 1;
}

bool Database::createFile(const QString& path) {
    if (!open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return false;
    // Touch the file so it exists on disk now, not at the first write.
    if (!execute(QStringLiteral("PRAGMA user_version"))) {
        close();
        return false;
    }
    return true;
}

bool Database::connect(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        setError(QStringLiteral("the database file does not exist"));
        return false;
    }
    if (!open(path, SQLITE_OPEN_READWRITE)) return false;
    // Opening reads nothing: read the schema now, so a file that is not a database is refused here.
    auto probe = select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!probe) {
        const QString why = m_lastError;
        close();
        setError(why);
        return false;
    }
    probe
        .reset(); // its read lock would make the write test fail at once instead of waiting for a busy writer
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        close();
        setError(QStringLiteral("the database is read-only"));
        return false;
    }
    if (!probeWrite()) {
        const QString why = m_lastError;
        close();
        setError(why);
        return false;
    }
    return true;
}

// A store that cannot be written must be found now, not at the user's first click. Taking the write lock
// finds a lock held by another connection; rewriting the header's user version as it is makes SQLite open its
// journal beside the file, which finds a folder that cannot be written. The rollback leaves the file as it
// was: the changed page never left the cache.
bool Database::probeWrite() {
    if (!execute(QStringLiteral("BEGIN IMMEDIATE"))) return false;
    qint64 version = 0;
    bool ok = false;
    if (auto rs = select(QStringLiteral("PRAGMA user_version"))) {
        version = rs->eof() ? 0 : rs->integer(1);
        rs.reset();
        // A pragma takes no bound value; the number is the file's own, read just above.
        ok = execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    const QString why = m_lastError;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!ok) setError(why);
    return ok;
}

bool Database::openInMemory() {
    return open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Database::close() {
    m_cache = std::make_shared<StatementCache>();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Database::execute(const QString& sql, const SqlArgs& args) {
    clearError();
    auto stmt = takeStatement(sql);
    if (!stmt) return false;
    const bool ok = stmt->run(args);
    if (!ok) setError(stmt->lastError());
    m_cache->put(sql, std::move(stmt));
    return ok;
}

std::unique_ptr<RecordSet> Database::select(const QString& sql, const SqlArgs& args) {
    return runSelect(sql, args, false);
}

std::unique_ptr<RecordSet> Database::selectForEdit(const QString& sql, const SqlArgs& args) {
    static const QRegularExpression leadingSelect(QStringLiteral("^\\s*SELECT\\s+"),
                                                  QRegularExpression::CaseInsensitiveOption);
    QString withRowid = sql;
    const auto m = leadingSelect.match(sql);
    if (!m.hasMatch()) {
        setError(QStringLiteral("only a SELECT can be edited"));
        return nullptr;
    }
    withRowid.replace(0, m.capturedLength(), QStringLiteral("SELECT rowid, "));
    return runSelect(withRowid, args, true);
}

std::unique_ptr<RecordSet> Database::runSelect(const QString& sql, const SqlArgs& args, bool editable) {
    clearError();
    auto stmt = takeStatement(sql);
    if (!stmt) return nullptr;
    if (!stmt->bind(args)) {
        setError(stmt->lastError());
        m_cache->put(sql, std::move(stmt));
        return nullptr;
    }
    auto rs = std::unique_ptr<RecordSet>(new RecordSet);
    rs->m_db = this;
    rs->m_inUse = m_inUse;
    rs->m_sql = sql;
    rs->m_cache = m_cache;
    rs->m_editable = editable;
    sqlite3_stmt* s = stmt->get();
    const int first = editable ? 1 : 0;
    const int count = sqlite3_column_count(s);
    rs->m_columns = stmt->columns(first);
    // The first step runs the query, so a failure is reported by the select itself.
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        failFromHandle();
        m_cache->put(sql, std::move(stmt));
        return nullptr;
    }
    rs->m_live = std::move(stmt);
    rs->m_liveEof = rc == SQLITE_DONE;
    if (!editable) return rs;

    for (; !rs->m_liveEof; rs->step()) {
        QVector<QVariant> row;
        row.reserve(count - 1);
        for (int i = 1; i < count; ++i)
            row.append(rs->columnValue(i));
        rs->m_rows.append(std::move(row));
        rs->m_rowids.append(sqlite3_column_int64(s, 0));
    }
    if (!m_lastError.isEmpty()) return nullptr; // the walk stopped on an error, not at the end
    return rs;
}

bool Database::insertRecord(const QString& table, const DatabaseRecord& record) {
    QStringList columns, marks;
    SqlArgs args;
    int i = 1;
    for (const auto& [name, value] : record.values()) {
        columns << quoteIdentifier(name);
        marks << QStringLiteral("?%1").arg(i++);
        args << value;
    }
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdentifier(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    return execute(sql, args);
}

qint64 Database::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

qint64 Database::totalChanges() const {
    return m_db ? sqlite3_total_changes64(m_db) : 0;
}

bool Database::inTransaction() const {
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool Database::busy() const {
    return m_inUse.use_count() > 1 || inTransaction();
}

bool Database::begin(Intent intent) {
    if (inTransaction()) return true;
    return execute(intent == Intent::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

bool Database::commit() {
    if (!inTransaction()) return true;
    const QString before = m_lastError;
    if (!execute(QStringLiteral("COMMIT"))) {
        const QString why = m_lastError;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); // a failed COMMIT may leave it open
        setError(why);
        return false;
    }
    // A successful commit keeps the error of the work before it for the caller's alert.
    setError(before);
    return true;
}

bool Database::rollback() {
    if (!inTransaction()) return true;
    return execute(QStringLiteral("ROLLBACK"));
}

std::optional<QStringList> Database::tableList() {
    auto rs = select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    if (!rs) return std::nullopt;
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names << rs->text(1);
    return names;
}

// --- Transaction -----------------------------------------------------------------------------------------

Transaction::Transaction(Database* db) : m_db(db) {
    if (m_db && m_db->isOpen() && !m_db->inTransaction()) m_owner = m_db->begin();
}

Transaction::~Transaction() {
    // A rollback that fails leaves its reason in lastError(): a destructor has nobody else to tell.
    if (m_owner && m_db->inTransaction()) static_cast<void>(m_db->rollback());
}

bool Transaction::commit() {
    if (!m_owner) return true;
    m_owner = false;
    return m_db->commit();
}

bool Database::backupTo(const QString& path) {
    clearError();
    if (!m_db) {
        setError(QStringLiteral("no database is open"));
        return false;
    }
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(part.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        setError(QString::fromUtf8(to ? sqlite3_errmsg(to) : "cannot create the copy"));
        sqlite3_close(to);
        QFile::remove(part);
        return false;
    }
    sqlite3_backup* b = sqlite3_backup_init(to, "main", m_db, "main");
    const int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(to);
    if (b) sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) setError(QString::fromUtf8(sqlite3_errmsg(to)));
    sqlite3_close(to);
    if (rc != SQLITE_DONE) {
        QFile::remove(part);
        return false;
    }
    // rename() replaces an older copy in one step: there is always a whole copy at `path`, the old or the
    // new.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        setError(QStringLiteral("the copy could not be put in place: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        QFile::remove(part);
        return false;
    }
    return true;
}
