#pragma once
// The page format and the print settings that the print commands keep in the preferences as texts, and the
// geometry of a booklet page on a sheet of that format.
//
// The texts are our own, one "key value" pair a line after a header that names the kind and its version.
// "none" stands for unset. A text is read strictly: a header, kind, version, key or number that is not
// exactly right makes the whole text unreadable, which counts as unset. Numbers that are readable but out of
// range are clamped, so that no stored text can make a booklet page huge or vanishingly small.
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace printformat {

inline const QString kNone = QStringLiteral("none");

// Bounds of a paper side, in points: one inch to two hundred inches.
inline constexpr double kMinPaper = 72.0;
inline constexpr double kMaxPaper = 14400.0;
// A margin may take at most this share of the paper's shorter side, so that the booklet page keeps at least
// a quarter of the sheet's each way.
inline constexpr double kMaxMarginShare = 1.0 / 8.0;
inline constexpr int kMaxCopies = 999;

struct PageFormat {
    QString paperName;      // the paper's key ("A4", "Letter"); may be empty
    QSizeF paper{612, 792}; // points, as the paper is defined (before turning)
    bool landscape = false;
    QMarginsF margins{18, 18, 18, 18}; // points, on the page as it lies

    // The paper as it lies, and the printable area inside the margins.
    QSizeF physicalPaperSize() const;
    QSizeF adjustedPageSize() const;

    // Paper sides into [kMinPaper, kMaxPaper], margins into [0, the shorter side × kMaxMarginShare].
    PageFormat clamped() const;

    QPageLayout toPageLayout() const;
    static PageFormat fromPageLayout(const QPageLayout& layout); // clamped

    QString toText() const;
    // Nothing for "none" and for a text that cannot be read; otherwise the format, clamped.
    static std::optional<PageFormat> fromText(const QString& text);

    bool operator==(const PageFormat&) const = default;
};

struct PrintSettings {
    QString printer;    // the queue; empty: the default printer
    int copies = 1;     // 1 to kMaxCopies
    QString outputFile; // not empty: print into this PDF file instead of a printer

    PrintSettings clamped() const;
    QString toText() const;
    static std::optional<PrintSettings> fromText(const QString& text);

    bool operator==(const PrintSettings&) const = default;
};

} // namespace printformat

// The geometry of one booklet page, computed once per print from the page format. A sheet's printable area
// is W × H; each booklet page is pw × ph and four of them share a sheet with a band of 2 × off between them.
struct BookletPage {
    double W = 0.0;
    double H = 0.0;
    qint32 off = 0; // half the paper's unprintable width, whole points toward zero
    double pw = 0.0;
    double ph = 0.0;
    // Where the printable area lies on the paper: the paper's size and the printable area's lower-left
    // corner.
    QSizeF paper;
    QPointF origin;

    static BookletPage from(const printformat::PageFormat& format);
    QSizeF mediaBox() const { return {pw, ph}; }
};
