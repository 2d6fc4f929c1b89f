#include "platform/sql/SqlText.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace sqltext {

double leadingNumber(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    const qsizetype digitsStart = i;
    // Only ASCII digits count; isDigit() alone would also accept digits of other scripts.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    qsizetype mantissaDigits = i - digitsStart;
    if (i < n && text[i] == '.') {
        qsizetype j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        mantissaDigits += j - i - 1;
        i = j;
    }
    // A sign or a point without digits is no number: "-", "." and "+.e5" all give 0.
    if (mantissaDigits == 0) return 0;
    qsizetype end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        const qsizetype expStart = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        // An exponent counts only with digits: "3e" and "3e+" stop before the e and give 3.
        if (j > expStart) end = j;
    }
    bool ok = false;
    const double v = text.mid(start, end - start).toDouble(&ok);
    // A text too large for a double, such as "1e999", gives 0 rather than infinity.
    return ok && std::isfinite(v) ? v : 0;
}

int leadingInt(const QString& text) {
    const double v = std::trunc(leadingNumber(text));
    // Clamped before the cast, which is undefined for a double outside int's range: "5e9" gives
    // the largest int.
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

qint64 leadingInt64(const QString& text) {
    const double v = std::trunc(leadingNumber(text));
    // 2^63 is the first double past the largest 64-bit integer.
    if (v >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
    // -2^63 is a double exactly.
    if (v <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

QVariant id(const QString& text) {
    bool ok = false;
    // toLongLong() takes only a whole decimal text, so "12.5" and "7a" give NULL, while trimming
    // lets " 42 " give 42.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || text.trimmed().isEmpty()) return QVariant();
    return QVariant(v);
}

QString dateTimeText(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace sqltext
