#pragma once
// A page to draw on in the coordinates the booklet is written in: points, the origin at the page's lower-left
// corner, y growing upward. The context keeps the drawing state of a PDF page (colours, line width, caps,
// joins, a dash pattern in points, the path being built) and hands each finished shape, in device coordinates
// (y growing downward from the top of the page), to its destination: a QPainter (PainterContext) or a record
// of what was drawn (RecordingContext).
#include "platform/text/GlyphSink.h"

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QVector>
#include <optional>

class DrawContext : public GlyphSink {
public:
    explicit DrawContext(double pageHeight = 0.0);
    ~DrawContext() override = default;
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // The height of the device page: device y = pageHeight - y.
    double pageHeight() const { return m_pageHeight; }
    void setPageHeight(double height) { m_pageHeight = height; }
    QPointF toDevice(double x, double y) const { return {x, m_pageHeight - y}; }
    // A page begins with a fresh state: black, line width 1, butt caps, miter joins, solid lines.
    void resetState();

    // Colour channels 0 to 1, alpha 1 unless given.
    void setFillColor(double r, double g, double b, double a = 1.0);
    void setStrokeColor(double r, double g, double b, double a = 1.0);
    QColor fillColor() const { return m_fill; }
    QColor strokeColor() const { return m_stroke; }
    void setLineWidth(double width);
    void setLineCap(Qt::PenCapStyle cap);
    void setLineJoin(Qt::PenJoinStyle join);
    // Lengths in points, drawn and left out in turn (an odd count repeats); none: solid lines.
    void setLineDash(double phase, const QVector<double>& lengths);
    // The pen the state gives; Qt counts dash lengths in pen widths.
    QPen pen() const;

    void beginPath();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Rounds the corner at (x1, y1) between the current point and (x2, y2) with a circular arc of `radius`
    // tangent to both lines: a line to the arc's start, then the arc. A plain line to the corner when the
    // three points are in a line or the radius is 0.
    void arcTo(double x1, double y1, double x2, double y2, double radius);
    void closePath();
    bool hasCurrentPoint() const { return m_hasCurrent; }
    // Both end the path.
    void strokePath();
    void fillPath();
    void fillRect(double x, double y, double width, double height);

    // Text drawn in a font found by name, in the fill colour, its baseline beginning at (x, y).
    void selectFont(const QString& name, double size);
    void showText(const QString& text, double x, double y);
    // Glyphs placed relative to a baseline origin at (x, y); `colour` none: the fill colour. `text` is what
    // the glyphs show (for the record).
    void drawGlyphs(const QGlyphRun& glyphs, double x, double y, const std::optional<QColor>& colour,
                    const QString& text) override;
    // The image scaled into the rectangle whose lower-left corner is (x, y).
    void drawImage(const QImage& image, double x, double y, double width, double height);
    void flush();

protected:
    virtual void strokeDevicePath(const QPainterPath& path, const QPen& pen) = 0;
    virtual void fillDevicePath(const QPainterPath& path, const QColor& colour) = 0;
    virtual void drawDeviceGlyphs(const QGlyphRun& glyphs, const QPointF& baseline, const QColor& colour,
                                  const QString& text) = 0;
    virtual void drawDeviceImage(const QImage& image, const QRectF& rect) = 0;
    virtual void flushDevice() {}

private:
    double m_pageHeight = 0.0;
    QColor m_fill;
    QColor m_stroke;
    double m_lineWidth = 1.0;
    Qt::PenCapStyle m_cap = Qt::FlatCap;
    Qt::PenJoinStyle m_join = Qt::MiterJoin;
    double m_dashPhase = 0.0;
    QVector<double> m_dashes;
    QPainterPath m_path; // in device coordinates
    bool m_hasCurrent = false;
    QPointF m_current; // in page coordinates
    QString m_fontName;
    double m_fontSize = 12.0;
};

class QPainter;

// Draws on a painter whose device has 72 dots per inch.
class PainterContext : public DrawContext {
public:
    PainterContext(QPainter& painter, double pageHeight);

protected:
    void strokeDevicePath(const QPainterPath& path, const QPen& pen) override;
    void fillDevicePath(const QPainterPath& path, const QColor& colour) override;
    void drawDeviceGlyphs(const QGlyphRun& glyphs, const QPointF& baseline, const QColor& colour,
                          const QString& text) override;
    void drawDeviceImage(const QImage& image, const QRectF& rect) override;

private:
    QPainter& m_painter;
};

// Keeps every shape in order, as the painter would receive it.
struct DrawRecord {
    enum Kind { Stroke, Fill, Glyphs, Image, Flush };
    Kind kind = Stroke;
    QPainterPath path; // Stroke, Fill: device coordinates
    QPen pen;          // Stroke
    QColor colour;     // Stroke (the pen's), Fill, Glyphs
    QString text;      // Glyphs
    QString family;    // Glyphs: the face drawn
    QString style;     // Glyphs
    double size = 0.0; // Glyphs: points
    QPointF at;        // Glyphs: the baseline origin in device coordinates
    QRectF rect;       // Image: device coordinates
    QSize imageSize;   // Image
    // The path as its elements: moves, lines and the points of curves, in device coordinates.
    QVector<QPointF> points() const;
};

class RecordingContext : public DrawContext {
public:
    explicit RecordingContext(double pageHeight) : DrawContext(pageHeight) {}
    QVector<DrawRecord> records;

protected:
    void strokeDevicePath(const QPainterPath& path, const QPen& pen) override;
    void fillDevicePath(const QPainterPath& path, const QColor& colour) override;
    void drawDeviceGlyphs(const QGlyphRun& glyphs, const QPointF& baseline, const QColor& colour,
                          const QString& text) override;
    void drawDeviceImage(const QImage& image, const QRectF& rect) override;
    void flushDevice() override;
};
