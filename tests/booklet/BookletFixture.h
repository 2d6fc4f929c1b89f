/*
 * Draws booklet pages into a RecordingContext, which stores device coordinates with y measured
 * from the page's bottom, and reads them back in page coordinates by flipping y against the page
 * height. The fixture owns the print state and the fixed-metric text, a Booklet bound to both, and
 * a context for the page. It calls freshPage between drawings in one test to get a new context,
 * clear the text drawn so far and reset the section state.
 */
#pragma once
// A booklet page drawn against the recording context with the fixed text metrics, and what the tests read
// back of it in page coordinates.
#include "FixedText.h"
#include "platform/print/DrawContext.h"
#include "print/Booklet.h"

#include <QRectF>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

// Page coordinates of a record's path (the recording context keeps device coordinates).
inline QVector<QPointF> pagePoints(const DrawRecord& r, double ph) {
    QVector<QPointF> out;
    for (const QPointF& p : r.points())
        out << QPointF(p.x(), ph - p.y());
    return out;
}

inline QRectF pageBox(const DrawRecord& r, double ph) {
    const QRectF d = r.path.boundingRect();
    // Flipping swaps the edges, so the page top comes from the device bottom.
    return QRectF(d.left(), ph - d.bottom(), d.width(), d.height());
}

inline bool near(double a, double b) {
    return std::abs(a - b) < 1e-6;
}

// A line from (x1, y1) to (x2, y2), in page coordinates.
inline bool isLine(const DrawRecord& r, double ph, double x1, double y1, double x2, double y2) {
    const QVector<QPointF> p = pagePoints(r, ph);
    // A line must be a stroke with exactly two points, matched within 1e-6.
    return r.kind == DrawRecord::Stroke && p.size() == 2 && near(p[0].x(), x1) && near(p[0].y(), y1) &&
           near(p[1].x(), x2) && near(p[1].y(), y2);
}

inline QColor rgb255(int r, int g, int b, double a = 1.0) {
    // Builds colours from float components, the same way the records hold them, so exact QColor
    // comparisons match.
    return QColor::fromRgbF(static_cast<float>(r / 255.0), static_cast<float>(g / 255.0),
                            static_cast<float>(b / 255.0), static_cast<float>(a));
}

inline QColor grey06() {
    return QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1.0f);
}

inline std::string describe(const QVector<DrawRecord>& records, double ph) {
    std::string out;
    for (const DrawRecord& r : records) {
        // The names are indexed by kind, so their order must follow DrawRecord's kinds.
        const char* kinds[] = {"stroke", "fill", "glyphs", "image", "flush"};
        out += kinds[r.kind];
        if (r.kind == DrawRecord::Glyphs) out += " '" + r.text.toStdString() + "'";
        for (const QPointF& p : pagePoints(r, ph))
            out += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
        out += "\n";
    }
    return out;
}

class BookletFixture {
protected:
    static constexpr qint32 kPw = 200;
    static constexpr qint32 kPh = 380;

    PrintState state;
    FixedText text;
    // Declared after state and text, so it is built from members that already exist.
    Booklet booklet{state, text};
    std::unique_ptr<RecordingContext> ctx = std::make_unique<RecordingContext>(kPh);

    void freshPage(qint32 ph = kPh) {
        ctx = std::make_unique<RecordingContext>(ph);
        text.drawn.clear();
        // The section height is derived from the page height, 20 less than it.
        state.sectionavheight = ph - 20;
        state.sectionrow = 0;
        state.newsection = false;
    }
    QVector<DrawRecord> strokes() const {
        QVector<DrawRecord> out;
        for (const DrawRecord& r : ctx->records)
            if (r.kind == DrawRecord::Stroke) out << r;
        return out;
    }
};
