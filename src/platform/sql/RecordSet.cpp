/*
 * Walks the rows of one SELECT for Database, in one of two modes. A plain set steps its live
 * statement as moveNext() is called and reads each field straight from it; when the walk ends or
 * fails, it hands the statement back to the connection's cache through release(). An editable set
 * reads from m_rows, copied at the select along with each row's rowid in m_rowids. Its edit() and
 * deleteRecord() write by that rowid through statements prepared on first use and kept for the
 * set's life. Positions count from 1, and a position out of range or a walk past the end reads as
 * empty.
 */
#include "platform/sql/RecordSet.h"

#include "platform/sql/Database.h"
#include "platform/sql/SqlText.h"

#include <sqlite3.h>

namespace {

// Prints a double that holds a whole number as an integer while it lies within ±9e15, so 3.0 gives
// "3"; a fraction or a larger value, such as 0.5 or 1e20, is printed with up to 15 significant
// digits instead.
QString numberText(double v) {
    if (v == static_cast<double>(static_cast<qint64>(v)) && v > -9e15 && v < 9e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

} // namespace

RecordSet::~RecordSet() {
    release();
}

// The statement goes back to the cache only while that cache still has an owner; a cache already
// replaced by Database at close leaves the weak pointer empty, and the statement is then finalized
// here instead.
void RecordSet::release() {
    if (!m_live) return;
    if (auto cache = m_cache.lock()) cache->put(m_sql, std::move(m_live));
    // Needed when the cache is gone: m_live was not moved then, and this destroys it.
    m_live.reset();
}

// An editable set is at its end once the index passes the copied rows; a plain one once step() has
// seen the statement finish or fail.
bool RecordSet::eof() const {
    return m_editable ? m_current >= m_rows.size() : m_liveEof;
}

void RecordSet::moveNext() {
    if (m_editable)
        ++m_current;
    else
        step();
}

// Drops this set's share of the connection's in-use token, so the set no longer holds the
// connection; afterwards it reads as at its end.
void RecordSet::close() {
    m_rows.clear();
    m_current = 0;
    release();
    m_liveEof = true;
    m_inUse.reset();
}

// SQLITE_ROW leaves the statement on the new row. SQLITE_DONE or any error ends the walk, and an
// error also records SQLite's message on the database. Either way the statement goes back to the
// cache at once, not when the set is destroyed.
void RecordSet::step() {
    if (!m_live || m_liveEof) return;
    const int rc = sqlite3_step(m_live->get());
    if (rc == SQLITE_ROW) return;
    m_liveEof = true;
    if (rc != SQLITE_DONE && m_db) m_db->setError(QString::fromUtf8(sqlite3_errmsg(m_db->handle())));
    release();
}

// Reads field `i` (from 0) of the current row in the storage class SQLite reports: integers as
// qlonglong, reals as double, blobs as bytes and text as UTF-8; NULL gives an invalid QVariant.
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
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i)));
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

// Lets the typed getters below read a plain set's field without building a QVariant; each falls
// back to value() when this gives nullptr.
sqlite3_stmt* RecordSet::liveField(int pos) const {
    if (m_editable || eof() || pos < 1 || pos > fieldCount()) return nullptr;
    return m_live->get();
}

bool RecordSet::isNull(int pos) const {
    if (sqlite3_stmt* s = liveField(pos)) return sqlite3_column_type(s, pos - 1) == SQLITE_NULL;
    return value(pos).isNull();
}

bool RecordSet::isInteger(int pos) const {
    if (sqlite3_stmt* s = liveField(pos)) return sqlite3_column_type(s, pos - 1) == SQLITE_INTEGER;
    return value(pos).typeId() == QMetaType::LongLong;
}

