#pragma once
// A small wrapper over sqlite3: one prepared statement at a time, every value bound.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;
class Database;

using SqlArgs = QVariantList;
class StatementCache;

// A prepared statement. Refuses a text that holds more than one statement.
class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepare(sqlite3* db, const QString& sql, QString* error);
    bool bind(const SqlArgs& args, QString* error);
    void reset();
    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// A column value to insert: the setters mirror the kinds the store writes.
class DatabaseRecord {
public:
    void column(const QString& name, const QString& text) { m_values.append({name, text}); }
    void integerColumn(const QString& name, qint64 value) { m_values.append({name, value}); }
    void realColumn(const QString& name, double value) { m_values.append({name, value}); }
    void booleanColumn(const QString& name, bool value) { m_values.append({name, value ? 1 : 0}); }
    void nullColumn(const QString& name) { m_values.append({name, QVariant()}); }
    const QVector<std::pair<QString, QVariant>>& values() const { return m_values; }

private:
    QVector<std::pair<QString, QVariant>> m_values;
};

// The rows of one SELECT, walked one at a time; fields are read by position from 1. A plain record set reads
// each row from the statement as the walk reaches it. An editable one reads every row when the SELECT runs, with
// each row's rowid, so the walk sees exactly the rows the query returned while it changes or deletes them.
class RecordSet {
public:
    ~RecordSet();
    bool eof() const;
    void moveNext();
    int fieldCount() const { return static_cast<int>(m_columns.size()); }

    // The field as text: booleans "true"/"false", NULL as empty text, numbers in decimal.
    QString text(int pos) const;
    // The field as a whole number, 64 bits: an integer as stored, anything else the leading number of its
    // text (0 when none), the fraction dropped.
    qint64 integer(int pos) const;
    bool isNull(int pos) const;
    QVariant value(int pos) const;

    // Writes one field of the current row back to its table; false when the write fails.
    bool edit(int pos, const QVariant& value);
    // Deletes the current row from its table; the walk goes on with the rows read at the select.
    bool deleteRecord();
    void close();

private:
    friend class Database;
    void release(); // hands the live statement back to the connection's cache
    struct Column {
        QString name;  // origin column name
        QString table; // origin table name
        bool boolean = false;
    };
    QVariant columnValue(int index) const; // from the live statement
    void step();

    Database* m_db = nullptr;
    QVector<Column> m_columns;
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

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates an empty database file at `path` (the folder must exist).
    bool createFile(const QString& path);
    // Connects to an existing file. Fails when it is missing, is not a database, or cannot be written: a
    // read-only file or folder, or a write lock that another connection holds past the busy timeout. Nothing
    // of the file is changed by the test.
    bool connect(const QString& path);
    // A database without a file.
    bool openInMemory();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    bool execute(const QString& sql, const SqlArgs& args = {});
    // nullptr when the statement fails; errorMessage() tells why.
    std::unique_ptr<RecordSet> select(const QString& sql, const SqlArgs& args = {});
    // The same, with each row's rowid captured so rows can be edited or deleted. The SELECT must read one table.
    std::unique_ptr<RecordSet> selectForEdit(const QString& sql, const SqlArgs& args = {});
    bool insertRecord(const QString& table, const DatabaseRecord& record);
    qint64 lastInsertId() const;

    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;
    // A record set is open or a transaction is under way: the work that holds them still needs this object,
    // so it must not be closed and freed under it.
    bool busy() const;

    bool error() const { return m_error; }
    QString errorMessage() const { return m_errorMessage; }
    std::optional<QStringList> tableList();
    sqlite3* handle() const { return m_db; }

    // Records a failure from outside the wrapper (a record set's write) as the last error.
    void setError(const QString& message);
    void clearError();

private:
    std::unique_ptr<RecordSet> runSelect(const QString& sql, const SqlArgs& args, bool editable);
    bool open(const QString& path, int flags);
    bool probeWrite();
    void failFromHandle();

    // Prepared statements kept for reuse by their text: the store runs the same few statements many times.
    std::unique_ptr<Statement> takeStatement(const QString& sql, QString* error);
    std::shared_ptr<StatementCache> m_cache;

    std::shared_ptr<const int> m_inUse = std::make_shared<const int>(0); // shared with every open record set
    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_error = false;
    QString m_errorMessage;
};

// Begins a transaction and rolls it back unless committed; nests as a no-op inside an open one.
class Transaction {
public:
    explicit Transaction(Database* db);
    ~Transaction();
    bool commit();

private:
    Database* m_db;
    bool m_owner = false;
};

// Copies the open database `from` into a new file at `path` through SQLite's backup, writing a temporary file
// first so a failed copy never leaves a half-written file at `path`. False with `error` set on failure.
bool backupDatabase(Database& from, const QString& path, QString* error);
