#pragma once
// What a list's model tells its views while the log lives, one line per signal: "reset", "inserted 2-3",
// "removed 4-4", "changed 1-5" (rows), each led by the given name when there is one ("GoalsBox changed 3-3").
#include <QAbstractItemModel>
#include <QStringList>
#include <vector>

struct ModelLog {
    QStringList lines;

    explicit ModelLog(QAbstractItemModel* model, const QString& name = QString()) : m_lead(name) {
        if (!m_lead.isEmpty()) m_lead += QLatin1Char(' ');
        const auto range = [this](const char* what) {
            return [this, what](const QModelIndex&, int a, int b) { add(what, a, b); };
        };
        m_connections = {
            QObject::connect(model, &QAbstractItemModel::modelReset, [this] { lines << m_lead + "reset"; }),
            QObject::connect(model, &QAbstractItemModel::rowsInserted, range("inserted")),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, range("removed")),
            QObject::connect(
                model, &QAbstractItemModel::dataChanged,
                [this](const QModelIndex& a, const QModelIndex& b) { add("changed", a.row(), b.row()); }),
        };
    }
    ~ModelLog() {
        for (const auto& c : m_connections)
            QObject::disconnect(c);
    }
    ModelLog(const ModelLog&) = delete;
    ModelLog& operator=(const ModelLog&) = delete;

private:
    void add(const char* what, int a, int b) {
        lines << QStringLiteral("%1%2 %3-%4").arg(m_lead, QLatin1String(what)).arg(a).arg(b);
    }
    QString m_lead;
    std::vector<QMetaObject::Connection> m_connections;
};
