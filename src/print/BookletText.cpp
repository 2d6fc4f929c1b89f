/*
 * Sets the booklet's texts through one cached TextLayout: every call goes through layoutOf, which
 * builds a new layout when the style changes and otherwise only swaps in a different text, so
 * breaking, measuring and drawing one row in turn reuse the same layout.
 */
#include "print/BookletText.h"

#include "platform/print/DrawContext.h"

namespace {

// Styles match only when font, size, bold and colour all match, and any difference forces a new
// layout.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.size == b.size && a.bold == b.bold && a.colour == b.colour;
}

} // namespace

const TextLayout& LayoutText::layoutOf(const QString& text, const TextStyle& style) {
    // m_set keeps the default-constructed m_style from counting as a match on the first call.
    if (!m_set || !sameStyle(style, m_style)) {
        m_layout = TextLayout(text);
        m_layout.setRunStyle(style);
        m_style = style;
        m_set = true;
    } else if (m_layout.text() != text) {
        m_layout.setText(text); // takes the style last given
    }
    return m_layout;
}

int LayoutText::breakLine(const QString& text, const TextStyle& style, int start, double width) {
    return layoutOf(text, style).breakLine(start, width);
}

TextMeasure LayoutText::measure(const QString& text, const TextStyle& style, int start, int length) {
    return layoutOf(text, style).measure(start, length);
}

QVector<GlyphMetrics> LayoutText::glyphs(const QString& text, const TextStyle& style) {
    return layoutOf(text, style).glyphs(0, -1);
}

void LayoutText::draw(DrawContext& context, const QString& text, const TextStyle& style, int start,
                      int length, double x, double y) {
    layoutOf(text, style).draw(context, start, length, x, y);
}
