/*
 * Draws one board cell: an empty cell as a grey rounded slot, a filled one as its coloured tile
 * with an optional star and progress bar, its description wrapped onto lines that shrink one after
 * another, and the goal's name centred at the bottom. Both breakLines and nameLine walk the text
 * one character at a time. They keep b, the 1-based start of the current word, and ask
 * fitsOnOneLine whether the text so far still takes one line. paintFilled calls both, and its line
 * sizes come from the shrink that lineShrink chose.
 */
#include "ui/grid/CellPainting.h"

#include "prefs/PrefsFile.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace cellpaint {

namespace {
constexpr int kMinTextSize = 6; // lines far down a very tall cell stop shrinking here
constexpr int kBarLeft = 32;
constexpr int kBarHeight = 18;

// Ten points, each an (x, y) fraction of the star's side, taken in order around its outline.
const double kStar[10][2] = {{0.40, 0.00}, {0.62, 0.28}, {0.97, 0.23}, {0.76, 0.54}, {0.91, 0.86},
                             {0.57, 0.76}, {0.30, 0.99}, {0.30, 0.62}, {0.00, 0.47}, {0.33, 0.35}};

// T[a..c] of the text, counted from 1; empty when c < a.
QString part(const QString& t, int a, int c) {
    // Bounds are 1-based and inclusive: part("board", 2, 4) is mid(1, 3), which is "oar".
    return c < a ? QString() : t.mid(a - 1, c - a + 1);
}

void fillRect(QPainter& g, int x, int y, int w, int h, const QColor& c) {
    if (w > 0 && h > 0) g.fillRect(QRect(x, y, w, h), c);
}

void fillRounded(QPainter& g, int W, int H, const QColor& c) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    // The tile is inset 10 pixels on each side; that border is the frame that paintFilled paints
    // back over the star.
    g.drawRoundedRect(QRect(10, 10, W - 20, H - 20), 5, 5);
    g.restore();
}

// Draws `text` on one line from x at `baseline`, shortened with an ellipsis to `width` when wider.
void drawCondensed(QPainter& g, const QString& text, int x, int baseline, int width) {
    g.drawText(QPoint(x, baseline), g.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, width)));
}
} // namespace

QColor tileColour(const QString& colourText) {
    // Any text that readColour cannot read gives black.
    return prefsfile::readColour(colourText).value_or(QColor(Qt::black));
}

QColor starColour(const QColor& tile) {
    // 203 is kBoard's channel, so a channel of 0x51 (81) becomes (81 + 203) / 2 = 142.
    return QColor((tile.red() + 203) / 2, (tile.green() + 203) / 2, (tile.blue() + 203) / 2);
}

QPolygon starPoints(int W, int H) {
    // The star's side is 1.1 H, and its top starts 0.1 H above the cell. For W = 200 and H = 100:
    // s = 110, ox = 150 - 44 = 106 and oy = -10, so the star runs out past the right and top
    // edges.
    const int s = static_cast<int>(H * 1.1);
    const int ox = static_cast<int>(W * 0.75 - s * 0.4);
    const int oy = static_cast<int>(0 - H * 0.1);
    QPolygon star;
    for (const auto& f : kStar)
        star << QPoint(static_cast<int>(ox + s * f[0]), static_cast<int>(oy + s * f[1]));
    return star;
}

int barFillWidth(int W, double percentage) {
    // The track matches the bar drawn from x = 32 with width W - 64. For W = 164 it is 100, so 50%
    // fills 50, 150% is held to 100, and any W below 64 gives 0.
    const int track = W - 64;
    const int fill = static_cast<int>(static_cast<double>(track) / 100.0 * percentage);
    return std::clamp(fill, 0, std::max(0, track));
}

int lineShrink(int windowHeight, int splitterPosition, int splitterHeight, int minBeforeArea,
               int dockAfterSize) {
    const int bottom = splitterPosition + splitterHeight;
    // With windowHeight 800, dockAfterSize 200 and minBeforeArea 100, middle is 350. A bottom of
    // 300 gives 3, 400 gives 2, and 650 (past 600) gives 0.
    if (windowHeight - dockAfterSize < bottom) return 0;
    const double middle = minBeforeArea + ((windowHeight - dockAfterSize) - minBeforeArea) / 2.0;
    return bottom <= middle ? 3 : 2;
}

QFont cellFont(int pixelSize) {
    QFont f(kFontFamily);
    f.setPixelSize(std::max(kMinTextSize, pixelSize));
    return f;
}

bool fitsOnOneLine(const QString& text, const QFont& font, int width) {
    if (text.isEmpty()) return true;
    QTextLayout layout(text, font);
    QTextOption option;
    // Wrapping anywhere makes a single overlong word break too, so it counts as not fitting.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        // Only "one line or more" matters, so the layout stops at the second line.
        if (++lines > 1) break;
    }
    layout.endLayout();
    return lines <= 1;
}

