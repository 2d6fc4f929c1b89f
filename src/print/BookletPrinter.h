#pragma once
// The booklet printer: every page of the booklet drawn as a page of a PDF held in memory (the cover with the
// print logo or the title, the date box and optionally the board; list pages headed by the date and the page
// number; notes pages up to a multiple of four), then printed four pages to a sheet.
#include "platform/print/PageFormat.h"
#include "platform/print/PrintState.h"
#include "print/BookletText.h"
#include "print/PrintList.h"
#include "ui/shared/GridStep.h"

#include <QDate>
#include <QString>
#include <array>

class DrawContext;

// Where the pages are drawn: the in-memory PDF, or a record of each page in tests.
class PageSink {
public:
    virtual ~PageSink() = default;
    // The next page's context, valid until the next page begins; nullptr when no page can be begun.
    virtual DrawContext* beginPage() = 0;
    virtual void endPage() = 0;
};

// Everything a print reads besides its page format.
struct BookletInputs {
    PrintList list;
    std::array<GridStep, 10> gs{}; // the board's cells 1 to 9 as they stand
    bool printgrid = true;         // the board on the cover
    QString printfontstyle;        // the print font's family
    QDate today;
    QString logoFile;           // the print logo; empty: none can be named, and the cover has no logo area
    PrintFontLookup fontLookup; // the font list's face of a family
};

// The print logo shipped with the program: where it is found, else where it should be.
QString printLogoFile();

// The font list's face of a family, and where the list lacks the family the face fontconfig puts in its
// place.
PrintFontLookup withSubstitutes(PrintFontLookup fontList);

// The first pass: the booklet's pages drawn into `sink`, the last one left open. Gives their number, a
// multiple of 4; 0, after an alert, when a page could not be begun or the pages ran past `pageCap` (0: the
// most that the list can need).
int drawBookletPages(PageSink& sink, const BookletPage& page, const BookletInputs& in, PrintState& state,
                     BookletText& text, int pageCap = 0);

// Both passes: the pages drawn into memory with the print library's text layout, then printed four-up with
// the settings. False after one alert when nothing was printed.
bool printBooklet(const printformat::PageFormat& format, const printformat::PrintSettings& settings,
                  const BookletInputs& in, PrintState& state);
