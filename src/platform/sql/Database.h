#pragma once
// A small wrapper over sqlite3: one prepared statement at a time, every value bound. Every call that can fail
// says so in its result and leaves the reason in lastError().
#include "platform/sql/RecordSet.h"
#include "platform/sql/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct sqlite3;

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

class Database {
public:
    // How long a statement waits for another connection's lock before it gives up.
    static constexpr int kBusyTimeoutMs = 2000;
    // Told, on the thread that waits, each time a statement of any connection begins to wait for another
    // connection's lock: the program cannot answer its user until the statement returns.
    static void setWaitObserver(std::function<void()> observer);

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates an empty database file at `path` (the folder must exist).
    [[nodiscard]] bool createFile(const QString& path);
    // Connects to an existing file. Fails when it is missing, is not a database, or cannot be written: a
    // read-only file or folder, or a write lock that another connection holds past the busy timeout. Nothing
    // of the file is changed by the test.
    [[nodiscard]] bool connect(const QString& path);
    // A database without a file.
    [[nodiscard]] bool openInMemory();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // How long a statement waits for another connection's lock (kBusyTimeoutMs when opened); 0 gives up at
    // once.
    void setBusyTimeout(int ms);
    QString path() const { return m_path; }

    [[nodiscard]] bool execute(const QString& sql, const SqlArgs& args = {});
    // nullptr when the statement fails; lastError() tells why.
    [[nodiscard]] std::unique_ptr<RecordSet> select(const QString& sql, const SqlArgs& args = {});
    // The same, with each row's rowid captured so rows can be edited or deleted. The SELECT must read one
    // table.
    [[nodiscard]] std::unique_ptr<RecordSet> selectForEdit(const QString& sql, const SqlArgs& args = {});
    [[nodiscard]] bool insertRecord(const QString& table, const DatabaseRecord& record);
    qint64 lastInsertId() const;
    // The rows inserted, changed or deleted through this connection since it opened.
    qint64 totalChanges() const;
    // Tells this object apart from every other one made in the process.
    quint64 serial() const { return m_serial; }
    // The transactions of this connection rolled back since this object was made, by a ROLLBACK or by
    // SQLite itself after an error: rows counted by totalChanges() may since have been undone.
    quint64 rollbacks() const { return m_rollbacks; }

    // What a transaction is for. A write takes the write lock as it begins, waiting for another connection's
    // up to the busy timeout: SQLite never waits for a lock that a transaction which has read already must
    // take to write, since the other writer may be waiting for its reads to end, so a transaction that reads
    // before it writes would be refused at once by a lock held only for a moment.
    enum class Intent { Write, Read };
    [[nodiscard]] bool begin(Intent intent = Intent::Write);
    // A commit that fails rolls the transaction back, so the connection is never left inside it.
    [[nodiscard]] bool commit();
    [[nodiscard]] bool rollback();
    bool inTransaction() const;
    // A record set is open or a transaction is under way: the work that holds them still needs this object,
    // so it must not be closed and freed under it.
    bool busy() const;

    // Copies the open database into a new file at `path` through SQLite's backup, writing a temporary file
    // first so a failed copy never leaves a half-written file at `path` and an older copy there stays whole.
    [[nodiscard]] bool backupTo(const QString& path);

    // Why the last call failed; empty after one that succeeded.
    QString lastError() const { return m_lastError; }
    [[nodiscard]] std::optional<QStringList> tableList();
    sqlite3* handle() const { return m_db; }

    // Records a failure from outside the wrapper (a record set's write, a refused store action) as the last
    // error.
    void setError(const QString& message);
    void clearError();

    // A table or column name as SQL: in double quotes, inner quotes doubled.
    static QString quoteIdentifier(const QString& name);

private:
    static int busyWait(void* self, int count);
    std::unique_ptr<RecordSet> runSelect(const QString& sql, const SqlArgs& args, bool editable);
    bool open(const QString& path, int flags);
    bool probeWrite();
    void failFromHandle();
    // An idle prepared statement of `sql` from the cache, or a new one; nothing, with the error set, when the
    // text cannot be prepared.
    std::unique_ptr<Statement> takeStatement(const QString& sql);

    // Replaced at each close, so that a record set still open on the old connection never hands its statement
    // to the cache of the next one.
    std::shared_ptr<StatementCache> m_cache;
    std::shared_ptr<const int> m_inUse = std::make_shared<const int>(0); // shared with every open record set
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_lastError;
    quint64 m_serial;
    quint64 m_rollbacks = 0;
    int m_busyTimeoutMs = kBusyTimeoutMs;
};

// Begins a transaction and rolls it back unless committed; nests as a no-op inside an open one.
class Transaction {
public:
    explicit Transaction(Database* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    [[nodiscard]] bool commit();

private:
    Database* m_db;
    bool m_owner = false;
};
