/*
 * Describes the icon once as a list of shapes in a 128-unit box, each a path with a fill, an
 * optional outline, and its cap and join. That list is rendered twice: appIcon paints it with
 * QPainter scaled to the requested pixel size, and appIconSvg writes the same shapes as SVG path
 * elements, with their gradients in a defs block. Both walk shapes() in its order, tile first and
 * tick last, so later shapes cover earlier ones in both outputs. Helpers turn a Fill into a QBrush
 * for the painter or into gradient markup, and format numbers and paths as SVG text.
 */
#include "AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QString>
#include <QTransform>

namespace {

constexpr double kBox = 128; // the icon is drawn in a 128 x 128 box and scaled

// radial() stores the radius in to.x(), so one pair of points serves both gradient kinds; linear()
// and radial() both build two stops, at offsets 0 and 1.
struct Fill {
    enum Kind { None, Linear, Radial } kind = None;
    QPointF from, to; // linear: start and end; radial: centre (from) and radius (to.x())
    QGradientStops stops;
};

struct Shape {
    QPainterPath path;
    Fill fill;
    QColor stroke; // invalid: no outline
    double strokeWidth = 0;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
};

Fill linear(QPointF from, QPointF to, const QColor& a, const QColor& b) {
    return {Fill::Linear, from, to, {{0, a}, {1, b}}};
}
Fill radial(QPointF centre, double radius, const QColor& a, const QColor& b) {
    return {Fill::Radial, centre, QPointF(radius, 0), {{0, a}, {1, b}}};
}

// The splash's quill (drawn there across 505..640 x 20..195), placed on the tile from its top right towards
// its bottom left.
QTransform quillPlace() {
    // Later calls act on points first: (505, 20) moves to the origin, shrinks by 0.56 and lands at
    // (24, 12), while the tip (640, 20) lands at (99.6, 12) and the shaft's end (505, 195) at (24,
    // 110).
    QTransform t;
    t.translate(24, 12);
    t.scale(0.56, 0.56);
    t.translate(-505, -20);
    return t;
}

// The done box's disc and tick (drawn there in a 128 box, the disc at 12..116), made smaller in the tile's
// bottom right corner.
constexpr double kTickScale = 44.0 / 104;
QTransform tickPlace() {
    QTransform t;
    // (12, 12) goes to (70, 70) and (116, 116) to (114, 114), so the disc spans 70..114.
    t.translate(70, 70);
    t.scale(kTickScale, kTickScale);
    t.translate(-12, -12);
    return t;
}

// Shapes in drawing order, all in the 128 box: the tile, the quill's feather and shaft, then the
// disc and its tick.
std::vector<Shape> shapes() {
    std::vector<Shape> out;

    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 112, 112), 22, 22);
    // The tile's gradient runs top to bottom over exactly its own span, y 8 to 120; its 2.5
    // outline keeps the default flat cap and miter join.
    out.push_back({tile, linear({0, 8}, {0, 120}, QColor(250, 248, 242), QColor(214, 210, 198)),
                   QColor(150, 146, 134), 2.5});

    const QTransform q = quillPlace();
    QPainterPath feather;
    feather.moveTo(640, 20);
    feather.cubicTo(590, 40, 535, 110, 520, 180); // wider than the splash's, to read at small sizes
    feather.cubicTo(590, 135, 670, 80, 640, 20);
    QPainterPath shaft;
    shaft.moveTo(640, 20);
    shaft.cubicTo(590, 70, 545, 125, 505, 195);
    // The gradient's ends go through the same transform as the path, so after placing, the
    // gradient still runs from the feather's tip to its lower end.
    out.push_back({q.map(feather),
                   linear(q.map(QPointF(640, 20)), q.map(QPointF(520, 180)), QColor(130, 140, 185),
                          QColor(95, 105, 150)),
                   QColor(60, 60, 90), 2.5, Qt::RoundCap, Qt::RoundJoin});
    // The shaft is an open line with no fill, drawn only by its outline.
    out.push_back({q.map(shaft), {}, QColor(60, 60, 90), 2.5, Qt::RoundCap, Qt::RoundJoin});

    const QTransform t = tickPlace();
    QPainterPath disc;
    disc.addEllipse(QRectF(12, 12, 104, 104));
    // The highlight centre (46, 46) and radius 90 are mapped and scaled with the disc: the radius
    // becomes about 38.1 and the centre about (84.4, 84.4).
    out.push_back(
        {t.map(disc),
         radial(t.map(QPointF(46, 46)), 90 * kTickScale, QColor(120, 200, 130), QColor(40, 120, 60)),
         QColor(30, 70, 35), 1.5});
    QPainterPath tick;
    tick.moveTo(38, 66);
    tick.lineTo(56, 86);
    tick.lineTo(92, 40);
    // The tick's stroke width scales too: 13 * 0.423 is about 5.5.
    out.push_back({t.map(tick), {}, Qt::white, 13 * kTickScale, Qt::RoundCap, Qt::RoundJoin});
    return out;
}