QStringList breakLines(const QString& text, int width, int shrink) {
    QStringList lines;
    const int n = static_cast<int>(text.size());
    int size = kTextSize;
    int start = 1, b = 0;
    for (int i = 1; i <= n; ++i) {
        // b moves to each character that follows a space.
        if (i == 1 || text[i - 2] == QLatin1Char(' ')) b = i;
        // The text up to the character before i is measured in the size the current line is drawn
        // in.
        if (!fitsOnOneLine(part(text, start, i - 1), cellFont(size), width)) {
            // A line that so far holds one word, or the rest of a word cut on the line before, is cut where
            // it overflows; the next line goes on from there, never back to the word's start.
            if (b <= start) {
                // Here b <= start, so the line holds a single word, and it is cut mid-word.
                lines << part(text, start, i - 1);
                start = i;
            } else {
                // Here the line ends before the space at b - 1. For example, if "ab c" overflows
                // in "ab cd", the lines are "ab" and then "cd".
                lines << part(text, start, b - 2);
                start = b;
            }
            // Each finished line makes the next one smaller, so later lines are measured in their
            // smaller size.
            size -= shrink;
            if (i == n) {
                lines << part(text, start, n);
                size -= shrink;
            }
        } else if (i == n) {
            lines << part(text, start, n);
        }
    }
    return lines;
}

QString nameLine(const QString& name, int width) {
    const QFont font = cellFont(kNameSize);
    const int n = static_cast<int>(name.size());
    const QString dots = QStringLiteral("...");
    QString fallback;
    int b = 0;
    for (int i = 1; i <= n; ++i) {
        if (i == 1 || name[i - 2] == QLatin1Char(' ')) {
            if (i > 1) {
                // fallback keeps the longest prefix of whole words, with dots added, that still
                // fits.
                const QString q = part(name, 1, b - 2) + dots;
                if (fitsOnOneLine(q, font, width)) fallback = q;
            }
            b = i;
        }
        if (!fitsOnOneLine(part(name, 1, i - 1), font, width)) {
            // The first word alone is too wide, so the part that fits is returned without dots.
            if (b == 1) return part(name, 1, i - 1);
            const QString cut = part(name, 1, b - 2) + dots;
            // fallback stays empty if no earlier prefix fitted.
            return fitsOnOneLine(cut, font, width) ? cut : fallback;
        }
    }
    return name;
}

void paintSlot(QPainter& g, int W, int H) {
    fillRounded(g, W, H, kSlot);
}

void paintFilled(QPainter& g, int W, int H, const CellLook& look) {
    fillRounded(g, W, H, look.tile);
    if (look.priority) {
        g.save();
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(Qt::NoPen);
        g.setBrush(starColour(look.tile));
        g.drawPolygon(starPoints(W, H));
        g.restore();
        // The star stands out of the tile: the frame is painted back over it, the left side excepted.
        fillRect(g, W - 10, 0, 10, H, kBoard);
        fillRect(g, 0, 0, W, 10, kBoard);
        fillRect(g, 0, H - 10, W, 10, kBoard);
    }
    // These pixels at the bottom are kept free of text: 60 once the bar and the name take that
    // space.
    int reserve = 40;
    if (look.nextAction) {
        fillRect(g, kBarLeft, H - 28, W - 64, kBarHeight, kBoard);
        fillRect(g, kBarLeft, H - 28, barFillWidth(W, look.percentage), kBarHeight, kBarFill);
        reserve = 60;
    }

    const int w = W - 45;
    const QStringList lines = breakLines(look.text, w, look.lineShrink);
    g.save();
    g.setPen(Qt::white);
    // Every line is spaced by the full-size pitch, even after it shrinks.
    const int pitch = QFontMetrics(cellFont(kTextSize)).height();
    const int count = static_cast<int>(lines.size());
    for (int k = 1; k <= count; ++k) {
        g.setFont(cellFont(kTextSize - (k - 1) * look.lineShrink));
        const int baseline = 20 + k * pitch;
        if (H - reserve < pitch * (k + 1)) {
            drawCondensed(g, lines[k - 1] + (k < count ? QStringLiteral("...") : QString()), 20, baseline, w);
            break;
        }
        g.drawText(QPoint(20, baseline), lines[k - 1]);
    }
    g.restore();

    if (look.nextAction && !look.goalName.isEmpty()) {
        g.save();
        g.setFont(cellFont(kNameSize));
        g.setPen(kNameText);
        const int w2 = W - 70;
        const QString line = nameLine(look.goalName, w2);
        // m is the name's drawn width, or w2 when it overflows. For W = 200 and m = 60, the name
        // starts at x = 70.
        const int m = fitsOnOneLine(line, g.font(), w2) ? g.fontMetrics().horizontalAdvance(line) - 1 : w2;
        drawCondensed(g, line, static_cast<int>(W / 2.0 - m / 2.0), H - 14, w2);
        g.restore();
    }
}

} // namespace cellpaint
