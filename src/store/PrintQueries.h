#pragma once
// The reads behind the booklet's print list: the pending goals of a category, narrowed by the search word,
// and the pending steps of a goal as many as the print preference asks for. Every value is bound.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace PrintQuery {

struct GoalRow {
    int id = 0;
    QString name;
};

// The pending goals of a category in order. With a search word only the goals whose name, or the name of any
// of their steps (pending or completed), holds it; the word is bound as typed. Nothing, after the database
// error alert with the dash, when the select fails.
std::optional<QVector<GoalRow>> pendingGoals(int categoryId, const QString& word);

// The names of a goal's pending steps in order: with `printmultisteps` 0 the step of order 1, with 1 those of
// orders below 4, with any other value all of them. Nothing, after the plain alert, when the select fails.
std::optional<QStringList> pendingSteps(int goalId, int printmultisteps);

} // namespace PrintQuery