QString RecordSet::text(int pos) const {
    // The common fields of a walk straight from the statement: no value is made on the way.
    if (sqlite3_stmt* s = liveField(pos)) {
        const int i = pos - 1;
        // A column declared boolean prints its integers as words: 0 gives "false" and any other
        // value "true".
        const bool boolean = (*m_columns)[i].boolean;
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_INTEGER:
            if (boolean)
                return sqlite3_column_int64(s, i) != 0 ? QStringLiteral("true") : QStringLiteral("false");
            return QString::number(sqlite3_column_int64(s, i));
        case SQLITE_TEXT:
            if (!boolean)
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                         sqlite3_column_bytes(s, i));
            // A boolean stored as text, and any real or blob, goes on to the general conversion
            // below.
            break;
        default:
            break;
        }
    }
    const QVariant v = value(pos);
    if (v.isNull()) return QString();
    const Column& c = (*m_columns)[pos - 1];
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
            // Boolean text that is neither word counts by its leading number: "2 items" gives
            // "true", while "no" has no number, gives 0 and so "false".
            return sqltext::leadingNumber(t) != 0 ? QStringLiteral("true") : QStringLiteral("false");
        }
        return v.toString();
    }
}

// A stored integer is returned as is; anything else goes through text() and keeps its leading
// whole number, so a real 2.9 gives "2.9" and then 2, and the text "42abc" gives 42.
qint64 RecordSet::integer(int pos) const {
    if (sqlite3_stmt* s = liveField(pos); s && sqlite3_column_type(s, pos - 1) == SQLITE_INTEGER)
        return sqlite3_column_int64(s, pos - 1);
    const QVariant v = value(pos);
    if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
    return sqltext::leadingInt64(text(pos));
}

// Only the first write prepares, so the empty `sql` that edit() and deleteRecord() pass once the
// statement exists is never read. run() resets the statement after each write so it serves the
// next row.
bool RecordSet::writeRow(std::shared_ptr<Statement>& stmt, const QString& sql, const SqlArgs& args) {
    if (!stmt) {
        auto prepared = std::make_shared<Statement>();
        if (!prepared->prepare(m_db->handle(), sql)) {
            m_db->setError(prepared->lastError());
            return false;
        }
        stmt = std::move(prepared);
    }
    if (!stmt->run(args)) {
        m_db->setError(stmt->lastError());
        return false;
    }
    return true;
}

bool RecordSet::edit(int pos, const QVariant& value) {
    if (!m_db || !m_editable || eof() || pos < 1 || pos > fieldCount() || m_rowids.isEmpty()) return false;
    const Column& c = (*m_columns)[pos - 1];
    // An expression or aggregate has no origin table or column, so no UPDATE could reach it.
    if (c.table.isEmpty() || c.name.isEmpty()) {
        m_db->setError(QStringLiteral("the field cannot be written back"));
        return false;
    }
    // Grows to one slot per column on the first edit; each column's UPDATE is then prepared once
    // and reused for every row.
    if (m_updates.size() < fieldCount()) m_updates.resize(fieldCount());
    auto& stmt = m_updates[pos - 1];
    const QString sql = stmt
                            ? QString()
                            : QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE rowid = ?2")
                                  .arg(Database::quoteIdentifier(c.table), Database::quoteIdentifier(c.name));
    // Binds the new value as ?1 and the current row's rowid as ?2.
    if (!writeRow(stmt, sql, {value, m_rowids[m_current]})) return false;
    // Keep the record set's copy as the database now holds it.
    QVariant stored = value;
    // Stored the way bindValue writes it, a bool as 1 or 0 and an int widened, so isInteger() and
    // text() see the same type a fresh select would give.
    if (stored.typeId() == QMetaType::Bool)
        stored = QVariant(qlonglong(stored.toBool() ? 1 : 0));
    else if (stored.typeId() == QMetaType::Int)
        stored = QVariant(stored.toLongLong());
    m_rows[m_current][pos - 1] = stored;
    return true;
}

bool RecordSet::deleteRecord() {
    if (!m_db || !m_editable || eof() || m_rowids.isEmpty() || fieldCount() == 0 ||
        (*m_columns)[0].table.isEmpty())
        return false;
    const QString sql = m_delete ? QString()
                                 : QStringLiteral("DELETE FROM %1 WHERE rowid = ?1")
                                       .arg(Database::quoteIdentifier((*m_columns)[0].table));
    // The copied row is not removed: value() still reads it until the walk moves on.
    return writeRow(m_delete, sql, {m_rowids[m_current]});
}
