#pragma once
// The state through which the booklet's page loop and its renderers hand over the current page, the free
// space on it and page breaks, and the print font chosen at the start of every print.
#include "platform/text/FontFaces.h"

#include <QString>
#include <functional>
#include <optional>

struct PrintState {
    qint32 section = 0;         // the booklet page being drawn: 0 before the cover, 1 the cover
    bool newsection = false;    // the page is full: begin the next before drawing anything
    qint32 sectionrow = 0;      // -1: the last row did not fit and is handed over again
    qint32 sectionavheight = 0; // y of the top of the free space, which is also the height still free
    qint32 lasttextheight = 0;  // height of the row drawn last
    bool drawnotes = false;     // the "Notes" heading is still due
    QString printfontname;      // style name of the print font
    qint32 printfontid = 0;     // font id of the print font (the font list's id; 0: none chosen)
    std::optional<fontfaces::FontFace> sf1; // the face for "Georgia": it measures the page numbers

    // The face of `printfontid`; nothing when it names none (the text then takes the default face).
    std::optional<fontfaces::FontFace> printFace() const { return fontfaces::faceById(printfontid); }
};

// A row of the font list: a face's id and style name.
struct PrintFontRow {
    qint64 id = 0;
    QString style;
};
// Finds the face of a family with the highest version in the application's font list, the family bound as a
// value in the query; nothing when the list has no such family.
using PrintFontLookup = std::function<std::optional<PrintFontRow>(const QString& family)>;

// Chooses the print font for a print: the family `printfontstyle` gives the style name and id when the font
// list has it (otherwise both keep their last values), and "Georgia" is looked up by name, a missing Georgia
// taking the family fontconfig puts in its place.
void SetPrintFonts(PrintState& state, const QString& printfontstyle, const PrintFontLookup& lookup);
