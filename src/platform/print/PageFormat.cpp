/*
 * Reads and writes the page format and the print settings as short line-based texts, and turns a
 * page format into the booklet geometry. Writing makes each name one space-free word by
 * percent-encoding it, and writes each number in its shortest round-trip form. Reading wants an
 * exact header, then splits each line into single-space words with a fixed key and word count, and
 * rejects the whole text at the first bad word. What is read is clamped, and BookletPage::from
 * clamps again before deriving its sizes.
 */
#include "platform/print/PageFormat.h"

#include <QLocale>
#include <QPageSize>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace printformat {
namespace {

const QString kPageHeader = QStringLiteral("Quillmarch page format 1");
const QString kSettingsHeader = QStringLiteral("Quillmarch print settings 1");

QString number(double v) {
    // The shortest form that reads back to the same double: 612 gives 612 and 0.1 gives 0.1.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> readNumber(const QString& token) {
    bool ok = false;
    // The C locale fixes '.' as the decimal point whatever the user's locale; values that are not
    // finite count as unreadable.
    const double v = QLocale::c().toDouble(token, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString encoded(const QString& value) {
    // Spaces, the word separator, and any non-ASCII character come out as %XX escapes, so the
    // value is one word. An empty value writes an empty word, which reads back empty.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

std::optional<QString> decoded(const QString& token) {
    // Only what encoded() writes: printable ASCII without spaces.
    for (QChar c : token)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return std::nullopt;
    // The check comes first because toLatin1 would silently alter characters outside Latin-1
    // instead of failing.
    return QUrl::fromPercentEncoding(token.toLatin1());
}

// The lines of a text after its header; nothing when the header is not exactly `header`. One final line end
// is allowed.
std::optional<QStringList> bodyLines(const QString& text, const QString& header) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text ending in one newline splits into a trailing empty element, dropped here; a second
    // newline leaves an empty line that breaks the callers' line count.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty() || lines.first() != header) return std::nullopt;
    lines.removeFirst();
    return lines;
}

// The words after `key` of a line that begins with it: between `minCount` and `maxCount` of them.
std::optional<QStringList> fields(const QString& line, const QString& key, qsizetype minCount,
                                  qsizetype maxCount) {
    QStringList words = line.split(QLatin1Char(' '));
    // split always gives at least one word, so first() exists even on an empty line; double spaces
    // make empty words that upset the count.
    if (words.first() != key) return std::nullopt;
    words.removeFirst();
    if (words.size() < minCount || words.size() > maxCount) return std::nullopt;
    return words;
}

double clampPaper(double v) {
    return std::clamp(v, kMinPaper, kMaxPaper);
}

} // namespace

QSizeF PageFormat::physicalPaperSize() const {
    return landscape ? paper.transposed() : paper;
}

QSizeF PageFormat::adjustedPageSize() const {
    const QSizeF p = physicalPaperSize();
    return {p.width() - margins.left() - margins.right(), p.height() - margins.top() - margins.bottom()};
}

PageFormat PageFormat::clamped() const {
    PageFormat f = *this;
    f.paper = QSizeF(clampPaper(paper.width()), clampPaper(paper.height()));
    // The margins are bounded by the clamped paper. For Letter, 612 × 792, the limit is 612 / 8 =
    // 76.5, so a margin of 100 becomes 76.5 and a negative margin becomes 0.
    const double most = std::min(f.paper.width(), f.paper.height()) * kMaxMarginShare;
    const auto margin = [most](double v) { return std::clamp(v, 0.0, most); };
    f.margins = QMarginsF(margin(margins.left()), margin(margins.top()), margin(margins.right()),
                          margin(margins.bottom()));
    return f;
}

QPageLayout PageFormat::toPageLayout() const {
    const PageFormat f = clamped();
    QPageSize size(f.paper, QPageSize::Point, f.paperName, QPageSize::ExactMatch);
    const QPageSize::PageSizeId id = QPageSize::id(f.paper, QPageSize::Point, QPageSize::FuzzyMatch);
    // A size that matches a standard id and is exactly that id's size in points takes the standard
    // page size, so Qt gets its own key and id. Any other size keeps the exact custom size with
    // the stored name.
    if (id != QPageSize::Custom && QPageSize(id).size(QPageSize::Point) == f.paper) size = QPageSize(id);
    return QPageLayout(size, f.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, f.margins,
                       QPageLayout::Point);
}

PageFormat PageFormat::fromPageLayout(const QPageLayout& layout) {
    PageFormat f;
    f.paperName = layout.pageSize().key();
    f.paper = layout.pageSize().size(QPageSize::Point);
    f.landscape = layout.orientation() == QPageLayout::Landscape;
    f.margins = layout.margins(QPageLayout::Point);
    return f.clamped();
}

QString PageFormat::toText() const {
    QString paperLine = QStringLiteral("paper %1 %2").arg(number(paper.width()), number(paper.height()));
    // The name is written only when it is not empty, so a two-word paper line reads back an empty
    // name.
    if (!paperName.isEmpty()) paperLine += QLatin1Char(' ') + encoded(paperName);
    return kPageHeader + QLatin1Char('\n') + paperLine + QLatin1Char('\n') + QStringLiteral("orientation ") +
           (landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")) + QLatin1Char('\n') +
           QStringLiteral("margins %1 %2 %3 %4\n")
               .arg(number(margins.left()), number(margins.top()), number(margins.right()),
                    number(margins.bottom()));
}

std::optional<PageFormat> PageFormat::fromText(const QString& text) {
    const std::optional<QStringList> lines = bodyLines(text, kPageHeader);
    // Exactly three lines, in the order toText writes them.
    if (!lines || lines->size() != 3) return std::nullopt;
    PageFormat f;
    const auto paperWords = fields(lines->at(0), QStringLiteral("paper"), 2, 3);
    const auto turnWords = fields(lines->at(1), QStringLiteral("orientation"), 1, 1);
    const auto marginWords = fields(lines->at(2), QStringLiteral("margins"), 4, 4);
    if (!paperWords || !turnWords || !marginWords) return std::nullopt;

    const auto width = readNumber(paperWords->at(0));
    const auto height = readNumber(paperWords->at(1));
    if (!width || !height) return std::nullopt;
    f.paper = QSizeF(*width, *height);
    f.paperName.clear();
    if (paperWords->size() == 3) {
        const auto name = decoded(paperWords->at(2));
        if (!name) return std::nullopt;
        f.paperName = *name;
    }

    if (turnWords->first() == QLatin1String("landscape")) {
        f.landscape = true;
    } else if (turnWords->first() == QLatin1String("portrait")) {
        f.landscape = false;
    } else {
        return std::nullopt;
    }

    // In toText's order: left, top, right, bottom.
    double m[4];
    for (int i = 0; i < 4; ++i) {
        const auto v = readNumber(marginWords->at(i));
        if (!v) return std::nullopt;
        m[i] = *v;
    }
    f.margins = QMarginsF(m[0], m[1], m[2], m[3]);
    return f.clamped();
}

PrintSettings PrintSettings::clamped() const {
    PrintSettings s = *this;
    s.copies = std::clamp(copies, 1, kMaxCopies);
    return s;
}

QString PrintSettings::toText() const {
    return kSettingsHeader + QStringLiteral("\nprinter %1\ncopies %2\nfile %3\n")
                                 .arg(encoded(printer), QString::number(copies), encoded(outputFile));
}

std::optional<PrintSettings> PrintSettings::fromText(const QString& text) {
    const std::optional<QStringList> lines = bodyLines(text, kSettingsHeader);
    if (!lines || lines->size() != 3) return std::nullopt;
    const auto printerWords = fields(lines->at(0), QStringLiteral("printer"), 1, 1);
    const auto copyWords = fields(lines->at(1), QStringLiteral("copies"), 1, 1);
    const auto fileWords = fields(lines->at(2), QStringLiteral("file"), 1, 1);
    if (!printerWords || !copyWords || !fileWords) return std::nullopt;
    const auto printer = decoded(printerWords->first());
    const auto file = decoded(fileWords->first());
    const auto copies = readNumber(copyWords->first());
    // Copies must be a whole number: 2.0 passes, while 2.5 makes the text unreadable.
    if (!printer || !file || !copies || *copies != std::floor(*copies)) return std::nullopt;
    PrintSettings s;
    s.printer = *printer;
    s.outputFile = *file;
    // Clamping in double before the cast keeps a huge count from overflowing int: 1e12 becomes
    // 999, and 0 or a negative count becomes 1.
    s.copies = static_cast<int>(std::clamp(*copies, 1.0, static_cast<double>(kMaxCopies)));
    return s;
}

} // namespace printformat

BookletPage BookletPage::from(const printformat::PageFormat& format) {
    const printformat::PageFormat f = format.clamped();
    BookletPage b;
    const QSizeF adjusted = f.adjustedPageSize();
    b.paper = f.physicalPaperSize();
    b.W = adjusted.width();
    b.H = adjusted.height();
    // Only the horizontal margins set off. For Letter portrait with 18-point margins: W = 576 and
    // H = 756, off = trunc(36 / 2) = 18, pw = 288 - 18 = 270, ph = 378 - 18 = 360, and origin (18,
    // 18). Margins of 18.5 and 18 give trunc(18.25) = 18.
    b.off = static_cast<qint32>(std::trunc((b.paper.width() - b.W) / 2));
    b.pw = b.W / 2 - b.off;
    b.ph = b.H / 2 - b.off;
    b.origin = QPointF(f.margins.left(), f.margins.bottom());
    return b;
}
