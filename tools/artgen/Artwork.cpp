/*
 * Paints each of the program's pictures with QPainter into a fresh QImage and returns it, alone or
 * as name and image pairs. Button faces are painted whole at 27 x 25 and cut into left, middle and
 * right pieces for each look. Each board box is painted twice by one drawing function, in colour
 * on grey and in white on black, so the colour picture and its mask come from the same shape. List
 * icons, cursors, the splash and the print logo are single drawings with no shared state.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace {

QImage transparent(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The whole button face, 27 px wide, cut into left cap, middle and right cap afterwards.
QImage buttonFace(const QColor& top, const QColor& bottom, const QColor& border) {
    // The face is filled with the border colour first. The corners outside the rounded rect, and
    // the bottom row, which the rect (y 0.5..23.5 plus half the 1 px pen) does not reach, stay
    // border coloured.
    QImage img(27, 25, QImage::Format_RGB32);
    img.fill(border);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The stops at 0.5 and 0.51 make an almost hard step, splitting the face into a top half and a
    // bottom half, each shaded slightly towards the middle.
    QLinearGradient g(0, 0, 0, 25);
    g.setColorAt(0, top);
    g.setColorAt(0.5, top.darker(104));
    g.setColorAt(0.51, bottom.lighter(104));
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 26, 23), 10, 10);
    return img;
}

QImage buttonMask() {
    QImage img(27, 25, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white rect covers the full 27 px width and 24.5 px of height, with a radius of 11
    // against the face's 10, on black elsewhere.
    p.drawRoundedRect(QRectF(0, 0, 27, 24.5), 11, 11);
    return img;
}

void addPieces(std::vector<NamedImage>& out, const QImage& face, const QString& suffix) {
    // Columns 0..10, 11..15 and 16..26 cover all 27 columns once, giving pieces of 11, 5 and 11
    // px.
    out.push_back({QStringLiteral("PBButtonLeft") + suffix, face.copy(0, 0, 11, 25)});
    out.push_back({QStringLiteral("PBButtonMiddle") + suffix, face.copy(11, 0, 5, 25)});
    out.push_back({QStringLiteral("PBButtonRight") + suffix, face.copy(16, 0, 11, 25)});
}

QPainterPath starPath(QPointF c, double outer, double inner) {
    QPainterPath path;
    // Ten points alternate outer and inner radius every 36 degrees, starting at the top (-90
    // degrees): in listIcons the first point is (10.5, 3), for centre (10.5, 11) and outer radius
    // 8.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QImage tickBox(bool ticked, bool steps) {
    QImage img = transparent(21, 21);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The box spans 4.5..16.5; the tick drawn later reaches (17.5, 3.5), past the box's top right
    // corner.
    p.setPen(QPen(QColor(150, 150, 150), 1.2));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(4.5, 4.5, 12, 12), 2.5, 2.5);
    if (steps) {
        p.setPen(QPen(QColor(120, 120, 120), 1.4, Qt::SolidLine, Qt::RoundCap));
        // Three grey lines inside the box, at y 7.8, 10.6 and 13.4.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(7.5, 7.8 + i * 2.8), QPointF(13.5, 7.8 + i * 2.8));
    }
    if (ticked) {
        p.setPen(QPen(QColor(40, 160, 60), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(6.5, 10.5);
        tick.lineTo(9.5, 14);
        tick.lineTo(17.5, 3.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return img;
}

// Opaque colour picture plus its mask, from one shape drawn in colour and in white.
struct BoxArt {
    QImage rgb;
    QImage alpha;
};

BoxArt box(const std::function<void(QPainter&, bool mask)>& draw) {
    // The colour picture starts grey (81, 81, 81) and the mask black, so anything a draw function
    // leaves untouched is grey in colour and transparent in the mask.
    BoxArt art{QImage(128, 128, QImage::Format_RGB32), QImage(128, 128, QImage::Format_Grayscale8)};
    art.rgb.fill(QColor(81, 81, 81));
    art.alpha.fill(Qt::black);
    {
        QPainter p(&art.rgb);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, false);
    }
    {
        QPainter p(&art.alpha);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, true);
    }
    return art;
}

void die(QPainter& p, bool mask, QPointF centre, double angle, bool bright,
         const std::vector<QPointF>& pips) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // The 52 x 52 face is centred on the origin, so the translate and rotate turn the die about
    // its centre.
    const QRectF face(-26, -26, 52, 52);
    if (mask) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The mask's face is 1 px larger on each side than the drawn face, so it still covers the
        // 1.5 px outline, which reaches 0.75 px past the face.
        p.drawRoundedRect(face.adjusted(-1, -1, 1, 1), 11, 11);
    } else {
        QLinearGradient g(face.topLeft(), face.bottomRight());
        g.setColorAt(0, bright ? QColor(255, 255, 255) : QColor(238, 236, 230));
        g.setColorAt(1, bright ? QColor(215, 225, 255) : QColor(190, 186, 178));
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(face, 10, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(bright ? QColor(200, 30, 40) : QColor(40, 40, 40));
        for (const QPointF& pip : pips)
            p.drawEllipse(pip, 5, 5);
    }
    p.restore();
}

void rattler(QPainter& p, bool mask, bool on) {
    // Active dice tilt 14 degrees further apart and take the bright colours: the left die, with
    // three diagonal pips, turns from -12 to -26 degrees, and the right, with four corner pips,
    // from 18 to 32.
    const double tilt = on ? 14 : 0;
    die(p, mask, QPointF(44, 74), -12 - tilt, on, {{-13, -13}, {0, 0}, {13, 13}});
    die(p, mask, QPointF(86, 52), 18 + tilt, on, {{-13, -13}, {13, -13}, {-13, 13}, {13, 13}});
}

QPainterPath flamePath(double scale) {
    QPainterPath path;
    path.moveTo(64, 118);
    path.cubicTo(22, 118, 18, 78, 38, 56);
    path.cubicTo(44, 70, 52, 72, 54, 66);
    path.cubicTo(48, 44, 58, 22, 74, 10);
    path.cubicTo(72, 34, 100, 50, 102, 80);
    path.cubicTo(104, 104, 88, 118, 64, 118);
    // Scaling about (64, 118), the flame's base, keeps a scaled copy standing on the same point:
    // at 0.5, the inner flame rises from y 118 to 64 instead of 10.
    QTransform t;
    t.translate(64, 118);
    t.scale(scale, scale);
    t.translate(-64, -118);
    return t.map(path);
}

void flame(QPainter& p, bool mask, bool on) {
    const QPainterPath outer = flamePath(1.0);
    if (mask) {
        // The mask outlines the flame with a 2 px white pen, making it 1 px wider all round than
        // the unstroked colour flame.
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::white);
        p.drawPath(outer);
        return;
    }
    QLinearGradient g(0, 10, 0, 118);
    g.setColorAt(0, on ? QColor(255, 240, 120) : QColor(255, 170, 60));
    g.setColorAt(1, on ? QColor(255, 90, 20) : QColor(200, 50, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(outer);
    // The inner flame, half size on the same base, is drawn in a paler solid colour over the
    // gradient.
    p.setBrush(on ? QColor(255, 255, 210) : QColor(255, 210, 110));
    p.drawPath(flamePath(0.5));
}

void tickMark(QPainter& p, bool mask, bool on) {
    const QRectF disc(12, 12, 104, 104);
    if (mask) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The mask disc is 1 px larger all round, so it covers the outer half of the 2 px outline.
        p.drawEllipse(disc.adjusted(-1, -1, 1, 1));
        return;
    }
    // The highlight sits at (46, 46), 18 up and left of the disc's centre (64, 64); AppIcon's disc
    // uses the same centre, radius and tick points.
    QRadialGradient g(disc.center() - QPointF(18, 18), 90);
    g.setColorAt(0, on ? QColor(150, 255, 150) : QColor(120, 200, 130));
    g.setColorAt(1, on ? QColor(20, 170, 50) : QColor(40, 120, 60));
    p.setPen(QPen(QColor(30, 70, 35), 2));
    p.setBrush(g);
    p.drawEllipse(disc);
    QPainterPath tick;
    tick.moveTo(38, 66);
    tick.lineTo(56, 86);
    tick.lineTo(92, 40);
    p.setPen(QPen(Qt::white, 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

QImage hand(bool closed) {
    QImage img = transparent(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);                // overlapping fingers and palm make one outline
    shape.addRoundedRect(QRectF(8, 13, 17, 14), 5, 5); // palm
    // Each finger rect starts fingerLength above y 14 and runs 4 into the palm, so the fingers
    // overlap the palm either way; closed tops end at y 10 and open ones at y 3.
    const double fingerLength = closed ? 4 : 11;
    for (int i = 0; i < 4; ++i) {
        // The fingers sit at x 8.5, 12.6, 16.7 and 20.8, each 3.6 wide, so the last ends at 24.4,
        // inside the palm's 8..25.
        const double x = 8.5 + i * 4.1;
        shape.addRoundedRect(QRectF(x, 14 - fingerLength, 3.6, fingerLength + 4), 1.8, 1.8);
    }
    // thumb
    QPainterPath thumb;
    // The thumb starts 2 behind its own origin, which becomes the pivot: it is moved to (10, 20)
    // closed or (8, 20) open and turned 200 or 225 degrees, and the closed thumb is 2 shorter.
    thumb.addRoundedRect(QRectF(-2, -1.8, closed ? 8 : 10, 3.6), 1.8, 1.8);
    QTransform t;
    t.translate(closed ? 10 : 8, 20);
    t.rotate(closed ? 200 : 225);
    // united() joins the thumb into the path, and simplified() merges the overlaps, so the 1.4 px
    // pen draws only the outer outline, not the finger and palm edges inside it.
    shape = shape.united(t.map(thumb));
    p.setPen(QPen(Qt::black, 1.4));
    p.setBrush(Qt::white);
    p.drawPath(shape.simplified());
    return img;
}

} // namespace

std::vector<NamedImage> buttonPieces() {
    std::vector<NamedImage> out;
    const QColor border(120, 124, 132);
    // Four suffixes give four sets of three pieces, 12 images in all: plain (empty suffix), Mask,
    // Press and Dim, e.g. PBButtonLeftPress.
    addPieces(out, buttonFace(QColor(252, 252, 252), QColor(214, 218, 224), border), QString());
    addPieces(out, buttonMask(), QStringLiteral("Mask"));
    addPieces(out, buttonFace(QColor(150, 180, 225), QColor(90, 130, 200), QColor(60, 80, 120)),
              QStringLiteral("Press"));
    addPieces(out, buttonFace(QColor(246, 246, 246), QColor(232, 233, 235), QColor(190, 192, 196)),
              QStringLiteral("Dim"));
    return out;
}

std::vector<NamedImage> listIcons() {
    std::vector<NamedImage> out;
    auto star = [](const QColor& fill, const QColor& line) {
        QImage img = transparent(21, 21);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(line, 1.1));
        p.setBrush(fill);
        p.drawPath(starPath(QPointF(10.5, 11), 8, 3.6));
        return img;
    };
    // The priority star is filled orange; the non-priority star has a transparent fill and only a
    // grey outline.
    out.push_back({QStringLiteral("truepriorityicon2"), star(QColor(245, 170, 30), QColor(190, 110, 10))});
    out.push_back({QStringLiteral("falsepriorityicon3"), star(Qt::transparent, QColor(190, 190, 190))});
    out.push_back({QStringLiteral("greentickicon3"), tickBox(true, false)});
    out.push_back({QStringLiteral("greystepsicon3"), tickBox(false, true)});
    out.push_back({QStringLiteral("greytickicon3"), tickBox(false, false)});
    // The no-priority icon is a short grey dash across the middle.
    QImage none = transparent(21, 21);
    {
        QPainter p(&none);
        p.setPen(QPen(QColor(210, 210, 210), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7.5, 10.5), QPointF(13.5, 10.5));
    }
    out.push_back({QStringLiteral("nopriorityicon3"), none});
    return out;
}

std::vector<NamedImage> boardBoxes() {
    std::vector<NamedImage> out;
    // Each box adds two images, name_RGB and name_A, e.g. rattler_on_RGB and rattler_on_A.
    auto add = [&out](const QString& name, const BoxArt& art) {
        out.push_back({name + QStringLiteral("_RGB"), art.rgb});
        out.push_back({name + QStringLiteral("_A"), art.alpha});
    };
    // On states come first, then off: 3 boxes x 2 states x 2 images makes 12 images, and each
    // lambda keeps its own copy of on.
    for (bool on : {true, false}) {
        const QString state = on ? QStringLiteral("_on") : QStringLiteral("_off");
        add(QStringLiteral("rattler") + state, box([on](QPainter& p, bool mask) { rattler(p, mask, on); }));
        add(QStringLiteral("flame") + state, box([on](QPainter& p, bool mask) { flame(p, mask, on); }));
        add(QStringLiteral("tick") + state, box([on](QPainter& p, bool mask) { tickMark(p, mask, on); }));
    }
    return out;
}

QImage splash(const QString& version) {
    // RGB32 has no alpha, so the backdrop is opaque and the gradient covers all of it.
    QImage img(700, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 0, 200);
    g.setColorAt(0, QColor(246, 244, 238));
    g.setColorAt(1, QColor(214, 210, 198));
    p.fillRect(img.rect(), g);
    // A quill across the right side.
    QPainterPath feather;
    feather.moveTo(640, 20);
    feather.cubicTo(600, 40, 540, 110, 520, 180);
    feather.cubicTo(560, 120, 630, 70, 640, 20);
    p.setPen(QPen(QColor(80, 80, 105), 1.5));
    p.setBrush(QColor(120, 130, 170, 120));
    p.drawPath(feather);
    // The shaft is a straight line from the feather's lower end to (505, 195); AppIcon draws its
    // own curved shaft across the same span.
    p.drawLine(QPointF(520, 180), QPointF(505, 195));
    // Fonts are requested by family and sized in pixels, so the text size does not depend on the
    // device's dpi.
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(55, 55, 80));
    p.drawText(QRect(66, 24, 460, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillmarch"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(15);
    p.setFont(small);
    p.setPen(QColor(85, 85, 105));
    p.drawText(QRect(68, 150, 400, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version %1  \u00b7  a goal planner").arg(version));
    p.end();
    // The version is also stored as the image's Version text entry, which formats that carry text,
    // such as PNG, save with it.
    img.setText(QStringLiteral("Version"), version);
    return img;
}

std::vector<NamedImage> handCursors() {
    // Closed hand first, then open.
    return {{QStringLiteral("ClosedHand"), hand(true)}, {QStringLiteral("OpenHand"), hand(false)}};
}

QImage printLogo() {
    // Transparent around the drawing, unlike the opaque splash.
    QImage img(600, 160, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 90), 3));
    p.setBrush(QColor(110, 120, 165));
    QPainterPath feather;
    // This feather has its own outline across 20..120 x 10..150 and no shaft.
    feather.moveTo(120, 10);
    feather.cubicTo(80, 30, 30, 90, 20, 150);
    feather.cubicTo(60, 100, 115, 60, 120, 10);
    p.drawPath(feather);
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(72);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(50, 50, 75));
    p.drawText(QRect(140, 0, 460, 160), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillmarch"));
    return img;
}
