#include "ui/shared/ListRows.h"

#include "prefs/PrefsFile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <algorithm>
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

QString listcolor::inWords(const QColor& colour) {
    const QColor c = colour.toRgb();
    const double light = c.lightnessF();
    // How far the colour stands from the grey of its lightness; a pale or a dark colour is as plain as a
    // bright one of the same distance.
    const int high = std::max({c.red(), c.green(), c.blue()});
    const int low = std::min({c.red(), c.green(), c.blue()});
    const double chroma = (high - low) / 255.0;
    if (light < 0.08) return QStringLiteral("black");
    if (chroma < 0.1) {
        if (light > 0.93) return QStringLiteral("white");
        if (light < 0.35) return QStringLiteral("dark grey");
        if (light > 0.7) return QStringLiteral("light grey");
        return QStringLiteral("grey");
    }
    struct Band {
        int below; // hue in degrees
        const char* name;
    };
    static constexpr Band kBands[] = {{15, "red"},   {45, "orange"}, {70, "yellow"},  {160, "green"},
                                      {190, "teal"}, {255, "blue"},  {290, "purple"}, {330, "magenta"},
                                      {345, "pink"}, {361, "red"}};
    const int hue = c.hslHue();
    QString name =
        QString::fromLatin1(std::find_if(std::begin(kBands), std::end(kBands), [hue](const Band& b) {
                                return hue < b.below;
                            })->name);
    // The hues that take a name of their own when dark or pale.
    if (name == QLatin1String("orange") && light < 0.35) return QStringLiteral("brown");
    if (name == QLatin1String("yellow") && light < 0.5) return QStringLiteral("olive");
    if (name == QLatin1String("red") && light > 0.75) return QStringLiteral("pink");
    if (chroma < 0.2) name.prepend(QStringLiteral("greyish "));
    if (light > 0.72) name.prepend(QStringLiteral("light "));
    if (light < 0.3) name.prepend(QStringLiteral("dark "));
    return name;
}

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
