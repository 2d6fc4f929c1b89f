/*
 * Wraps one sqlite3 statement: it is prepared once, then bound and stepped or run, then reset
 * before its next use. StatementCache keeps idle statements by their text. run() and
 * StatementCache::put() both reset, so a statement taken from the cache starts unbound and before
 * its first row. The column list from columns() is kept with the statement, and a move carries it
 * along.
 */
#include "platform/sql/Statement.h"

#include <sqlite3.h>
#include <utility>

namespace {

// "SELECT 1;" passes and "SELECT 1; SELECT 2" does not; a null tail counts as nothing left.
bool onlySeparators(const char* tail) {
    for (; tail && *tail; ++tail) {
        const char c = *tail;
        if (c != ';' && c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// A bool is bound as 1 or 0, each integer type as 64 bits, floats as double and bytes as a blob;
// anything else, a QString for one, goes as its toString() text. SQLITE_TRANSIENT makes SQLite
// copy the bytes, because `b` and `t` are freed when this returns.
int bindValue(sqlite3_stmt* stmt, int idx, const QVariant& v) {
    if (v.isNull() || !v.isValid()) return sqlite3_bind_null(stmt, idx);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, idx, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return sqlite3_bind_int64(stmt, idx, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, idx, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(stmt, idx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, idx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

Statement::~Statement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

// Leaves `other` without a handle, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_lastError(std::move(other.m_lastError)),
      m_columns(std::move(other.m_columns)), m_columnsFrom(other.m_columnsFrom) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalized before the other's is taken.
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_lastError = std::move(other.m_lastError);
        m_columns = std::move(other.m_columns);
        m_columnsFrom = other.m_columnsFrom;
    }
    return *this;
}

bool Statement::fail(const QString& why) {
    m_lastError = why;
    return false;
}

bool Statement::prepare(sqlite3* db, const QString& sql) {
    m_lastError.clear();
    if (!db) return fail(QStringLiteral("no database is open"));
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail) != SQLITE_OK) {
        if (stmt) sqlite3_finalize(stmt);
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Only the first statement of a text would run: a second one is refused rather than silently dropped.
    if (!onlySeparators(tail)) {
        sqlite3_finalize(stmt);
        return fail(QStringLiteral("only one statement may be run at a time"));
    }
    // A text of only blanks or SQL comments prepares without error but yields no statement.
    if (!stmt) return fail(QStringLiteral("the statement is empty"));
    // Any earlier statement is finalized only after the new one is ready, so a failed prepare
    // leaves it usable.
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = stmt;
    return true;
}

bool Statement::bind(const SqlArgs& args) {
    m_lastError.clear();
    if (!m_stmt) return fail(QStringLiteral("the statement is not prepared"));
    // A missing value would run as NULL and a surplus one would be dropped: both are a caller's mistake.
    const int wanted = sqlite3_bind_parameter_count(m_stmt);
    if (wanted != args.size())
        return fail(QStringLiteral("the statement takes %1 values, %2 given").arg(wanted).arg(args.size()));
    for (int i = 0; i < args.size(); ++i) {
        const int rc = bindValue(m_stmt, i + 1, args[i]);
        // The first value that fails stops the binding; those before it stay bound until reset().
        if (rc != SQLITE_OK) return fail(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    return true;
}

bool Statement::run(const SqlArgs& args) {
    if (!bind(args)) {
        reset();
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) m_lastError = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    reset();
    return rc == SQLITE_DONE;
}

SqlColumns Statement::columns(int first) {
    // The stored list is reused only when it was read from the same `first`; another starting
    // position reads it again.
    if (m_columns && m_columnsFrom == first) return m_columns;
    auto columns = std::make_shared<QVector<SqlColumn>>();
    const int count = m_stmt ? sqlite3_column_count(m_stmt) : 0;
    for (int i = first; i < count; ++i) {
        SqlColumn c;
        // A column from an expression has no origin, so its name and table stay empty and edit()
        // refuses it. A declared type of "boolean", in any case, marks a boolean.
        if (const char* n = sqlite3_column_origin_name(m_stmt, i)) c.name = QString::fromUtf8(n);
        if (const char* t = sqlite3_column_table_name(m_stmt, i)) c.table = QString::fromUtf8(t);
        if (const char* d = sqlite3_column_decltype(m_stmt, i))
            c.boolean = QString::fromUtf8(d).compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0;
        columns->append(c);
    }
    m_columns = std::move(columns);
    m_columnsFrom = first;
    return m_columns;
}

void Statement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

// --- StatementCache ---------------------------------------------------------------------------------------

std::unique_ptr<Statement> StatementCache::take(const QString& sql) {
    // Removes the statement it returns, so no two callers share one; nullptr when none is idle for
    // this text.
    auto it = m_idle.find(sql);
    if (it == m_idle.end() || it->second.empty()) return nullptr;
    auto stmt = std::move(it->second.back());
    it->second.pop_back();
    --m_size;
    return stmt;
}

void StatementCache::put(const QString& sql, std::unique_ptr<Statement> stmt) {
    if (!stmt) return;
    // Reset first, so a statement that is dropped rather than kept has still ended its walk. Once
    // the cache holds 256 in all, or 4 of one text, `stmt` is finalized as it goes out of scope.
    stmt->reset();
    if (m_size >= kLimit) return; // dropped, finalized
    auto& list = m_idle[sql];
    if (list.size() >= kPerText) return;
    list.push_back(std::move(stmt));
    ++m_size;
}

void StatementCache::clear() {
    // Finalizes every idle statement as the vectors are destroyed.
    m_idle.clear();
    m_size = 0;
}
