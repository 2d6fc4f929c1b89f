#pragma once
// Four booklet pages to a sheet: the booklet PDF, finished in memory, is read back and each of its pages
// becomes a form XObject placed on its sheet (content and fonts copied, nothing drawn again), beside a dashed
// horizontal and a dashed vertical fold line through the middle of the sheet's printable area.
#include "platform/print/PageFormat.h"

#include <QByteArray>
#include <QString>
#include <QTransform>
#include <QVector>
#include <optional>

namespace imposition {

// Entry (s - 1) × 4 + q, counted from 1, is the booklet page printed in quadrant q (1 to 4) of sheet s;
// entry 0 is not used. Folded sheets then read 1, 2, 3, ... n. `n` must be a positive multiple of 4.
QVector<qint32> ImpositionOrder(int n);

// How quadrant q (1 to 4) of a sheet places its booklet page, in the coordinates of the sheet's printable
// area: 1 lower right and 4 lower left upright, 2 upper right and 3 upper left turned by a half turn.
QTransform quadrantTransform(const BookletPage& page, int q);

// The fold lines: grey 0.6, 1 point wide, 5 points drawn and 5 left out.
inline constexpr double kFoldGrey = 0.6;
inline constexpr double kFoldWidth = 1.0;
inline constexpr double kFoldDash = 5.0;

// The sheets, as a PDF of n / 4 pages of the paper's size, the printable area at `page.origin`. Nothing, and
// `error` set, when `booklet` does not read as a PDF of exactly n pages.
std::optional<QByteArray> impose(const QByteArray& booklet, int n, const BookletPage& page,
                                 QString* error = nullptr);

} // namespace imposition
