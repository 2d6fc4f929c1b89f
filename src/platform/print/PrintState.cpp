#include "platform/print/PrintState.h"

#include <limits>

void SetPrintFonts(PrintState& state, const QString& printfontstyle, const PrintFontLookup& lookup) {
    if (const std::optional<PrintFontRow> row = lookup ? lookup(printfontstyle) : std::nullopt) {
        state.printfontname = row->style;
        // Font ids are positions in the list of installed faces and fit in 32 bits.
        state.printfontid =
            row->id > 0 && row->id <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(row->id) : 0;
    }
    state.sf1 = fontfaces::faceByName(QStringLiteral("Georgia"));
}
