/*
 * Sets styled text with Qt's text layout on one shared measuring image, so that every length comes
 * out in points. Each style given to the layout gets a new number, and every character keeps the
 * number of its style. Each query (breakLine, measure, glyphs, draw) builds a fresh one-line
 * layout of its range through layOut, which cuts the range into runs of equal style number and
 * gives each run its font. Nothing is kept between calls.
 */
#include "platform/text/TextLayout.h"

#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A device of 72 dots per inch, so that a point is a device unit. The image only carries the resolution.
QPaintDevice* measuringDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 72 dots per inch divided by 0.0254 metres per inch is about 2834.6, rounded to 2835 dots
        // per metre.
        const int dotsPerMeter = static_cast<int>(std::lround(72.0 / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont fontOf(const TextStyle& style) {
    // A style with no face takes the default face; when there is none either, a plain QFont gets
    // the size, and a size that is not positive is raised to 0.01 because a point size must be
    // positive.
    std::optional<fontfaces::FontFace> face = style.font ? style.font : fontfaces::defaultFace();
    QFont font;
    if (face) {
        font = face->qfont(style.size, style.bold);
    } else {
        font.setPointSizeF(style.size > 0 ? style.size : 0.01);
        font.setBold(style.bold);
        font.setHintingPreference(QFont::PreferNoHinting);
    }
    // Binding the font to the measuring device makes its point size resolve at 72 dpi.
    return QFont(font, measuringDevice());
}

// The line width used when the caller passes a width that is not positive, so no wrapping is asked
// for.
constexpr double kNoWidth = 1.0e7;

} // namespace

struct TextLayout::Line {
    std::unique_ptr<QTextLayout> layout;
    QTextLine line;
    int start = 0;
    int length = 0;
    struct Run {
        int from = 0; // within the line
        int length = 0;
        int style = 0;
    };
    QVector<Run> runs;
};

// The style list starts with a default style as number 0, so m_lastStyle is a valid number before
// any run style is set.
TextLayout::TextLayout(const QString& text) : m_styles{TextStyle{}} {
    setText(text);
}

void TextLayout::setText(const QString& text) {
    m_text = text;
    // Every character takes the last style, so run styles set before this call are lost.
    m_styleOf = QVector<int>(m_text.size(), m_lastStyle);
}

void TextLayout::setRunStyle(const TextStyle& style, int start, int length) {
    // A new number is added on every call, even for a style equal to one already held.
    m_styles.append(style);
    m_lastStyle = static_cast<int>(m_styles.size() - 1);
    const int from = std::clamp(start, 0, this->length());
    // For example, start 5 and length 10 in 8 characters gives from 5 and to 8, and a negative
    // length runs to the end.
    const int to = length < 0 ? this->length() : std::clamp(from + length, from, this->length());
    std::fill(m_styleOf.begin() + from, m_styleOf.begin() + to, m_lastStyle);
}

TextLayout::Line TextLayout::layOut(int start, int length, double width) const {
    Line out;
    out.start = std::clamp(start, 0, this->length());
    out.length = length < 0 ? this->length() - out.start : std::clamp(length, 0, this->length() - out.start);
    const int firstStyle = out.start < this->length() ? m_styleOf.at(out.start) : m_lastStyle;
    // The layout is held through a pointer so that its address stays the same when the Line is
    // returned by move, because out.line refers to that layout.
    out.layout = std::make_unique<QTextLayout>(m_text.mid(out.start, out.length),
                                               fontOf(m_styles.at(firstStyle)), measuringDevice());
    QList<QTextLayout::FormatRange> formats;
    for (int k = 0; k < out.length;) {
        const int style = m_styleOf.at(out.start + k);
        int end = k + 1;
        // For example, style numbers 0,0,1,1,1,0 give the runs (0,2,0), (2,3,1) and (5,1,0).
        while (end < out.length && m_styleOf.at(out.start + end) == style)
            ++end;
        out.runs.append({k, end - k, style});
        QTextLayout::FormatRange range;
        range.start = k;
        range.length = end - k;
        range.format.setFont(fontOf(m_styles.at(style)));
        formats.append(range);
        k = end;
    }
    out.layout->setFormats(formats);
    QTextOption option;
    option.setUseDesignMetrics(true);
    // With a positive width, a word that is wider than the line is broken inside the word.
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    out.layout->beginLayout();
    // Only the first line is created, and breakLine reads where it ends.
    out.line = out.layout->createLine();
    if (out.line.isValid()) out.line.setLineWidth(width > 0 ? width : kNoWidth);
    out.layout->endLayout();
    return out;
}

int TextLayout::breakLine(int start, double width) const {
    if (start < 0 || start >= length() || !(width > 0)) return start;
    const Line line = layOut(start, -1, width);
    if (!line.line.isValid() || line.line.textLength() <= 0) return start;
    // A line never holds less than one character; one that is wider than the line forms no line.
    if (line.line.naturalTextWidth() > width) return start;
    return start + line.line.textLength();
}

TextMeasure TextLayout::measure(int start, int length) const {
    // A width of 0 turns wrapping off, so the whole range is set as one line.
    const Line line = layOut(start, length, 0);
    TextMeasure m;
    if (!line.line.isValid()) return m;
    m.after = line.line.horizontalAdvance();
    m.ascent = line.line.ascent();
    m.descent = line.line.descent();
    return m;
}

QVector<GlyphMetrics> TextLayout::glyphs(int start, int length) const {
    const Line line = layOut(start, length, 0);
    QVector<GlyphMetrics> out;
    if (!line.line.isValid()) return out;
    for (const QGlyphRun& run : line.line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> advances =
            font.advancesForGlyphIndexes(indexes, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
        for (qsizetype k = 0; k < indexes.size(); ++k) {
            const QRectF ink = font.boundingRect(indexes.at(k));
            GlyphMetrics g;
            g.advance = advances.value(k).x();
            g.leftBearing = ink.left();
            g.rightBearing = ink.right() - g.advance;
            // The ink's top is rounded down and its bottom up, with 1e-9 so that rounding errors
            // near a whole number add no unit: a top of -7.2 and a bottom of 0.3 give 1 - (-8) =
            // 9.
            g.height = ink.isEmpty()
                           ? 0
                           : static_cast<int>(std::ceil(ink.bottom() - 1e-9) - std::floor(ink.top() + 1e-9));
            out.append(g);
        }
    }
    return out;
}

void TextLayout::draw(GlyphSink& context, int start, int length, double x, double y) const {
    const Line line = layOut(start, length, 0);
    if (!line.line.isValid()) return;
    const QString shown = line.layout->text();
    // Glyph positions are measured from the layout's top, so the baseline is subtracted to place
    // them relative to the baseline origin the sink expects.
    const double baseline = line.line.y() + line.line.ascent();
    for (const Line::Run& run : line.runs) {
        const TextStyle& style = m_styles.at(run.style);
        QString text = shown.mid(run.from, run.length);
        // One style run can yield several glyph runs when some of its characters need a different
        // font.
        for (QGlyphRun glyphs : line.line.glyphRuns(run.from, run.length)) {
            QList<QPointF> positions = glyphs.positions();
            for (QPointF& p : positions)
                p.ry() -= baseline;
            glyphs.setPositions(positions);
            context.drawGlyphs(glyphs, x, y, style.colour, text);
            text.clear(); // a run that needs a second font is told once
        }
    }
}
