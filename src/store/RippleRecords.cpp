// The goal store: ripple renumbering of sibling orders.
#include "store/DatabaseMethods.h"

#include "store/StoreInternals.h"

namespace DatabaseMethods {

using detail::writeEachRow;

namespace {

// The code picks how v is tested. The four plain codes compare it with a alone. The two others
// test a half-open band: with a 3 and b 6, ">=<" matches 3, 4 and 5. An unknown code matches
// nothing, so no row is shifted.
bool rippleMatches(const QString& code, qint64 v, qint64 a, qint64 b) {
    if (code == QLatin1String(">=")) return v >= a;
    if (code == QLatin1String(">")) return v > a;
    if (code == QLatin1String("<=")) return v <= a;
    if (code == QLatin1String("<")) return v < a;
    if (code == QLatin1String(">=<")) return a <= v && v < b;
    if (code == QLatin1String("<=>")) return b < v && v <= a;
    return false;
}

} // namespace

namespace detail {

// Rows whose order in column 1 fails shifts are left as they are and count as written. Every other
// row moves one order up or down through orderPlus.
bool ripple(const SqlQuery& q, bool up, const std::function<bool(qint64)>& shifts) {
    return writeEachRow(q, [&](RecordSet& rs) {
        const qint64 v = rs.integer(1);
        return !shifts(v) || rs.edit(1, qlonglong(orderPlus(v, up ? 1 : -1)));
    });
}

} // namespace detail

void DBrippleStepRecord(const SqlQuery& q, bool up, int a, int b, const QString& rippleCode) {
    detail::rippleStep(q, up, a, b, rippleCode);
}

// Every row of the query shifts, whatever its order.
void DBrippleNameRecord(const SqlQuery& q, bool up) {
    detail::ripple(q, up, [](qint64) { return true; });
}

namespace detail {
bool rippleStep(const SqlQuery& q, bool up, qint64 a, qint64 b, const QString& rippleCode) {
    return ripple(q, up, [&](qint64 v) { return rippleMatches(rippleCode, v, a, b); });
}
} // namespace detail

} // namespace DatabaseMethods
