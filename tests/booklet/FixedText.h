#pragma once
// Text with metrics that can be worked out by hand, for the booklet's tests: every character advances half
// the style's size (a bold one 0.6 of it), a line rises 0.8 of the size above its baseline and falls 0.3
// below it, and lines break after the last space that fits, or inside a word that is wider than the line.
// Every range drawn is kept with its style and its baseline in page coordinates, and given to the context as
// glyphs (without a font) so that the context's record keeps the order of text and shapes.
#include "platform/print/DrawContext.h"
#include "print/BookletText.h"

#include <QGlyphRun>
#include <gtest/gtest.h>

class FixedText : public BookletText {
public:
    struct Drawn {
        QString text;
        TextStyle style;
        double x = 0, y = 0;
    };
    QVector<Drawn> drawn;

    static double advance(const TextStyle& s) { return s.size * (s.bold ? 0.6 : 0.5); }
    static double ascent(const TextStyle& s) { return s.size * 0.8; }
    static double descent(const TextStyle& s) { return s.size * 0.3; }

    int breakLine(const QString& text, const TextStyle& style, int start, double width) override {
        if (start < 0 || start >= text.size() || !(width > 0)) return start;
        const int fit = static_cast<int>(width / advance(style) + 1e-9); // characters that fit
        if (fit <= 0) return start;
        const int end = start + fit;
        if (end >= text.size()) return static_cast<int>(text.size());
        // After the last space that fits (a space at the end of the line may hang past it), else inside the
        // word.
        for (int k = end; k > start; --k)
            if (text.at(k) == QLatin1Char(' ') || text.at(k - 1) == QLatin1Char(' '))
                return text.at(k) == QLatin1Char(' ') ? k + 1 : k;
        return end;
    }
    TextMeasure measure(const QString& text, const TextStyle& style, int start, int length) override {
        EXPECT_GE(length, 0) << "a range of negative length";
        TextMeasure m;
        const int n =
            std::clamp(length, 0, static_cast<int>(text.size()) - std::clamp(start, 0, int(text.size())));
        m.after = n * advance(style);
        m.ascent = ascent(style);
        m.descent = descent(style);
        return m;
    }
    QVector<GlyphMetrics> glyphs(const QString& text, const TextStyle& style) override {
        QVector<GlyphMetrics> out;
        for (qsizetype k = 0; k < text.size(); ++k)
            out.append(
                {advance(style), 0.05 * style.size, -0.05 * style.size, static_cast<int>(style.size * 0.7)});
        return out;
    }
    void draw(DrawContext& context, const QString& text, const TextStyle& style, int start, int length,
              double x, double y) override {
        EXPECT_GE(length, 0) << "a range of negative length";
        const QString shown = text.mid(start, std::max(0, length));
        drawn.append({shown, style, x, y});
        context.drawGlyphs(QGlyphRun(), x, y, style.colour, shown);
    }
};
