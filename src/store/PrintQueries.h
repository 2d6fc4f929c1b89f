#pragma once
// The read behind the booklet's print list: the pending goals of a category, narrowed by the search word,
// each with its pending steps, as many as the print preference asks for. Every value is bound.
#include <QString>
#include <QStringList>
#include <QVector>
#include <map>
#include <optional>

namespace PrintQuery {

struct GoalRow {
    int id = 0;
    QString name;
    QStringList steps; // the names of its pending steps, in order
};

// The pending goals of a category in order, in one read with their steps: with `printmultisteps` 0 the step
// of order 1, with 1 those of orders below 4, with any other value all of them. With a search word only the
// goals whose name, or the name of any of their steps (pending or completed), holds it; the word is bound as
// typed, and the steps of a goal that is printed are printed whether they hold it or not. Nothing, after the
// database error alert with the dash, when the select fails.
std::optional<QVector<GoalRow>> pendingGoals(int categoryId, const QString& word, int printmultisteps);
// The same for every category in one read, by category id. A read per category looks at each of its rows,
// steps included, through the category's index, and on a store whose categories' rows lie spread over the
// file that costs a page read for most of them; one pass over the goals reads each goal once.
std::optional<std::map<qint64, QVector<GoalRow>>> pendingGoalsOfEveryCategory(const QString& word,
                                                                              int printmultisteps);

} // namespace PrintQuery
