#pragma once
// The reads behind the category, goal and step lists, and the one write of the category list (a category
// shown or hidden). Every read names its columns; each row comes back as the texts the lists show (booleans
// "true"/"false", NULL as empty text).
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace ListQuery {

struct CategoryRow {
    QString id, name, order, color, onview;
};

struct GoalRow {
    QString order, name, id;
    QString completiondate; // empty while pending
    QString priority;       // "true"/"false"
    QString hasSteps;       // uchild: "true"/"false"
};

struct StepRow {
    QString order, name, id;
    QString completiondate; // empty while pending
    bool matches = true;    // the name holds the search word (always, without a word)
};

// Every category in order. Nothing, after the database error alert in its plain form, when the select fails.
std::optional<QVector<CategoryRow>> categories();
// One category by its id; nothing when no category has it. A failed select shows the plain alert.
std::optional<CategoryRow> category(int categoryId);
// The goals of a category in order, pending and completed. With a search word only the goals whose name, or
// the name of any of their steps (pending or completed), holds it; the word is bound as typed, its "%" and
// "_" keeping their pattern meaning. Nothing, after the plain alert, when the select fails.
std::optional<QVector<GoalRow>> goals(int categoryId, const QString& word);
// The same rows handed to `each` one at a time as they are read, none kept; false after the plain alert when
// the select fails.
bool eachGoal(int categoryId, const QString& word, const std::function<void(GoalRow&&)>& each);
// The goal `goalId` of the category `categoryId` as eachGoal gives it: false after the plain alert when the
// select fails; `row` is left empty when the category has no such goal.
bool goal(int categoryId, qint64 goalId, std::optional<GoalRow>& row);
// The goals of every category in one read, by category id and then as eachGoal gives them, each handed to
// `each` with its category's id. One read of the goals costs less than one read per category once many
// categories are shown; false after the plain alert when the select fails.
bool eachGoalOfEveryCategory(const QString& word,
                             const std::function<void(qint64 categoryId, GoalRow&&)>& each);
// The steps of a goal in order, each marked by whether its name holds the word. An id that is not a whole
// number selects nothing. Nothing, after the plain alert, when the select fails.
std::optional<QVector<StepRow>> steps(const QVariant& goalId, const QString& word);

// Writes a category's shown flag (through the category edit, so a refused write alerts once per user action).
void setShown(const QVariant& categoryId, bool shown);

} // namespace ListQuery
