#pragma once
// The texts that printing shows or hands to the print system.
#include <QString>

namespace printmsg {

// The name of every print job and of the document in it.
inline const QString kJobTitle = QStringLiteral("Quillmarch");

// The booklet's pages did not read back as the PDF that was drawn: nothing is printed.
inline const QString kUnreadableBooklet =
    QStringLiteral("The booklet could not be printed because its pages could not be read back.");
// %1 the printer, %2 what the print system said.
inline const QString kPrinterFailed = QStringLiteral("The booklet could not be printed on \"%1\": %2");
inline const QString kNoPrinter =
    QStringLiteral("The booklet could not be printed because no printer is set up. Choose a printer or print "
                   "to a file.");
// %1 the file, %2 why.
inline const QString kFileFailed = QStringLiteral("The booklet could not be saved as \"%1\": %2");

} // namespace printmsg
