#pragma once
#include <QString>
#include <QVariant>

namespace sqltext {

// The number at the start of a text: leading blanks, a sign, digits, a fraction and an exponent; 0 when none.
double leadingNumber(const QString& text);
// The same, as a whole number: the fraction dropped, clamped to 32 bits.
int leadingInt(const QString& text);
// The same, clamped to 64 bits.
qint64 leadingInt64(const QString& text);
// An id typed or read from a list cell, ready to bind: a whole number when the text is one, else NULL, which
// matches no row (an empty id must never become 0, which would match every goal).
QVariant id(const QString& text);
// "Now" and any other date as stored: "yyyy-MM-dd HH:mm:ss".
QString dateTimeText(const class QDateTime& when);

} // namespace sqltext
