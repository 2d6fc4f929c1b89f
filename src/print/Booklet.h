#pragma once
// The elements of a booklet page, drawn in the page's own coordinates (points, y upward, text placed by its
// baseline): a row of the print list, a tick box, a board cell of the cover, the date box and one notes
// element. They hand the free space on the page and page breaks to the page loop through the print state.
#include "platform/print/DrawContext.h"
#include "platform/print/PrintState.h"
#include "print/BookletText.h"
#include "print/PrintList.h"
#include "ui/shared/GridStep.h"

#include <QColor>
#include <QDate>
#include <QString>

namespace booklet {

// Header, date box and notes heading.
inline const QColor kAccent(32, 143, 109);
// Tick boxes, connectors and writing lines.
inline constexpr double kGrey = 0.6;
// An empty board cell.
inline const QColor kEmptyCell(102, 102, 102);

// A real value stored into a 32-bit integer, truncated toward zero (clamped to the integer's range).
qint32 Int(double v);

// Today's date as the page headers show it, month names from the locale ("Mar 14, 2026").
QString abbreviatedDate(const QDate& date);
// The month of the date box: the abbreviated date's month name, upper-cased. Taken whole rather than cut from
// the date's text, so that a month name with a figure or a space in it ("3月") is still the month.
QString monthText(const QDate& date);

} // namespace booklet

class Booklet {
public:
    Booklet(PrintState& state, BookletText& text) : m_state(state), m_text(text) {}

    // The print font's family as the preferences name it; with the style that SetPrintFonts chose it finds
    // the face of every "...".
    QString printfontstyle;

    // Draws row `row` of the list under the free space and lowers it; or, when the row with the rows that
    // must share its page does not fit, draws nothing of it (at most the connector of a step) and asks for a
    // new page and the same row again. A row first on its page is drawn even when it is taller than the page:
    // its lines past the bottom are dropped. A row whose text forms no line is skipped.
    void DrawATS(DrawContext& ctx, qint32 pw, qint32 ph, const PrintList& list, qint32 row);
    // A rounded grey box whose lower-left corner is (x, y); its vertical middle less 0.25.
    double DrawTickBox(DrawContext& ctx, double x, double y, double width, double height);
    // One board cell on the cover: its outline in `colour`, and for a filled cell its priority star, text,
    // and for a step its progress bar and its goal's name (both read from the goal store).
    void DrawRoundRect(DrawContext& ctx, qint32 x, qint32 y, qint32 w, qint32 h, const QColor& colour,
                       const GridStep& cell);
    // The calendar sheet of `today`: frame, band with the month, day of the month above it.
    void DrawDate(DrawContext& ctx, qint32 x, qint32 y, qint32 w, qint32 h, const QDate& today);
    void DrawDateRect(DrawContext& ctx, qint32 x, qint32 y, qint32 w, qint32 h, const QColor& colour);

    // What one call of DrawNotesATS did.
    enum class Notes {
        Drawn,      // the heading or a writing line
        PageEnded,  // it did not fit: the page is full
        NoProgress, // "Notes" cannot be set at this page's width: nothing was drawn and no page ended
    };
    // Adds the "Notes" heading while it is due, else one writing line; or ends the page when it does not fit.
    Notes DrawNotesATS(DrawContext& ctx, qint32 pw, qint32 ph);

private:
    struct Line {
        int end = 0;
        qint32 height = 0;
        double descent = 0.0;
    };
    // The text broken into lines at `width` from its start, until it is used up or a break makes no
    // progress.
    QVector<Line> lines(const QString& text, const TextStyle& style, double width);
    TextStyle printStyle(double size, bool bold, const QColor& colour) const;
    // The face of each "...": the print font's family with the style SetPrintFonts chose.
    TextStyle ellipsisStyle(double size) const;
    void endNotesPage(qint32 ph);

    PrintState& m_state;
    BookletText& m_text;
};
