#include "ui/shared/ListRows.h"

#include "prefs/PrefsFile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <cmath>

QColor listcolor::fromText(const QString& colourText) {
    return prefsfile::readColour(colourText).value_or(QColor(Qt::black));
}

namespace {
// A channel's share of the light a colour gives off (sRGB to linear).
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

QColor listcolor::nameOn(const QColor& fill) {
    const double luminance =
        0.2126 * linear(fill.red()) + 0.7152 * linear(fill.green()) + 0.0722 * linear(fill.blue());
    // Contrast against white, (1.05) / (L + 0.05), beats that against black, (L + 0.05) / 0.05, below this.
    constexpr double kDark = 0.1791;
    return luminance < kDark ? QColor(Qt::white) : QColor(Qt::black);
}

QPalette listcolor::lightPalette() {
    QPalette pal(QColor(0xEF, 0xEF, 0xEF)); // buttons and window; white base, black text
    pal.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    // Every role is this palette's own: none is taken from the application's when that changes.
    pal.setResolveMask(~QPalette::ResolveMask(0));
    return pal;
}

void listcolor::keepPopupListLight(QComboBox& popup) {
    QAbstractItemView* rows = popup.view();
    rows->setPalette(lightPalette());
    rows->window()->setPalette(lightPalette());
}
