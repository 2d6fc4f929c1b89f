#pragma once
// What the step edits and the goal edits share: the statements, the reading of one goal-or-step row, the
// shifts that keep sibling orders (pending 1..k, completed 0, -1, ...), a goal's completion and reopening
// among its category's goals, and the one savepoint an edit runs in. For the store's edit operations only.
#include "platform/sql/Statement.h"
#include "store/StepEditing.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <limits>
#include <optional>

namespace DatabaseMethods::edits {

// A row's order as the store reads it everywhere: NULL and text that starts with no number count as 0.
#define QM_ORDER "IFNULL(CAST(myorder AS INTEGER), 0)"
inline const QString kRow = QStringLiteral(
    "SELECT myorder, parent_id, cat_id, completiondate, priority FROM steps WHERE step_id = ?1");
// A step of the goal that is still pending (no completion date).
inline const QString kPendingStep = QStringLiteral(
    "SELECT step_id FROM steps WHERE parent_id = ?1 AND IFNULL(completiondate, '') = '' LIMIT 1");
inline const QString kAnyStep = QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 LIMIT 1");
inline const QString kPendingCount =
    QStringLiteral("SELECT COUNT(*) FROM steps WHERE parent_id = ?1 AND " QM_ORDER " > 0");
// The ripples: every sibling whose order lies in [?3, ?4] moves by ?2.
inline const QString kShiftSteps = QStringLiteral(
    "UPDATE steps SET myorder = " QM_ORDER " + ?2 WHERE parent_id = ?1 AND " QM_ORDER " BETWEEN ?3 AND ?4");
inline const QString kShiftGoals =
    QStringLiteral("UPDATE steps SET myorder = " QM_ORDER
                   " + ?2 WHERE parent_id = 0 AND cat_id = ?1 AND " QM_ORDER " BETWEEN ?3 AND ?4");
#undef QM_ORDER
inline const QString kPlace =
    QStringLiteral("UPDATE steps SET myorder = ?2, completiondate = ?3 WHERE step_id = ?1");
inline const QString kOrder = QStringLiteral("UPDATE steps SET myorder = ?1 WHERE step_id = ?2");
inline const QString kDate = QStringLiteral("UPDATE steps SET completiondate = ?2 WHERE step_id = ?1");
inline const QString kViews = QStringLiteral("UPDATE steps SET views = ?2 WHERE step_id = ?1");
inline const QString kHasSteps = QStringLiteral("UPDATE steps SET uchild = ?2 WHERE step_id = ?1");
inline const QString kName = QStringLiteral("UPDATE steps SET description = ?2 WHERE step_id = ?1");
inline const QString kAdd =
    QStringLiteral("INSERT INTO steps (description, creationdate, uchild, myorder, parent_id, cat_id, "
                   "views, bb, priority) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, 0, 0)");
inline const QString kDelete = QStringLiteral("DELETE FROM steps WHERE step_id = ?1");

inline constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
inline constexpr qint64 kHighest = std::numeric_limits<qint64>::max();

QVariant now();
bool write(const QString& sql, const SqlArgs& args);

// One goal-or-step row as the operations read it.
struct Row {
    bool found = false;
    qint64 order = 0;
    qint64 parent = -1;
    qint64 category = 0;
    bool priority = false;
    bool goal() const { return found && parent == 0; }
    bool stepOf(int goalId) const { return found && parent == goalId && goalId != 0; }
    bool pending() const { return order >= 1; }
};

// False when the select failed.
bool read(int id, Row& row);
// Whether the query answers a row; nothing when it failed.
std::optional<bool> exists(const QString& sql, int id);

// The orders in [low, high] among the goal's steps, or among the category's goals, move by `by`.
bool shiftSteps(int goalId, int by, qint64 low, qint64 high);
bool shiftGoals(qint64 categoryId, int by, qint64 low, qint64 high);
using Shift = std::function<bool(int by, qint64 low, qint64 high)>;
Shift stepsOf(int goalId);
Shift goalsOf(qint64 categoryId);

// A row leaves the pending part at `order` for the head of the completed part (0): the later pending rows
// move one place up, the completed ones one further back. The row itself is placed by the caller.
bool completeAmong(const Shift& shift, qint64 order);
// A row leaves the completed part at `order` for the head of the pending part (1): the older completed rows
// close its gap, the pending ones make room.
bool reopenAmong(const Shift& shift, qint64 order);
// The goal becomes its category's most recent completed goal (order 0, dated now).
bool completeGoal(int goalId, const Row& goal);
// The goal becomes its category's next action (order 1); its date is the caller's.
bool reopenGoal(int goalId, const Row& goal);
// The goal's views become one field (0 the minimum, 1 the middle) of its category's range of pending goals
// with the given priority.
bool viewsFromRange(int goalId, const Row& goal, int field, bool priority = false);

// Names the row `id`, when it is a goal (a step's own columns are not listed), as changed in place in the
// goal list: for a rename. False when the select failed.
bool namesGoalRow(int id);
// Names the category of the goal `goal` as changed in the goal list.
void namesGoal(const Row& goal);
// Names only the row of the goal `goal` (of id `goalId`) as changed, in place (see detail::goalRowChanged).
void namesGoalInPlace(const Row& goal, qint64 goalId);

// The operation's outcome: Failed when the savepoint's work failed, else what the work decided. Every
// operation run by it names the categories whose goals it changes (see detail::allOrNothing).
StepEdit edit(const std::function<bool(StepEdit&)>& work, const QString& what);
// A refusal: nothing was written, and the savepoint is released as it is.
bool refuse(StepEdit& result);

// The statements above that every edit may run.
QStringList statements();

} // namespace DatabaseMethods::edits
