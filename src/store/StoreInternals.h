#pragma once
// What the store's own repair and removal need beyond the public operations: the same writes, telling whether
// they reached the database, so a store that refuses writes cannot keep a repair loop turning.
#include "store/DatabaseMethods.h"

namespace DatabaseMethods::detail {
bool editRows(const SqlQuery& q, const QString& text, int number, bool flag, const QString& kind, bool dates);
bool ripple(const SqlQuery& q, bool up, const std::function<bool(int)>& shifts);
bool rippleStep(const SqlQuery& q, bool up, int a, int b, const QString& rippleCode);
} // namespace DatabaseMethods::detail
