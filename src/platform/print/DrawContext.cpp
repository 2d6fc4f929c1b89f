/*
 * Takes drawing calls in page coordinates and turns them into device-space paths, glyph runs and
 * images. DrawContext keeps the graphics state: fill and stroke colours, line width, cap, join and
 * dash, the path under construction with its current point, and the selected font. Path calls
 * collect into m_path, while strokePath and fillPath pass it to the subclass's device hooks and
 * then start an empty path. PainterContext draws through a QPainter, and RecordingContext keeps
 * each device call as a DrawRecord in records. Points go to the device through toDevice, and
 * closePath maps back with y = pageHeight − device y.
 */
#include "platform/print/DrawContext.h"

#include "platform/text/TextLayout.h"

#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QColor channels(double r, double g, double b, double a) {
    // Any non-finite channel becomes 0 and the rest are clamped to 0..1, so 1.5 gives 1 and NaN
    // gives 0.
    const auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    // Channels reach the page as single-precision reals.
    return QColor::fromRgbF(static_cast<float>(unit(r)), static_cast<float>(unit(g)),
                            static_cast<float>(unit(b)), static_cast<float>(unit(a)));
}

double length(const QPointF& v) {
    return std::hypot(v.x(), v.y());
}

} // namespace

DrawContext::DrawContext(double pageHeight) : m_pageHeight(pageHeight) {
    // The starting state: opaque black fill and stroke, width 1, flat caps, miter joins, no
    // dashes, an empty path and an unnamed 12-point font.
    resetState();
}

void DrawContext::resetState() {
    m_fill = channels(0, 0, 0, 1);
    m_stroke = channels(0, 0, 0, 1);
    m_lineWidth = 1.0;
    m_cap = Qt::FlatCap;
    m_join = Qt::MiterJoin;
    m_dashPhase = 0.0;
    m_dashes.clear();
    beginPath();
    m_fontName.clear();
    m_fontSize = 12.0;
}

void DrawContext::setFillColor(double r, double g, double b, double a) {
    m_fill = channels(r, g, b, a);
}

void DrawContext::setStrokeColor(double r, double g, double b, double a) {
    m_stroke = channels(r, g, b, a);
}

void DrawContext::setLineWidth(double width) {
    // A negative width becomes 0, a hairline, and a non-finite one falls back to 1.
    m_lineWidth = std::isfinite(width) ? std::max(width, 0.0) : 1.0;
}

void DrawContext::setLineCap(Qt::PenCapStyle cap) {
    m_cap = cap;
}

void DrawContext::setLineJoin(Qt::PenJoinStyle join) {
    m_join = join;
}

void DrawContext::setLineDash(double phase, const QVector<double>& lengths) {
    // The pattern is kept only if every length is finite and non-negative and at least one is
    // positive. An empty list, {0, 0} or {3, −1} all give a solid line.
    const bool usable =
        std::all_of(lengths.begin(), lengths.end(), [](double d) { return std::isfinite(d) && d >= 0; }) &&
        std::any_of(lengths.begin(), lengths.end(), [](double d) { return d > 0; });
    m_dashes = usable ? lengths : QVector<double>();
    // The phase is stored even when the pattern was dropped.
    m_dashPhase = std::isfinite(phase) ? phase : 0.0;
}

QPen DrawContext::pen() const {
    QPen pen(QBrush(m_stroke), m_lineWidth, Qt::SolidLine, m_cap, m_join);
    pen.setMiterLimit(10.0); // a PDF page's default
    if (!m_dashes.isEmpty()) {
        // Qt measures dashes in pen widths (a hairline counts as one point).
        const double unit = m_lineWidth < 0.001 ? 1.0 : m_lineWidth;
        QList<qreal> pattern;
        for (double d : m_dashes)
            pattern << d / unit;
        // Qt reads the pattern as dash-gap pairs, so an odd list is doubled: {3} becomes {3, 3},
        // on 3 and off 3.
        if (pattern.size() % 2) pattern += pattern;
        pen.setDashPattern(pattern);
        pen.setDashOffset(m_dashPhase / unit);
    }
    return pen;
}

void DrawContext::beginPath() {
    m_path = QPainterPath();
    m_path.setFillRule(Qt::WindingFill);
    m_hasCurrent = false;
}

