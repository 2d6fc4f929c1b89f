#pragma once
// Where laid-out text goes: a surface that takes glyph runs placed relative to a baseline origin. The text
// layout draws into it and knows nothing of the page behind it.
#include <QColor>
#include <QGlyphRun>
#include <QString>
#include <optional>

class GlyphSink {
public:
    virtual ~GlyphSink() = default;
    // Glyphs placed relative to a baseline origin at (x, y); `colour` none: the surface's own text colour.
    // `text` is what the glyphs show (for the record).
    virtual void drawGlyphs(const QGlyphRun& glyphs, double x, double y, const std::optional<QColor>& colour,
                            const QString& text) = 0;
};