QBrush brushOf(const Fill& fill) {
    switch (fill.kind) {
    case Fill::None:
        return Qt::NoBrush;
    case Fill::Linear: {
        QLinearGradient g(fill.from, fill.to);
        g.setStops(fill.stops);
        return g;
    }
    case Fill::Radial: {
        QRadialGradient g(fill.from, fill.to.x());
        g.setStops(fill.stops);
        return g;
    }
    }
    // Reached only for a kind value outside the enum.
    return Qt::NoBrush;
}

QString num(double v) {
    // Two decimals are written, then trailing zeros and a bare dot are cut: 2.5 gives "2.50" then
    // "2.5", and 120 gives "120.00" then "120"; because the dot is always written, a whole
    // number's own zeros are never reached.
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString colour(const QColor& c) {
    // HexRgb gives #rrggbb and drops any alpha.
    return c.name(QColor::HexRgb);
}

// A subpath that ends where it began is closed, so its outline joins there too.
QString pathData(const QPainterPath& path) {
    QString d;
    QPointF start;
    QPointF last;
    const auto close = [&] {
        // The empty check keeps a Z out of the output before the first move.
        if (!d.isEmpty() && last == start) d += QStringLiteral("Z ");
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        last = QPointF(e.x, e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close();
            start = last;
            d += QStringLiteral("M%1 %2 ").arg(num(e.x), num(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2 ").arg(num(e.x), num(e.y));
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic as a CurveToElement holding the first control point, followed by
            // two CurveToDataElements for the second control point and the end. All three are read
            // here, and i skips the two data elements, which is why the CurveToDataElement case
            // does nothing.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6 ")
                     .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
            // last must be the curve's end, not its first control point, so the closing test
            // compares the right point.
            last = QPointF(end.x, end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // Closes the final subpath: the feather, which returns to (640, 20), gets a Z, while the open
    // shaft and tick do not.
    close();
    return d.trimmed();
}

QString gradientStops(const QGradientStops& stops) {
    QString s;
    for (const auto& [at, c] : stops)
        s += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>").arg(num(at), colour(c));
    return s;
}

} // namespace

QImage appIcon(int size) {
    // Premultiplied ARGB for painting, filled transparent so only the tile's pixels are opaque.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One unit of the 128 box becomes size / 128 pixels, e.g. 0.125 for 16 and 4 for 512.
    p.scale(size / kBox, size / kBox);
    for (const Shape& s : shapes()) {
        p.setBrush(brushOf(s.fill));
        if (s.stroke.isValid())
            p.setPen(QPen(s.stroke, s.strokeWidth, Qt::SolidLine, s.cap, s.join));
        else
            p.setPen(Qt::NoPen);
        p.drawPath(s.path);
    }
    // The painter must finish before the image is converted; the result is straight ARGB, not
    // premultiplied.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QByteArray appIconSvg() {
    QString defs;
    QString body;
    int gradients = 0;
    for (const Shape& s : shapes()) {
        QString fill = QStringLiteral("none");
        if (s.fill.kind == Fill::Linear || s.fill.kind == Fill::Radial) {
            // Ids count up per gradient shape: the tile gets g1, the feather g2 and the disc g3.
            const QString id = QStringLiteral("g%1").arg(++gradients);
            fill = QStringLiteral("url(#%1)").arg(id);
            // userSpaceOnUse puts the gradient's points in the same 128-unit space as the paths,
            // matching the absolute points the painter's gradients use.
            if (s.fill.kind == Fill::Linear)
                defs += QStringLiteral("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" "
                                       "y1=\"%3\" x2=\"%4\" y2=\"%5\">%6</linearGradient>\n")
                            .arg(id, num(s.fill.from.x()), num(s.fill.from.y()), num(s.fill.to.x()),
                                 num(s.fill.to.y()), gradientStops(s.fill.stops));
            else
                defs += QStringLiteral("<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" "
                                       "cy=\"%3\" r=\"%4\">%5</radialGradient>\n")
                            .arg(id, num(s.fill.from.x()), num(s.fill.from.y()), num(s.fill.to.x()),
                                 gradientStops(s.fill.stops));
        }
        QString attributes = QStringLiteral("fill=\"%1\"").arg(fill);
        // QPainterPath defaults to odd-even filling while SVG defaults to nonzero, so the rule is
        // written for every filled shape whose path keeps that default.
        if (s.path.fillRule() == Qt::OddEvenFill && fill != QStringLiteral("none"))
            attributes += QStringLiteral(" fill-rule=\"evenodd\"");
        if (s.stroke.isValid()) {
            attributes += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"")
                              .arg(colour(s.stroke), num(s.strokeWidth));
            // Only round caps and joins are written, because Qt's flat cap and miter join match
            // SVG's defaults, butt and miter.
            if (s.cap == Qt::RoundCap) attributes += QStringLiteral(" stroke-linecap=\"round\"");
            if (s.join == Qt::RoundJoin) attributes += QStringLiteral(" stroke-linejoin=\"round\"");
        }
        body += QStringLiteral("<path %1 d=\"%2\"/>\n").arg(attributes, pathData(s.path));
    }
    const QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                       "viewBox=\"0 0 128 128\">\n<defs>\n%1</defs>\n%2</svg>\n")
            .arg(defs, body);
    return svg.toUtf8();
}
