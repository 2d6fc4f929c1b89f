#include "ui/shared/ListRows.h"

#include "prefs/PrefsFile.h"

QColor listcolor::fromText(const QString& colourText) {
    return prefsfile::readColour(colourText).value_or(QColor(Qt::black));
}
