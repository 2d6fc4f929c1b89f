#pragma once
// The statements the goal store's connection runs while a trace is attached, each with its values bound in:
// what the tests count the store's reads by, instead of time.
#include "store/DatabaseMethods.h"

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <set>
#include <sqlite3.h>
#include <utility>

class StatementTrace {
public:
    // Attached at once to the store's open connection, or later (a start-up opens its own).
    explicit StatementTrace(std::function<void(const QString& sql)> seen, bool attachNow = true)
        : m_seen(std::move(seen)) {
        if (attachNow) attach();
    }
    ~StatementTrace() { detach(); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    void attach() {
        detach();
        m_db = DatabaseMethods::DB ? DatabaseMethods::DB->handle() : nullptr;
        if (m_db) sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::onStatement, this);
    }
    // Only from the connection it was attached to, while that one is still open.
    void detach() {
        if (m_db && DatabaseMethods::DB && DatabaseMethods::DB->handle() == m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        m_db = nullptr;
    }

private:
    static int onStatement(unsigned, void* self, void* statement, void*) {
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        const QString sql = QString::fromUtf8(expanded);
        sqlite3_free(expanded);
        static_cast<StatementTrace*>(self)->m_seen(sql);
        return 0;
    }

    std::function<void(const QString&)> m_seen;
    sqlite3* m_db = nullptr;
};

// The categories whose goals the goal list reads, by the id bound in each read of one category's goals; a
// read of every category's goals at once counts as -1.
struct GoalReads {
    std::multiset<int> categories;
    StatementTrace trace;

    explicit GoalReads(bool attachNow = true) : trace([this](const QString& sql) { seen(sql); }, attachNow) {}
    std::set<int> distinct() const { return {categories.begin(), categories.end()}; }

private:
    void seen(const QString& sql) {
        static const QRegularExpression one(
            QStringLiteral("WHERE parent_id = 0 AND cat_id = (\\d+) ORDER BY"));
        static const QRegularExpression every(QStringLiteral("WHERE parent_id = 0 ORDER BY cat_id"));
        if (const auto m = one.match(sql); m.hasMatch()) categories.insert(m.captured(1).toInt());
        if (every.match(sql).hasMatch()) categories.insert(-1);
    }
};