void DrawContext::moveTo(double x, double y) {
    m_path.moveTo(toDevice(x, y));
    // The current point is kept in page coordinates, because arcTo's geometry works on page
    // points.
    m_current = {x, y};
    m_hasCurrent = true;
}

void DrawContext::lineTo(double x, double y) {
    if (!m_hasCurrent) return; // a line needs a point to start from
    m_path.lineTo(toDevice(x, y));
    m_current = {x, y};
}

void DrawContext::arcTo(double x1, double y1, double x2, double y2, double radius) {
    if (!m_hasCurrent) return;
    const QPointF corner(x1, y1);
    const QPointF in = m_current - corner;
    const QPointF out = QPointF(x2, y2) - corner;
    const double inLength = length(in), outLength = length(out);
    const double cross = in.x() * out.y() - in.y() * out.x();
    // No positive radius (NaN included), a zero-length leg, or nearly collinear legs leave no
    // circle to fit, so the arc degrades to a line to the corner.
    if (!(radius > 0) || inLength == 0 || outLength == 0 || std::abs(cross) <= 1e-12 * inLength * outLength) {
        lineTo(x1, y1);
        return;
    }
    const QPointF u1 = in / inLength, u2 = out / outLength;
    const double angle = std::acos(std::clamp(QPointF::dotProduct(u1, u2), -1.0, 1.0)); // at the corner
    // The tangent points lie r / tan(θ/2) from the corner and the centre lies r / sin(θ/2) along
    // the bisector. For a right angle with r = 10 that is 10 and about 14.14.
    const double tangent = radius / std::tan(angle / 2);
    const QPointF from = corner + u1 * tangent;
    const QPointF to = corner + u2 * tangent;
    const QPointF bisector = (u1 + u2) / length(u1 + u2);
    const QPointF centre = corner + bisector * (radius / std::sin(angle / 2));
    // The straight part runs from the current point to where the arc begins.
    lineTo(from.x(), from.y());

    const double a0 = std::atan2(from.y() - centre.y(), from.x() - centre.x());
    double sweep = std::atan2(to.y() - centre.y(), to.x() - centre.x()) - a0;
    // Folding the sweep into −π..π makes the arc turn the short way round the centre, which is the
    // way the corner bends.
    if (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
    if (sweep < -std::numbers::pi) sweep += 2 * std::numbers::pi;
    // Cubic Bézier pieces of at most a quarter circle each, as PDF paths carry arcs.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    // The usual control length for a circular Bézier piece: for a quarter circle, k ≈ 0.5523 times
    // the radius.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto on = [&](double a) { return centre + QPointF(std::cos(a), std::sin(a)) * radius; };
    const auto along = [&](double a) { return QPointF(-std::sin(a), std::cos(a)) * (radius * k); };
    for (int i = 0; i < pieces; ++i) {
        const double a = a0 + i * step, b = a + step;
        // The last piece ends exactly on the tangent point so rounding in cos and sin cannot leave
        // a gap.
        const QPointF end = i == pieces - 1 ? to : on(b);
        const QPointF c1 = on(a) + along(a), c2 = end - along(b);
        m_path.cubicTo(toDevice(c1.x(), c1.y()), toDevice(c2.x(), c2.y()), toDevice(end.x(), end.y()));
    }
    m_current = to;
}

void DrawContext::closePath() {
    if (!m_hasCurrent) return;
    m_path.closeSubpath();
    // After closeSubpath the path's current position is the subpath's start point, in device
    // space, so it is mapped back to page space.
    const QPointF start = m_path.currentPosition();
    m_current = {start.x(), m_pageHeight - start.y()};
}

void DrawContext::strokePath() {
    // An empty path sends nothing to the device, but the path is still reset.
    if (!m_path.isEmpty()) strokeDevicePath(m_path, pen());
    beginPath();
}

void DrawContext::fillPath() {
    if (!m_path.isEmpty()) fillDevicePath(m_path, m_fill);
    beginPath();
}

void DrawContext::fillRect(double x, double y, double width, double height) {
    QPainterPath rect;
    rect.setFillRule(Qt::WindingFill);
    // The page rectangle's top edge, y + height, becomes the device top-left corner. normalized()
    // handles negative sizes, and the current path is not touched.
    rect.addRect(QRectF(toDevice(x, y + height), QSizeF(width, height)).normalized());
    fillDevicePath(rect, m_fill);
}

void DrawContext::selectFont(const QString& name, double size) {
    m_fontName = name;
    m_fontSize = size;
}

void DrawContext::showText(const QString& text, double x, double y) {
    TextLayout layout(text);
    TextStyle style;
    style.font = fontfaces::faceByName(m_fontName);
    style.size = m_fontSize;
    layout.setRunStyle(style);
    // The text is laid out in the selected face and size and drawn with this context at page point
    // (x, y).
    layout.draw(*this, 0, -1, x, y);
}

void DrawContext::drawGlyphs(const QGlyphRun& glyphs, double x, double y, const std::optional<QColor>& colour,
                             const QString& text) {
    // Without a colour of its own, the run takes the current fill colour.
    drawDeviceGlyphs(glyphs, toDevice(x, y), colour.value_or(m_fill), text);
}

void DrawContext::drawImage(const QImage& image, double x, double y, double width, double height) {
    if (image.isNull()) return;
    drawDeviceImage(image, QRectF(toDevice(x, y + height), QSizeF(width, height)).normalized());
}

void DrawContext::flush() {
    flushDevice();
}

PainterContext::PainterContext(QPainter& painter, double pageHeight)
    : DrawContext(pageHeight), m_painter(painter) {}

void PainterContext::strokeDevicePath(const QPainterPath& path, const QPen& pen) {
    m_painter.setPen(pen);
    // The stroke must not also fill the shape with a brush left over from an earlier fill.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
}

void PainterContext::fillDevicePath(const QPainterPath& path, const QColor& colour) {
    // The fill must not be outlined by a pen left over from an earlier stroke.
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(colour);
    m_painter.drawPath(path);
}

void PainterContext::drawDeviceGlyphs(const QGlyphRun& glyphs, const QPointF& baseline, const QColor& colour,
                                      const QString&) {
    // drawGlyphRun paints with the pen, so the colour goes there.
    m_painter.setPen(colour);
    m_painter.drawGlyphRun(baseline, glyphs);
}

void PainterContext::drawDeviceImage(const QImage& image, const QRectF& rect) {
    m_painter.drawImage(rect, image);
}

QVector<QPointF> DrawRecord::points() const {
    QVector<QPointF> out;
    // Every element is included, curve control points too, in device coordinates.
    for (int i = 0; i < path.elementCount(); ++i)
        out << QPointF(path.elementAt(i));
    return out;
}

void RecordingContext::strokeDevicePath(const QPainterPath& path, const QPen& pen) {
    DrawRecord r;
    r.kind = DrawRecord::Stroke;
    r.path = path;
    r.pen = pen;
    // Stroke records keep the pen's colour in colour, the field where fill records keep the fill
    // colour.
    r.colour = pen.color();
    records << r;
}

void RecordingContext::fillDevicePath(const QPainterPath& path, const QColor& colour) {
    DrawRecord r;
    r.kind = DrawRecord::Fill;
    r.path = path;
    r.colour = colour;
    records << r;
}

void RecordingContext::drawDeviceGlyphs(const QGlyphRun& glyphs, const QPointF& baseline,
                                        const QColor& colour, const QString& text) {
    DrawRecord r;
    r.kind = DrawRecord::Glyphs;
    r.text = text;
    // The raw font's family, style and pixel size are kept, not the glyph ids.
    r.family = glyphs.rawFont().familyName();
    r.style = glyphs.rawFont().styleName();
    r.size = glyphs.rawFont().pixelSize();
    r.at = baseline;
    r.colour = colour;
    records << r;
}

void RecordingContext::drawDeviceImage(const QImage& image, const QRectF& rect) {
    DrawRecord r;
    r.kind = DrawRecord::Image;
    r.rect = rect;
    // Only the image's size is kept, not its pixels.
    r.imageSize = image.size();
    records << r;
}

void RecordingContext::flushDevice() {
    DrawRecord r;
    // A Flush record marks where flush was called among the drawing records.
    r.kind = DrawRecord::Flush;
    records << r;
}
