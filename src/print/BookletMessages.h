#pragma once
// The texts that the print commands and the booklet show.
#include <QString>

namespace bookletmsg {

// File > Print when the print system offers no print session.
inline const QString kNoSession = QStringLiteral("Needs Mac OS X 10.2!");
// The in-memory PDF could not take a page: nothing is printed.
inline const QString kNoPages =
    QStringLiteral("The booklet could not be printed because its pages could not be drawn.");
// The pages ran past what the print list can need: the print is ended and nothing is printed.
inline const QString kRunaway =
    QStringLiteral("The booklet could not be printed because its pages did not come to an end.");

} // namespace bookletmsg
