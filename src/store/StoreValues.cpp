// The goal store: single values, records and ranges read from it.
#include "store/DatabaseMethods.h"

#include "platform/sql/SqlText.h"
#include "platform/system/Services.h"
#include "store/StoreInternals.h"
#include "store/StoreMessages.h"

#include <algorithm>
#include <climits>
#include <cmath>

using services::yieldToEventLoop;

namespace DatabaseMethods {

using detail::alertDash;
using detail::selectOrAlert;

namespace {

// Store operations return whole numbers of 32 bits; a larger stored value reads as the nearest one.
int int32(qint64 v) {
    // Clamps rather than truncates: a stored 5000000000 reads as 2147483647, and -5000000000 as
    // INT_MIN.
    return static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// Walks every row of q through `each`; returns false after the alert when the select fails.
template <typename Each> bool walk(const SqlQuery& q, Each each) {
    // The plain-less alert form; a failed select has already been reported when this returns
    // nothing.
    auto rs = selectOrAlert(q);
    if (!rs) return false;
    // Each row is handed to `each` before the yield, so the caller's state is current whenever the
    // event loop runs.
    for (; !rs->eof(); rs->moveNext()) {
        each(*rs);
        yieldToEventLoop();
    }
    rs->close();
    return true;
}
} // namespace

int DBreturnInteger(const SqlQuery& q) {
    int result = 0;
    // Every row overwrites the result, so the last row's first column wins; a failed select and a
    // value of 0 both give 0.
    if (!walk(q, [&](RecordSet& rs) { result = int32(rs.integer(1)); })) return 0;
    return result;
}

int DBreturnOrder(const SqlQuery& q) {
    return DBreturnInteger(q);
}

int DBreturnParent(int stepId) {
    return DBreturnOrder({QStringLiteral("SELECT parent_id FROM steps WHERE step_id = ?1"), {stepId}});
}

QString DBreturnString(const SqlQuery& q) {
    QString result;
    // As with the integer read, the last row's text is kept; no row or a failed select gives an
    // empty string.
    if (!walk(q, [&](RecordSet& rs) { result = rs.text(1); })) return QString();
    return result;
}

int DBreturnCount(const SqlQuery& q) {
    int count = 0;
    // Counts rows by walking them all, so the cost grows with the result set.
    if (!walk(q, [&](RecordSet&) { ++count; })) return 0;
    return count;
}

int DBreturnLastOrder(const SqlQuery& q) {
    int highest = 0;
    // Starts at 0, so a set whose values are all negative, or an empty set, answers 0.
    if (!walk(q, [&](RecordSet& rs) { highest = std::max(highest, int32(rs.integer(1))); })) return 0;
    return highest;
}

int DBreturnFirstOrder(const SqlQuery& q) {
    int lowest = 1;
    // Starts at 1, so the answer is never above 1; a failed select answers 0.
    if (!walk(q, [&](RecordSet& rs) { lowest = std::min(lowest, int32(rs.integer(1))); })) return 0;
    return lowest;
}

bool DBreturnBoolean(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    if (!rs) return false;
    // Only the first row is read; its text must be "true" in any letter case, so 1 or "yes" read
    // as false.
    return !rs->eof() && rs->text(1).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QDateTime DBreturnDate(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    if (!rs || rs->eof()) return QDateTime();
    // Text that does not match the format exactly yields an invalid QDateTime, as does an empty
    // result.
    return QDateTime::fromString(rs->text(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool DBreturnChild(const SqlQuery& q) {
    bool found = false;
    // Any row at all makes it true; the walk still visits every row.
    if (!walk(q, [&](RecordSet&) { found = true; })) return false;
    return found;
}

bool DBreturnComplete(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    if (!rs) return false;
    for (; !rs->eof(); rs->moveNext()) {
        // The fourth column empty marks a row not completed; the first such row ends the walk, and
        // an empty set counts as complete.
        if (rs->text(4).isEmpty()) return false;
        yieldToEventLoop();
    }
    return true;
}

namespace {
bool presence(const SqlQuery& q) {
    auto rs = selectOrAlert(q);
    // LIMIT 1 in the callers' statements means only the first match is fetched.
    return rs && !rs->eof();
}
} // namespace

// LIKE ignores the case of ASCII letters, as the search always has; the word keeps its wildcards.
bool DBreturnWord(const QString& stepId, const QString& word) {
    return presence(
        {QStringLiteral("SELECT step_id FROM steps WHERE step_id = ?1 AND description LIKE '%' || ?2 "
                        "|| '%' LIMIT 1"),
         {sqltext::id(stepId), word}});
}

bool DBreturnChildWord(const QString& goalId, const QString& word) {
    return presence(
        {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = ?1 AND description LIKE '%' || "
                        "?2 || '%' LIMIT 1"),
         {sqltext::id(goalId), word}});
}

int DBreturnRandom(int low, int high) {
    return services::random().inRange(low, high);
}

// --- Records and ranges ----------------------------------------------------------------------------------

QString DBreturnCategory(const SqlQuery& q) {
    // Uses the plain alert form; the first row's five columns are joined, and further rows are
    // ignored.
    auto rs = selectOrAlert(q, true);
    if (!rs || rs->eof()) return QString();
    QStringList fields;
    for (int pos = 1; pos <= 5; ++pos)
        fields << rs->text(pos);
    return fields.join(storemsg::kSeparator);
}

QString DBreturnCatList() {
    QStringList ids;
    if (!walk({QStringLiteral("SELECT category_id FROM categories")},
              [&](RecordSet& rs) { ids << rs.text(1); }))
        return QString();
    return ids.join(storemsg::kSeparator);
}

QString DBreturnViews(int catId, bool priority) {
    const auto range = detail::viewsRange(catId, priority);
    if (!range) {
        alertDash();
        return QString();
    }
    // The three numbers joined by the store's separator, as in "3<*>6<*>9".
    return QStringLiteral("%1<*>%2<*>%3").arg((*range)[0]).arg((*range)[1]).arg((*range)[2]);
}

namespace detail {
std::optional<std::array<int, 3>> viewsRange(int catId, bool priority) {
    auto rs =
        DBselect({QStringLiteral("SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id "
                                 "= 0 AND priority = ?2 ORDER BY step_id"),
                  {catId, priority ? 1 : 0}});
    if (!rs) return std::nullopt;
    int min = 0, max = 0;
    for (; !rs->eof(); rs->moveNext()) {
        yieldToEventLoop();
        // A non-empty first column is a completion date.
        if (!rs->text(1).isEmpty()) continue; // completed goals do not count
        const int v = int32(rs->integer(2));
        // For views 5, 3, 9 in step_id order: min becomes 5, then 3; max becomes 5, then 9.
        if (min == 0) min = v; // 0 counts as not yet set
        if (v < min)
            min = v;
        else if (v > max)
            max = v;
    }
    // Continuing that example, mid = floor(3 + 6 / 2.0) = 6; the double keeps an odd span from
    // rounding before the floor.
    const int mid = static_cast<int>(std::floor(min + static_cast<double>(max - min) / 2.0));
    return std::array<int, 3>{min, mid, max};
}
} // namespace detail

double DBreturnPercComp(const SqlQuery& q) {
    int n = 0;
    int highest = 0;
    if (!walk(q, [&](RecordSet& rs) {
            ++n;
            highest = std::max(highest, int32(rs.integer(1)));
        }))
        return 0;
    // Example: four rows whose highest first column is 1 give (4 - 1) / 4 * 100 = 75.
    if (n == 0) return 0; // an empty set is nothing completed, never NaN
    return static_cast<double>(n - highest) / n * 100.0;
}
} // namespace DatabaseMethods
