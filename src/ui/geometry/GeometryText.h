#pragma once
// The captions that carry the main window's geometry state: View > Hide/Show List (whether the lists pane is
// shown) and Window > Zoom (whether the window is zoomed).
#include "ui/shared/ListRows.h"

#include <QString>

namespace geometrytext {
inline const QString HideList = listtext::HideList; // the lists pane is shown
inline const QString ShowList = QStringLiteral("Show List");
inline const QString Zoom = QStringLiteral("Zoom"); // the window has its normal size
inline const QString Restore = QStringLiteral("Restore");
inline const QString HideCompleted = listtext::HideCompleted;
} // namespace geometrytext
