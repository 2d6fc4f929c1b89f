#pragma once
// What the store's own repair and removal need beyond the public operations: the same writes, telling whether
// they reached the database, so a store that refuses writes cannot keep a repair loop turning.
#include "store/DatabaseMethods.h"

#include <QVariant>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace DatabaseMethods::detail {
// The store's own walks and alerts, shared by its operations.
void alertDash();  // the database error alert, with the dash
void alertPlain(); // the database error alert, plain
// The select, or nothing after the database error alert (the plain form where the operation shows that one).
std::unique_ptr<RecordSet> selectOrAlert(const SqlQuery& q, bool plain = false);
// Ends a store operation: its one commit. A commit that fails is reported, never taken for success.
bool finish(Transaction& t);
// Reports the first failed write of an operation once; the walk goes on as the callers expect.
struct WriteCheck {
    bool failed = false;
    void operator()(bool ok) {
        if (!ok && !failed) {
            failed = true;
            alertDash();
        }
    }
};
// The walk of every writer: one transaction, the caller's select, `write` on each row (false: the write
// failed), a yield after each row, one commit. False when the select, a write or the commit failed; each is
// reported once.
bool writeEachRow(const SqlQuery& q, const std::function<bool(RecordSet&)>& write);
// Ids as a JSON array ("[3,7,12]"), bound as one value and read back by "IN (SELECT value FROM
// json_each(?))": a read of many chosen rows in one statement, whatever their number.
inline QString jsonIds(const std::vector<qint64>& ids) {
    QString text = QStringLiteral("[");
    for (qint64 id : ids) {
        if (text.size() > 1) text += QLatin1Char(',');
        text += QString::number(id);
    }
    return text + QLatin1Char(']');
}

// Orders come from a file and can hold any 64-bit value. Sums on them stop at the ends of the range instead
// of wrapping (which C++ leaves undefined), and "one more than" is tested without forming the sum, so every
// build repairs and ripples such a store alike.
inline qint64 orderPlus(qint64 v, qint64 by) {
    if (by > 0 && v > std::numeric_limits<qint64>::max() - by) return std::numeric_limits<qint64>::max();
    if (by < 0 && v < std::numeric_limits<qint64>::min() - by) return std::numeric_limits<qint64>::min();
    return v + by;
}
// b - a for b > a, which can exceed the signed range.
inline quint64 orderDistance(qint64 a, qint64 b) {
    return static_cast<quint64>(b) - static_cast<quint64>(a);
}
// w is v + 1.
inline bool orderFollows(qint64 v, qint64 w) {
    return w > v && orderDistance(v, w) == 1;
}
// w lies beyond v + 1: a gap.
inline bool orderGapAfter(qint64 v, qint64 w) {
    return w > v && orderDistance(v, w) > 1;
}
// Whether writing `order` as a whole number changes a row that holds `stored` (read as `read`). At an end of
// the range a move can change nothing; the repair then leaves that defect and goes on, as no move mends it.
inline bool orderWriteChanges(const QVariant& stored, qint64 read, qint64 order) {
    return stored.typeId() != QMetaType::LongLong || read != order;
}

bool editRows(const SqlQuery& q, const QString& text, qint64 number, bool flag, const QString& kind,
              bool dates);
bool ripple(const SqlQuery& q, bool up, const std::function<bool(qint64)>& shifts);
bool rippleStep(const SqlQuery& q, bool up, qint64 a, qint64 b, const QString& rippleCode);
// The select of rows to change, or nothing (with the reason as the store's last error) when no store is open
// or the running user action has already failed.
std::unique_ptr<RecordSet> selectForEdit(const SqlQuery& q);
// True, with the reason as the store's last error, while the running user action has failed: its writes stop.
bool writesRefused();
// Shows a store alert; inside a user action only the first (see StoreAction).
void showStoreAlert(const QString& message);
// Runs one statement that changes rows; false (with the reason as the last error) when it fails or is
// refused.
bool executeWrite(const QString& sql, const SqlArgs& args);
// Runs `work` inside a savepoint, its own transaction when none is open: every write of it stands, or none
// does. False after the database error alert (with the dash) when the savepoint or `work` failed, the reason
// being the store's last error; `what` names the work in the log should even the undo fail. With
// `namesChanges` the work names, through goalsChanged, every category whose goals it changes as the goal list
// shows them (none when it changes only steps, views or the like): the goal list then reads only those again.
// Without, the goal list reads everything again after it.
bool allOrNothing(const std::function<bool()>& work, const QString& what, bool namesChanges = false);
// The running operation changes goals of the category `categoryId` (goals whose cat_id is that number) as
// the goal list shows them: their rows, their order, their number.
void goalsChanged(qint64 categoryId);
// The running operation changes only the row of the goal `goalId` of the category `categoryId` in place: its
// name, its steps flag or a pending goal's date; not its place, its priority or its views.
void goalRowChanged(qint64 categoryId, qint64 goalId);
// The bookkeeping of allOrNothing: an operation begins (naming its changes or not) and ends, having stood or
// not; and a savepoint inside a transaction was rolled back.
void beginGoalListChanges(bool names);
void endGoalListChanges(bool stood);
void savepointUndone();
// The views range of a category's pending goals with the given priority, as DBreturnViews answers it
// (minimum, middle, maximum); nothing, with the reason as the store's last error, when the select fails.
std::optional<std::array<int, 3>> viewsRange(int catId, bool priority);
// Changes just made that the goal list does not show (see DBcontentVersion).
void notShownInGoalList(qint64 changes);
// DBcontentVersion without the count of rows changed: the connection, the commits of other connections, the
// schema and the work undone. While it stays the same, no other connection has committed, the tables are the
// same and nothing this connection did was rolled back, but for a single statement that failed. Empty when
// no store is open.
QString contentBase();
// The views of the row `id` of the category `categoryId` became `views`, which the goal list does not show
// but the board's choice reads. Counted per connection: `viewsSerial` grows with each such change, and
// `viewsChangesSince` gives a category's changes after a serial, oldest first (each row id with its views
// then), or nothing when they are no longer all known.
void viewsChanged(qint64 categoryId, qint64 id, qint64 views);
quint64 viewsSerial();
std::optional<std::vector<std::pair<qint64, qint64>>> viewsChangesSince(qint64 categoryId, quint64 serial);
// The opening repair's single pass: the goals whose steps and the categories whose goals it finds out of
// order. Nothing when the store could not be read, or holds orders, parents or categories that are not all
// whole numbers stored as integers (the repair then reads each set as the call-by-call repair does).
std::optional<std::pair<std::vector<qint64>, std::vector<qint64>>> setsFoundOutOfOrder();
} // namespace DatabaseMethods::detail
