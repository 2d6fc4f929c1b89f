#pragma once
// Text set in styles over runs, broken into lines at a width, measured and drawn with its baseline at a
// point. Everything is measured in points on a 72 dpi device, the unit of the printed pages, with the fonts'
// design metrics, so what is measured here is what the PDF shows.
#include "platform/text/FontFaces.h"
#include "platform/text/GlyphSink.h"

#include <QColor>
#include <QGlyphRun>
#include <QString>
#include <QVector>
#include <optional>

struct TextStyle {
    std::optional<fontfaces::FontFace> font; // none: the default face
    double size = 12.0;                      // points
    bool bold = false;
    std::optional<QColor> colour; // none: the drawing context's fill colour
};

struct TextMeasure {
    double before = 0.0;  // from the origin to where the range's typographic box begins
    double after = 0.0;   // the range's advance width, its trailing spaces included
    double ascent = 0.0;  // above the baseline, not negative
    double descent = 0.0; // below the baseline, not negative
};

// One glyph's metrics, in points.
struct GlyphMetrics {
    double advance = 0.0;
    double leftBearing = 0.0;  // from the origin to the left edge of the ink
    double rightBearing = 0.0; // from the advance to the right edge of the ink: negative when there is room
    int height = 0;            // the ink's height in whole device units
};

class TextLayout {
public:
    explicit TextLayout(const QString& text = {});

    // Replaces the text; the new text takes the style last given to the layout.
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    int length() const { return static_cast<int>(m_text.size()); }

    // Sets the style of `length` characters from `start` (-1 as the length: to the end).
    void setRunStyle(const TextStyle& style, int start = 0, int length = -1);

    // Where the line that begins at `start` ends when it may be at most `width` wide: after the last word
    // that fits, or inside a word that is wider than the line. `start` itself when no line can be formed:
    // at the end of the text, at a width that is not positive, or when not even the first character fits.
    int breakLine(int start, double width) const;

    // The range set as one line.
    TextMeasure measure(int start, int length) const;

    // The glyphs of the range in order.
    QVector<GlyphMetrics> glyphs(int start, int length) const;

    // Draws the range as one line whose baseline begins at (x, y) in the sink's coordinates.
    void draw(GlyphSink& context, int start, int length, double x, double y) const;

private:
    struct Line;
    Line layOut(int start, int length, double width) const;

    QString m_text;
    QVector<TextStyle> m_styles; // the styles used, by number
    QVector<int> m_styleOf;      // the style number of each character
    int m_lastStyle = 0;
};
