#pragma once
// The rows of one SELECT, read by field position.
#include "platform/sql/Statement.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

struct sqlite3_stmt;

class Database;

// The rows of one SELECT, walked one at a time; fields are read by position from 1. A plain record set reads
// each row from the statement as the walk reaches it. An editable one reads every row when the SELECT runs,
// with each row's rowid, so the walk sees exactly the rows the query returned while it changes or deletes
// them. A failed step, write or delete leaves its reason in the database's lastError().
class RecordSet {
public:
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    bool eof() const;
    void moveNext();
    int fieldCount() const { return m_columns ? static_cast<int>(m_columns->size()) : 0; }

    // The field as text: booleans "true"/"false", NULL as empty text, numbers in decimal.
    QString text(int pos) const;
    // The field as a whole number, 64 bits: an integer as stored, anything else the leading number of its
    // text (0 when none), the fraction dropped.
    qint64 integer(int pos) const;
    bool isNull(int pos) const;
    // The field holds a whole number as stored (SQLite's integer storage class).
    bool isInteger(int pos) const;
    QVariant value(int pos) const;

    // Writes one field of the current row back to its table; false when the write fails.
    [[nodiscard]] bool edit(int pos, const QVariant& value);
    // Deletes the current row from its table; the walk goes on with the rows read at the select.
    [[nodiscard]] bool deleteRecord();
    void close();

private:
    friend class Database;
    RecordSet() = default;
    void release(); // hands the live statement back to the connection's cache
    using Column = SqlColumn;
    // The live statement's field at `pos` when the walk is on a row, else nullptr.
    sqlite3_stmt* liveField(int pos) const;
    QVariant columnValue(int index) const; // from the live statement
    void step();
    // Runs `stmt` (prepared from `sql` when it is still empty) with `args`; false with the database's error
    // set.
    bool writeRow(std::shared_ptr<Statement>& stmt, const QString& sql, const SqlArgs& args);

    Database* m_db = nullptr;
    SqlColumns m_columns;
    // Live walk.
    std::unique_ptr<Statement> m_live;
    QString m_sql;
    std::weak_ptr<StatementCache> m_cache;
    bool m_liveEof = true;
    // Editable: rows read at the select.
    bool m_editable = false;
    QVector<QVector<QVariant>> m_rows;
    QVector<qint64> m_rowids;
    int m_current = 0;
    QVector<std::shared_ptr<Statement>> m_updates; // one per column, prepared on first edit
    std::shared_ptr<Statement> m_delete;
    std::shared_ptr<const int> m_inUse; // the connection's token while this set is open
};
