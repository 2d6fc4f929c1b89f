#include "platform/sql/Database.h"

#include "platform/sql/SqlText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unordered_map>

namespace {

constexpr int kBusyTimeoutMs = 2000;

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool onlySeparators(const char* tail) {
    for (; tail && *tail; ++tail) {
        const char c = *tail;
        if (c != ';' && c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

QString numberText(double v) {
    if (v == static_cast<double>(static_cast<qint64>(v)) && v > -9e15 && v < 9e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

} // namespace

// --- Statement -------------------------------------------------------------------------------------------

Statement::~Statement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept : m_stmt(std::exchange(other.m_stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

bool Statement::prepare(sqlite3* db, const QString& sql, QString* error) {
    if (!db) {
        *error = QStringLiteral("no database is open");
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        if (stmt) sqlite3_finalize(stmt);
        return false;
    }
    if (!onlySeparators(tail)) {
        sqlite3_finalize(stmt);
        *error = QStringLiteral("only one statement may be run at a time");
        return false;
    }
    if (!stmt) {
        *error = QStringLiteral("the statement is empty");
        return false;
    }
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = stmt;
    return true;
}

bool Statement::bind(const SqlArgs& args, QString* error) {
    const int wanted = sqlite3_bind_parameter_count(m_stmt);
    if (wanted != args.size()) {
        *error = QStringLiteral("the statement takes %1 values, %2 given").arg(wanted).arg(args.size());
        return false;
    }
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& v = args[i];
        const int idx = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(m_stmt, idx);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, idx, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(m_stmt, idx, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, idx, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, idx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, idx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errstr(rc));
            return false;
        }
    }
    return true;
}

void Statement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

// --- StatementCache ---------------------------------------------------------------------------------------

class StatementCache {
public:
    std::unique_ptr<Statement> take(const QString& sql) {
        auto it = m_idle.find(sql);
        if (it == m_idle.end() || it->second.empty()) return nullptr;
        auto stmt = std::move(it->second.back());
        it->second.pop_back();
        return stmt;
    }
    void put(const QString& sql, std::unique_ptr<Statement> stmt) {
        if (!stmt) return;
        stmt->reset();
        if (m_size >= kLimit) return; // dropped, finalized
        auto& list = m_idle[sql];
        if (list.size() >= 4) return;
        list.push_back(std::move(stmt));
        ++m_size;
    }
    void clear() {
        m_idle.clear();
        m_size = 0;
    }

private:
    static constexpr int kLimit = 256;
    std::unordered_map<QString, std::vector<std::unique_ptr<Statement>>> m_idle;
    int m_size = 0;
};

// --- RecordSet -------------------------------------------------------------------------------------------

RecordSet::~RecordSet() { release(); }

void RecordSet::release() {
    if (!m_live) return;
    if (auto cache = m_cache.lock()) cache->put(m_sql, std::move(m_live));
    m_live.reset();
}

bool RecordSet::eof() const { return m_editable ? m_current >= m_rows.size() : m_liveEof; }

void RecordSet::moveNext() {
    if (m_editable) ++m_current;
    else step();
}

void RecordSet::close() {
    m_rows.clear();
    m_current = 0;
    release();
    m_liveEof = true;
    m_inUse.reset();
}

void RecordSet::step() {
    if (!m_live || m_liveEof) return;
    const int rc = sqlite3_step(m_live->get());
    if (rc == SQLITE_ROW) return;
    m_liveEof = true;
    if (rc != SQLITE_DONE && m_db) m_db->setError(QString::fromUtf8(sqlite3_errmsg(m_db->handle())));
    release();
}

QVariant RecordSet::columnValue(int i) const {
    sqlite3_stmt* s = m_live->get();
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    }
}

QVariant RecordSet::value(int pos) const {
    if (eof() || pos < 1 || pos > fieldCount()) return QVariant();
    if (!m_editable) return columnValue(pos - 1);
    return m_rows[m_current][pos - 1];
}

bool RecordSet::isNull(int pos) const { return value(pos).isNull(); }

QString RecordSet::text(int pos) const {
    const QVariant v = value(pos);
    if (v.isNull()) return QString();
    const Column& c = m_columns[pos - 1];
    switch (v.typeId()) {
    case QMetaType::LongLong:
        if (c.boolean) return v.toLongLong() != 0 ? QStringLiteral("true") : QStringLiteral("false");
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        if (c.boolean) return v.toDouble() != 0 ? QStringLiteral("true") : QStringLiteral("false");
        return numberText(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        if (c.boolean) {
            const QString t = v.toString();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("true");
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QStringLiteral("false");
            return sqltext::leadingNumber(t) != 0 ? QStringLiteral("true") : QStringLiteral("false");
        }
        return v.toString();
    }
}

qint64 RecordSet::integer(int pos) const {
    const QVariant v = value(pos);
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
    return sqltext::leadingInt64(text(pos));
}

bool RecordSet::edit(int pos, const QVariant& value) {
    if (!m_db || !m_editable || eof() || pos < 1 || pos > fieldCount() || m_rowids.isEmpty()) return false;
    const Column& c = m_columns[pos - 1];
    if (c.table.isEmpty() || c.name.isEmpty()) {
        m_db->setError(QStringLiteral("the field cannot be written back"));
        return false;
    }
    if (m_updates.size() < fieldCount()) m_updates.resize(fieldCount());
    auto& stmt = m_updates[pos - 1];
    QString err;
    if (!stmt) {
        stmt = std::make_shared<Statement>();
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?2")
                                .arg(quoteIdentifier(c.table), quoteIdentifier(c.name));
        if (!stmt->prepare(m_db->handle(), sql, &err)) {
            stmt.reset();
            m_db->setError(err);
            return false;
        }
    }
    if (!stmt->bind({value, m_rowids[m_current]}, &err)) {
        stmt->reset();
        m_db->setError(err);
        return false;
    }
    const int rc = sqlite3_step(stmt->get());
    stmt->reset();
    if (rc != SQLITE_DONE) {
        m_db->setError(QString::fromUtf8(sqlite3_errmsg(m_db->handle())));
        return false;
    }
    // Keep the record set's copy as the database now holds it.
    QVariant stored = value;
    if (stored.typeId() == QMetaType::Bool) stored = QVariant(qlonglong(stored.toBool() ? 1 : 0));
    else if (stored.typeId() == QMetaType::Int) stored = QVariant(stored.toLongLong());
    m_rows[m_current][pos - 1] = stored;
    return true;
}

bool RecordSet::deleteRecord() {
    if (!m_db || !m_editable || eof() || m_rowids.isEmpty() || m_columns.isEmpty() || m_columns[0].table.isEmpty()) return false;
    QString err;
    if (!m_delete) {
        m_delete = std::make_shared<Statement>();
        const QString sql =
            QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdentifier(m_columns[0].table));
        if (!m_delete->prepare(m_db->handle(), sql, &err)) {
            m_delete.reset();
            m_db->setError(err);
            return false;
        }
    }
    if (!m_delete->bind({m_rowids[m_current]}, &err)) {
        m_delete->reset();
        m_db->setError(err);
        return false;
    }
    const int rc = sqlite3_step(m_delete->get());
    m_delete->reset();
    if (rc != SQLITE_DONE) {
        m_db->setError(QString::fromUtf8(sqlite3_errmsg(m_db->handle())));
        return false;
    }
    return true;
}

// --- Database --------------------------------------------------------------------------------------------

Database::Database() : m_cache(std::make_shared<StatementCache>()) {}

std::unique_ptr<Statement> Database::takeStatement(const QString& sql, QString* error) {
    if (auto cached = m_cache->take(sql)) return cached;
    auto stmt = std::make_unique<Statement>();
    if (!stmt->prepare(m_db, sql, error)) return nullptr;
    return stmt;
}

Database::~Database() { close(); }

void Database::setError(const QString& message) {
    m_error = true;
    m_errorMessage = message;
}

void Database::clearError() {
    m_error = false;
    m_errorMessage.clear();
}

void Database::failFromHandle() {
    setError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database is open"));
}

bool Database::open(const QString& path, int flags) {
    close();
    clearError();
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        if (db) sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_path = path;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    return true;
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
        const QString why = m_errorMessage;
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
        const QString why = m_errorMessage;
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
    const QString why = m_errorMessage;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!ok) setError(why);
    return ok;
}

bool Database::openInMemory() { return open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); }

void Database::close() {
    m_cache->clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Database::execute(const QString& sql, const SqlArgs& args) {
    clearError();
    QString err;
    auto stmt = takeStatement(sql, &err);
    if (!stmt || !stmt->bind(args, &err)) {
        setError(err);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) failFromHandle();
    m_cache->put(sql, std::move(stmt));
    return rc == SQLITE_DONE;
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
    QString err;
    auto stmt = takeStatement(sql, &err);
    if (!stmt || !stmt->bind(args, &err)) {
        setError(err);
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
    for (int i = first; i < count; ++i) {
        RecordSet::Column c;
        if (const char* n = sqlite3_column_origin_name(s, i)) c.name = QString::fromUtf8(n);
        if (const char* t = sqlite3_column_table_name(s, i)) c.table = QString::fromUtf8(t);
        if (const char* d = sqlite3_column_decltype(s, i))
            c.boolean = QString::fromUtf8(d).compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0;
        rs->m_columns.append(c);
    }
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
        for (int i = 1; i < count; ++i) row.append(rs->columnValue(i));
        rs->m_rows.append(std::move(row));
        rs->m_rowids.append(sqlite3_column_int64(s, 0));
    }
    if (m_error) return nullptr; // the walk stopped on an error, not at the end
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
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoteIdentifier(table), columns.join(QLatin1Char(',')),
                                       marks.join(QLatin1Char(',')));
    return execute(sql, args);
}

qint64 Database::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

bool Database::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

bool Database::busy() const {
    return m_inUse.use_count() > 1 || inTransaction();
}

bool Database::begin() {
    if (inTransaction()) return true;
    return execute(QStringLiteral("BEGIN"));
}

bool Database::commit() {
    if (!inTransaction()) return true;
    const bool hadError = m_error;
    const QString message = m_errorMessage;
    if (!execute(QStringLiteral("COMMIT"))) {
        const QString why = m_errorMessage;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); // a failed COMMIT may leave it open
        setError(why);
        return false;
    }
    // A successful commit keeps the error of the work before it for the caller's alert.
    if (hadError) setError(message);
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
    for (; !rs->eof(); rs->moveNext()) names << rs->text(1);
    return names;
}

// --- Transaction -----------------------------------------------------------------------------------------

Transaction::Transaction(Database* db) : m_db(db) {
    if (m_db && m_db->isOpen() && !m_db->inTransaction()) m_owner = m_db->begin();
}

Transaction::~Transaction() {
    if (m_owner && m_db->inTransaction()) m_db->rollback();
}

bool Transaction::commit() {
    if (!m_owner) return true;
    m_owner = false;
    return m_db->commit();
}

bool backupDatabase(Database& from, const QString& path, QString* error) {
    if (!from.isOpen()) {
        *error = QStringLiteral("no database is open");
        return false;
    }
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    sqlite3* to = nullptr;
    if (sqlite3_open_v2(part.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *error = QString::fromUtf8(to ? sqlite3_errmsg(to) : "cannot create the copy");
        sqlite3_close(to);
        QFile::remove(part);
        return false;
    }
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from.handle(), "main");
    int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(to);
    if (b) sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(to));
    sqlite3_close(to);
    if (rc != SQLITE_DONE) {
        QFile::remove(part);
        return false;
    }
    // rename() replaces an older copy in one step: there is always a whole copy at `path`, the old or the
    // new.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("the copy could not be put in place: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(part);
        return false;
    }
    return true;
}
