#pragma once
// One prepared sqlite3 statement, and the connection's cache of idle ones.
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

using SqlArgs = QVariantList;

// What a result column is: its origin column and table (empty for an expression) and whether it is declared
// boolean.
struct SqlColumn {
    QString name;
    QString table;
    bool boolean = false;
};
using SqlColumns = std::shared_ptr<const QVector<SqlColumn>>;

// A prepared statement. Refuses a text that holds more than one statement, and values that do not match its
// parameters in number. Every failure leaves its reason in lastError().
class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool prepare(sqlite3* db, const QString& sql);
    // Binds one value per parameter, in order: a statement with ?1 and ?2 takes two.
    [[nodiscard]] bool bind(const SqlArgs& args);
    // Binds, runs to the end (rows are passed over) and resets: one write or pragma.
    [[nodiscard]] bool run(const SqlArgs& args);
    // Ends any walk and clears the values, so the statement can run again.
    void reset();

    sqlite3_stmt* get() const { return m_stmt; }
    // The result columns from position `first` on, read from SQLite once per prepared statement: a statement
    // taken from the cache again costs nothing here.
    SqlColumns columns(int first);
    explicit operator bool() const { return m_stmt != nullptr; }
    // Why the last prepare, bind or run failed; empty after one that succeeded.
    QString lastError() const { return m_lastError; }

private:
    bool fail(const QString& why);

    sqlite3_stmt* m_stmt = nullptr;
    QString m_lastError;
    SqlColumns m_columns;
    int m_columnsFrom = -1;
};

// Idle prepared statements kept by their text: the store runs the same few statements many times. A statement
// is in the cache only while nobody steps it: taking one removes it, and putting it back resets it.
class StatementCache {
public:
    std::unique_ptr<Statement> take(const QString& sql);
    void put(const QString& sql, std::unique_ptr<Statement> stmt);
    void clear();
    int size() const { return m_size; }

private:
    static constexpr int kLimit = 256;
    static constexpr size_t kPerText = 4;
    std::unordered_map<QString, std::vector<std::unique_ptr<Statement>>> m_idle;
    int m_size = 0;
};
