#pragma once
// How the booklet sets its texts: a text in one style broken into lines at a width, measured, its glyphs'
// metrics, and a range drawn with its baseline at a point. The booklet uses the text layout of the print
// library (LayoutText); tests give it metrics of their own, so that every position on a page can be worked
// out by hand.
#include "platform/text/TextLayout.h"

#include <QString>
#include <QVector>

class DrawContext;

class BookletText {
public:
    virtual ~BookletText() = default;
    // Where the line that begins at `start` ends at most `width` wide; `start` when no line can be formed.
    virtual int breakLine(const QString& text, const TextStyle& style, int start, double width) = 0;
    virtual TextMeasure measure(const QString& text, const TextStyle& style, int start, int length) = 0;
    virtual QVector<GlyphMetrics> glyphs(const QString& text, const TextStyle& style) = 0;
    virtual void draw(DrawContext& context, const QString& text, const TextStyle& style, int start,
                      int length, double x, double y) = 0;
};

// The print library's text layout. The layout of the last text and style is kept, since a row is broken,
// measured and drawn in turn.
class LayoutText : public BookletText {
public:
    int breakLine(const QString& text, const TextStyle& style, int start, double width) override;
    TextMeasure measure(const QString& text, const TextStyle& style, int start, int length) override;
    QVector<GlyphMetrics> glyphs(const QString& text, const TextStyle& style) override;
    void draw(DrawContext& context, const QString& text, const TextStyle& style, int start, int length,
              double x, double y) override;

private:
    const TextLayout& layoutOf(const QString& text, const TextStyle& style);
    TextLayout m_layout;
    TextStyle m_style;
    bool m_set = false;
};
