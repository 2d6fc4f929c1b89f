#include "store/FontListTable.h"

#include "platform/system/Services.h"

#include <algorithm>

namespace fontlist {
namespace {

bool isCounted(const QString& text, int pos) { // positions from 1
    if (pos < 1 || pos > text.size()) return false;
    const QChar c = text.at(pos - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The leading decimal number of a text (digits with at most one point), 0 when there is none.
double leadingNumber(const QString& text) {
    int end = 0;
    bool point = false;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c.isDigit() && c.unicode() < 128) {
            ++end;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            ++end;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

double extractversion(const QString& text) {
    const int length = static_cast<int>(text.size());
    const int d = static_cast<int>(text.indexOf(QLatin1Char('.'))) + 1; // 0 when there is none
    int l = d - 1;
    while (isCounted(text, l) && l >= 1)
        --l;
    int r = d + 1;
    while (isCounted(text, r) && r < length)
        ++r;
    const int from = std::max(l + 1, 1);
    if (r < from) return 0.0;
    return leadingNumber(text.mid(from - 1, r - from + 1));
}

void createFontDatabase(Database& dbfont, const QVector<FontNames>& fonts) {
    if (!dbfont.openInMemory()) {
        showAlert(QLatin1String(kConnectErrorPrefix) + dbfont.lastError());
        return;
    }
    // Without its table every font would be dropped one by one without a word.
    if (!dbfont.execute(QLatin1String(kCreateTable))) {
        showAlert(QLatin1String(kConnectErrorPrefix) + dbfont.lastError());
        return;
    }
    for (const FontNames& font : fonts) {
        std::optional<QString> family, style;
        std::optional<double> version;
        for (const NameRecord& record : font.names) {
            if (record.code == Family) {
                // Hidden system fonts start their family with "." or "#": they get no family.
                if (record.name.startsWith(QLatin1Char('#')) || record.name.startsWith(QLatin1Char('.')))
                    break;
                family = record.name;
            } else if (record.code == Style) {
                style = record.name;
            } else if (record.code == Version) {
                version = extractversion(record.name);
                break;
            }
            services::yieldToEventLoop();
        }
        DatabaseRecord row;
        row.integerColumn(QStringLiteral("id"), font.id);
        if (family) row.column(QStringLiteral("family"), *family);
        if (version) row.realColumn(QStringLiteral("version"), *version);
        if (style) row.column(QStringLiteral("style"), *style);
        if (font.weight) row.integerColumn(QStringLiteral("weight"), *font.weight);
        if (font.italic) row.integerColumn(QStringLiteral("italic"), *font.italic ? 1 : 0);
        // A failed insert (two fonts with one id) is skipped silently; the rest of the list still goes in.
        // No transaction is open: each insert stands on its own.
        static_cast<void>(dbfont.insertRecord(QStringLiteral("fontlist"), row));
        services::yieldToEventLoop();
    }
}

QStringList fontFamilies(Database& dbfont) {
    QStringList families;
    auto rs = dbfont.select(QStringLiteral("SELECT family FROM fontlist ORDER BY UPPER(family) ASC"));
    if (!rs) return families;
    QString previous;
    for (; !rs->eof(); rs->moveNext()) {
        const QString family = rs->text(1);
        if (family == previous) continue;
        families << family;
        previous = family;
    }
    return families;
}

std::optional<PrintFont> printFont(Database& dbfont, const QString& family) {
    auto rs = dbfont.select(QLatin1String(kPrintFontSelect), {family});
    if (!rs || rs->eof()) return std::nullopt;
    return PrintFont{rs->value(1).toLongLong(), rs->text(2)};
}

} // namespace fontlist
