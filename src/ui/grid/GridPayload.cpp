/*
 * Turns a board cell into its drag text and reads such text back, refusing anything but four whole
 * numbers joined by the separator, with an id above 0 and a parent id of 0 or more.
 */
#include "ui/grid/GridPayload.h"

#include <QStringList>

namespace gridpayload {

namespace {
const QString kSeparator = QStringLiteral("<*>");

// A whole number that an int holds, written as digits with an optional minus sign and nothing else.
std::optional<int> wholeNumber(const QString& text) {
    // An int needs at most 11 characters: "-2147483648" is the longest.
    if (text.isEmpty() || text.size() > 11) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The ASCII check keeps out other scripts' digits, which isDigit accepts; a lone "-" is
        // refused.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-') && text.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    // Eleven characters can still overflow, as "99999999999" does; toInt then reports failure.
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

QString compose(const GridStep& cell) {
    return QString::number(cell.id) + kSeparator + cell.parentid + kSeparator + cell.catid + kSeparator +
           cell.order;
}

std::optional<Payload> parse(const QString& text) {
    const QStringList fields = text.split(kSeparator);
    if (fields.size() != 4) return std::nullopt;
    std::optional<int> values[4];
    for (int i = 0; i < 4; ++i) {
        values[i] = wholeNumber(fields[i]);
        if (!values[i]) return std::nullopt;
    }
    // Only the id and parent id are bounded; category id and order may be any int.
    if (*values[0] <= 0 || *values[1] < 0) return std::nullopt;
    return Payload{*values[0], *values[1], *values[2], *values[3]};
}

} // namespace gridpayload
