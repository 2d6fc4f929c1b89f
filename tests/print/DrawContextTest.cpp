// The drawing context: what each operation hands the painter, on the recording context (coordinates after
// the y flip, arcs, dashes, caps), and one real PDF page read back with qpdf.
#include "platform/print/DrawContext.h"
#include "PdfProbe.h"
#include "platform/print/MemoryPdf.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Expected y values are written as H minus the page's y, since the context flips y: page y 20 is
// device y 380.
constexpr double H = 400.0;              // the recording page's height
// At radius 5 the control points sit 5·K ≈ 2.76 from the arc's ends, along the legs toward the
// corner.
constexpr double K = 0.5522847498307936; // 4/3 tan(pi/8): a quarter circle's control distance per radius

// One record as a case expects it. The defaults are a stroke's state before any setter runs (width
// 1, flat caps, miter joins, solid, opaque black), so a case names only what differs. Cases fill
// it by position, so the field order matters.
struct Expected {
    DrawRecord::Kind kind = DrawRecord::Stroke;
    QVector<QPointF> points; // device coordinates
    double width = 1.0;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    QList<qreal> dashes; // in pen widths; empty: solid
    // This is in pen widths, like the lengths: a phase of 3 points at width 2 is 1.5.
    double dashOffset = 0.0;
    QColor colour = QColor::fromRgbF(0, 0, 0, 1);
};

struct Case {
    const char* name;
    std::function<void(DrawContext&)> draw;
    QVector<Expected> records;
};

// A size mismatch leaves only this helper, so the caller still checks the record's other
// properties. The 1e-6 tolerance takes up rounding from the flip and the arc arithmetic.
void expectPoints(const QVector<QPointF>& actual, const QVector<QPointF>& expected, const char* name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 1e-6) << name << " point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 1e-6) << name << " point " << i;
    }
}

// Components are compared within 1e-4 rather than exactly, so a colour built from doubles matches
// one built from floats, such as 0.6 against 0.6f.
bool sameColour(const QColor& a, const QColor& b) {
    return std::abs(a.redF() - b.redF()) < 1e-4 && std::abs(a.greenF() - b.greenF()) < 1e-4 &&
           std::abs(a.blueF() - b.blueF()) < 1e-4 && std::abs(a.alphaF() - b.alphaF()) < 1e-4;
}

} // namespace

// Each case gets a new RecordingContext, so a width, dash or colour set in one case never reaches
// the next.
TEST(DrawContext, OperationsReachThePainterFlippedWithExplicitPens) {
    const QColor grey = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1.0f);
    const Case cases[] = {
        {"line: y flipped, butt caps, miter joins, width 1",
         [](DrawContext& c) {
             c.beginPath();
             c.moveTo(10, 20);
             c.lineTo(110, 20);
             // Stroking leaves one Stroke record and ends the path, so a later moveTo starts
             // afresh without beginPath.
             c.strokePath();
         },
         {{DrawRecord::Stroke, {{10, H - 20}, {110, H - 20}}}}},
        {"dash of 5 points at width 0.5 is 10 pen widths, drawn and left out",
         [](DrawContext& c) {
             c.setStrokeColor(0.6, 0.6, 0.6);
             c.setLineWidth(0.5);
             // One length serves as both the drawn and the left-out part: 5 points over a 0.5 pen
             // width gives {10, 10}.
             c.setLineDash(0, {5});
             c.beginPath();
             c.moveTo(0, 200);
             c.lineTo(300, 200);
             c.strokePath();
         },
         {{DrawRecord::Stroke, {{0, 200}, {300, 200}}, 0.5, Qt::FlatCap, Qt::MiterJoin, {10, 10}, 0, grey}}},
        {"dash lengths and phase in points at width 2; no dashes again after an empty pattern",
         [](DrawContext& c) {
             c.setLineWidth(2);
             // Lengths 6 and 2 at width 2 become {3, 1} pen widths, and the phase of 3 becomes
             // 1.5.
             c.setLineDash(3, {6, 2});
             c.moveTo(0, 0);
             c.lineTo(0, 50);
             c.strokePath();
             // The pen turns solid again while the width of 2 stays, as the second record expects.
             c.setLineDash(0, {});
             c.moveTo(5, 0);
             c.lineTo(5, 50);
             c.strokePath();
         },
         {{DrawRecord::Stroke, {{0, H}, {0, H - 50}}, 2, Qt::FlatCap, Qt::MiterJoin, {3, 1}, 1.5},
          {DrawRecord::Stroke, {{5, H}, {5, H - 50}}, 2}}},
        {"caps and joins as set",
         [](DrawContext& c) {
             c.setLineCap(Qt::RoundCap);
             c.setLineJoin(Qt::BevelJoin);
             c.moveTo(1, 1);
             c.lineTo(2, 2);
             c.strokePath();
         },
         {{DrawRecord::Stroke, {{1, H - 1}, {2, H - 2}}, 1, Qt::RoundCap, Qt::BevelJoin}}},
        {"tangent arc rounds a corner: a line to its start, then a quarter circle to its end",
         [](DrawContext& c) {
             c.moveTo(0, 0);
             // The legs meet at a right angle at (0, 10), so the tangent points lie one radius, 5,
             // from it. The context draws a line to (0, 5), then one cubic to (5, 10).
             c.arcTo(0, 10, 5, 10, 5);
             c.strokePath();
         },
         {{DrawRecord::Stroke, {{0, H}, {0, H - 5}, {0, H - 5 - 5 * K}, {5 - 5 * K, H - 10}, {5, H - 10}}}}},
        {"the rounded outline of a cell: four arcs, the path not closed",
         [](DrawContext& c) {
             // Each arcTo ends exactly at the next corner's tangent point. That gives 17 points:
             // the start, then for each corner a line end and three cubic points. The last arc
             // ends at (10, 27) without closing.
             const double x = 10, y = 20, w = 50, h = 30, r = 7;
             c.moveTo(x, y + r);
             c.arcTo(x, y + h, x + r, y + h, r);
             c.arcTo(x + w, y + h, x + w, y + h - r, r);
             c.arcTo(x + w, y, x + w - r, y, r);
             c.arcTo(x, y, x, y + r, r);
             c.strokePath();
         },
         {{DrawRecord::Stroke,
           {{10, H - 27},
            {10, H - 43},
            {10, H - 43 - 7 * K},
            {17 - 7 * K, H - 50},
            {17, H - 50},
            {53, H - 50},
            {53 + 7 * K, H - 50},
            {60, H - 43 - 7 * K},
            {60, H - 43},
            {60, H - 27},
            {60, H - 27 + 7 * K},
            {53 + 7 * K, H - 20},
            {53, H - 20},
            {17, H - 20},
            {17 - 7 * K, H - 20},
            {10, H - 27 + 7 * K},
            {10, H - 27}}}}},
        {"an obtuse corner takes a shorter arc",
         [](DrawContext& c) {
             // 135 degrees at the corner: the arc turns by 45 degrees.
             c.moveTo(-10, 0);
             // The legs run along +x and along (1, 1)/√2, meeting at 135 degrees.
             c.arcTo(0, 0, 10, 10, 4);
             c.strokePath();
         },
         {{DrawRecord::Stroke,
           [] {
               const double t = 4 * std::tan(std::numbers::pi / 8); // tangent length
               // A circular arc's control distance is 4/3·tan(angle/4)·r. K is this for a quarter
               // turn at r = 1; here the angle is 45 degrees and r = 4.
               const double k = 4.0 / 3.0 * std::tan(std::numbers::pi / 16) * 4;
               const QPointF from(-t, 0), to(t / std::sqrt(2.0), t / std::sqrt(2.0));
               // The tangent points lie t from the corner along each leg, and each control point
               // lies k from its tangent point toward the corner.
               const QPointF c1 = from + QPointF(k, 0);
               const QPointF c2 = to - QPointF(k / std::sqrt(2.0), k / std::sqrt(2.0));
               const auto d = [](QPointF p) { return QPointF(p.x(), H - p.y()); };
               return QVector<QPointF>{d({-10, 0}), d(from), d(c1), d(c2), d(to)};
           }()}}},
        {"points in a line, radius 0 or no current point: a plain line or nothing",
         [](DrawContext& c) {
             c.arcTo(5, 5, 10, 10, 3); // no current point: ignored
             c.lineTo(7, 7);           // likewise
             c.moveTo(0, 0);
             // The points are in a line, so the arc falls back to a line to its corner (5, 0) and
             // never reaches (10, 0).
             c.arcTo(5, 0, 10, 0, 3);
             // Radius 0 likewise gives only a line to the corner (10, 10), not to (0, 10).
             c.arcTo(10, 10, 0, 10, 0);
             c.strokePath();
             c.strokePath(); // the path ended with the first stroke
         },
         {{DrawRecord::Stroke, {{0, H}, {5, H}, {10, H - 10}}}}},
        {"fills: a rectangle with its alpha, a path by the non-zero rule",
         [](DrawContext& c) {
             c.setFillColor(32 / 255.0, 143 / 255.0, 109 / 255.0, 0.35);
             // Page y 10 to 40 becomes device y 360 to 390. The record starts at a corner with the
             // smaller device y and returns to it, five points in all.
             c.fillRect(5, 10, 20, 30);
             c.moveTo(0, 0);
             c.lineTo(10, 0);
             c.lineTo(10, 10);
             c.fillPath();
         },
         {{DrawRecord::Fill,
           {{5, H - 40}, {25, H - 40}, {25, H - 10}, {5, H - 10}, {5, H - 40}},
           0,
           Qt::FlatCap,
           Qt::MiterJoin,
           {},
           0,
           QColor::fromRgbF(32 / 255.0f, 143 / 255.0f, 109 / 255.0f, 0.35f)},
          {DrawRecord::Fill,
           {{0, H}, {10, H}, {10, H - 10}},
           0,
           Qt::FlatCap,
           Qt::MiterJoin,
           {},
           0,
           QColor::fromRgbF(32 / 255.0f, 143 / 255.0f, 109 / 255.0f, 0.35f)}}},
        {"a closed path returns to its start",
         [](DrawContext& c) {
             c.moveTo(1, 1);
             c.lineTo(9, 1);
             c.closePath();
             c.lineTo(1, 9);
             c.strokePath();
         },
         // The line after the close starts a new piece at the start.
         {{DrawRecord::Stroke, {{1, H - 1}, {9, H - 1}, {1, H - 1}, {1, H - 1}, {1, H - 9}}}}},
    };
    for (const Case& c : cases) {
        RecordingContext context(H);
        c.draw(context);
        // Unlike the check in expectPoints, this ASSERT ends the whole test when a case leaves the
        // wrong number of records.
        ASSERT_EQ(context.records.size(), c.records.size()) << c.name;
        for (qsizetype i = 0; i < c.records.size(); ++i) {
            const DrawRecord& r = context.records[i];
            const Expected& e = c.records[i];
            EXPECT_EQ(r.kind, e.kind) << c.name;
            expectPoints(r.points(), e.points, c.name);
            EXPECT_TRUE(sameColour(r.colour, e.colour))
                << c.name << " colour " << r.colour.name(QColor::HexArgb).toStdString();
            // A fill is checked only for its rule, Qt::WindingFill being Qt's non-zero rule; its
            // pen is not compared.
            if (e.kind == DrawRecord::Fill) {
                EXPECT_EQ(r.path.fillRule(), Qt::WindingFill) << c.name;
                continue;
            }
            EXPECT_DOUBLE_EQ(r.pen.widthF(), e.width) << c.name;
            EXPECT_EQ(r.pen.capStyle(), e.cap) << c.name;
            EXPECT_EQ(r.pen.joinStyle(), e.join) << c.name;
            // Every stroke carries a miter limit of 10, though no case sets one; QPen's own
            // default is 2.
            EXPECT_DOUBLE_EQ(r.pen.miterLimit(), 10.0) << c.name;
            // A solid pen is checked by its style, a dashed one by its pattern and phase instead.
            if (e.dashes.isEmpty()) {
                EXPECT_EQ(r.pen.style(), Qt::SolidLine) << c.name;
            } else {
                EXPECT_EQ(r.pen.dashPattern(), e.dashes) << c.name;
                EXPECT_DOUBLE_EQ(r.pen.dashOffset(), e.dashOffset) << c.name;
            }
        }
    }
}

TEST(DrawContext, TextAndImagesStandUprightAtTheirFlippedPlaces) {
    RecordingContext context(H);
    context.setFillColor(0, 0.2, 0.5);
    // The record keeps the family and the "Bold" style apart, as the checks below show.
    context.selectFont(QStringLiteral("DejaVu Sans Bold"), 30);
    // The baseline at page y 370 lies 30 points below the top of the 400-point page, so it lands
    // at device y 30.
    context.showText(QStringLiteral("Quillmarch"), 0, H - 30);
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    // The image covers page y 300 to 337.5, so its top lands at device y 62.5. The record keeps
    // its 40 by 20 pixel size beside the 75 by 37.5 rectangle.
    context.drawImage(logo, 0, 300, 75, 37.5);

    ASSERT_EQ(context.records.size(), 2);
    const DrawRecord& text = context.records[0];
    EXPECT_EQ(text.kind, DrawRecord::Glyphs);
    EXPECT_EQ(text.text, "Quillmarch");
    EXPECT_EQ(text.family, "DejaVu Sans");
    EXPECT_EQ(text.style, "Bold");
    EXPECT_DOUBLE_EQ(text.size, 30);
    EXPECT_EQ(text.at, QPointF(0, 30)); // the baseline, 30 points below the top
    EXPECT_TRUE(sameColour(text.colour, QColor::fromRgbF(0, 0.2f, 0.5f)));

    const DrawRecord& image = context.records[1];
    EXPECT_EQ(image.kind, DrawRecord::Image);
    EXPECT_EQ(image.rect, QRectF(0, H - 337.5, 75, 37.5)); // its top edge is at y = 337.5
    EXPECT_EQ(image.imageSize, QSize(40, 20));
}

TEST(DrawContext, APdfPageKeepsItsBoxAndTheOperatorsAsDrawn) {
    MemoryPdf pdf(QSizeF(297, 420));
    DrawContext* c = pdf.beginPage();
    ASSERT_TRUE(c);
    c->setStrokeColor(0.6, 0.6, 0.6);
    c->setLineDash(0, {5});
    c->moveTo(10, 20);
    c->lineTo(110, 20);
    c->strokePath();
    c->setLineDash(0, {});
    c->setLineWidth(1.5);
    c->moveTo(0, 30);
    c->arcTo(0, 60, 30, 60, 10);
    c->strokePath();
    c->setFillColor(1, 0, 0, 0.35);
    c->fillRect(5, 100, 20, 10);
    c->selectFont(QStringLiteral("DejaVu Sans"), 12);
    c->setFillColor(0, 0, 0);
    c->showText(QStringLiteral("Notes"), 50, 200);
    pdf.endPage();
    // A second page is begun and left empty; finish ends it, so two pages are read back.
    ASSERT_TRUE(pdf.beginPage());
    const QByteArray bytes = pdf.finish();

    PdfProbe probe(bytes);
    ASSERT_TRUE(probe.ok()) << probe.error().toStdString();
    ASSERT_EQ(probe.pageCount(), 2);
    EXPECT_EQ(probe.mediaBox(0), (QVector<double>{0, 0, 297, 420}));
    const QVector<PdfOp> ops = probe.pageOps(0);

    // The writer's own flip, then our device coordinates: together the page's own y again.
    const QVector<PdfOp> cm = opsNamed(ops, "cm");
    ASSERT_FALSE(cm.isEmpty());
    // The matrix maps device y to 420 − y. Device y 400 goes back to page y 20 and 390 back to 30,
    // where the two paths were drawn.
    EXPECT_EQ(cm[0].numbers, (QVector<double>{1, 0, 0, -1, 0, 420}));
    const QVector<PdfOp> moves = opsNamed(ops, "m");
    ASSERT_GE(moves.size(), 2);
    EXPECT_EQ(moves[0].numbers, (QVector<double>{10, 400}));
    EXPECT_EQ(moves[1].numbers, (QVector<double>{0, 390}));

    // Width, butt caps, miter joins and limit, the dash in points; then solid at 1.5.
    const QVector<PdfOp> widths = opsNamed(ops, "w");
    const QVector<PdfOp> dashes = opsNamed(ops, "d");
    ASSERT_GE(widths.size(), 2);
    ASSERT_GE(dashes.size(), 2);
    // The first stroke keeps the default width of 1; the 1.5 set later reaches only the second
    // stroke.
    EXPECT_EQ(widths[0].numbers, QVector<double>{1});
    // The one-entry pattern is written with both its parts, as a two-number array in points.
    EXPECT_EQ(dashes[0].array, (QVector<double>{5, 5}));
    EXPECT_EQ(widths[1].numbers, QVector<double>{1.5});
    EXPECT_TRUE(dashes[1].array.isEmpty());
    // In PDF, J 0 is a butt cap, j 0 a miter join, and M sets the miter limit.
    EXPECT_EQ(opsNamed(ops, "J")[0].numbers, QVector<double>{0});
    EXPECT_EQ(opsNamed(ops, "j")[0].numbers, QVector<double>{0});
    EXPECT_EQ(opsNamed(ops, "M")[0].numbers, QVector<double>{10});
    EXPECT_EQ(opsNamed(ops, "c").size(), 1); // the arc
    EXPECT_EQ(opsNamed(ops, "S").size(), 2);
    // Either fill operator counts, non-zero f or even-odd f*.
    EXPECT_FALSE(opsNamed(ops, "f").isEmpty() && opsNamed(ops, "f*").isEmpty());
    // The text: a font at 12 points, glyphs shown.
    const QVector<PdfOp> fonts = opsNamed(ops, "Tf");
    ASSERT_FALSE(fonts.isEmpty());
    EXPECT_EQ(fonts[0].numbers, QVector<double>{12});
    int shown = 0;
    // The strings of all Tj operators must total 5, as many as the shown word has letters.
    for (const PdfOp& o : opsNamed(ops, "Tj"))
        shown += o.strings;
    EXPECT_EQ(shown, 5);
}

TEST(DrawContext, PagesOfAnySizeKeepThePagesCoordinates) {
    // Boxes are whole points, rounded up; y = 0 stays the bottom edge, so the page's y is the PDF's y.
    const struct {
        QSizeF size;
        QVector<double> box;
    } cases[] = {
        {{234.5, 300.25}, {0, 0, 235, 301}},
        {{420, 297}, {0, 0, 420, 297}},
        {{72, 72}, {0, 0, 72, 72}},
    };
    for (const auto& c : cases) {
        MemoryPdf pdf(c.size);
        DrawContext* context = pdf.beginPage();
        ASSERT_TRUE(context);
        context->moveTo(1, 2);
        context->lineTo(3, 4);
        context->strokePath();
        PdfProbe probe(pdf.finish());
        ASSERT_TRUE(probe.ok());
        EXPECT_EQ(probe.mediaBox(0), c.box);
        const QVector<PdfOp> ops = probe.pageOps(0);
        // The sixth number of the writer's flip matrix is the height it flips by; value() gives 0
        // when the number is absent.
        const double flip = opsNamed(ops, "cm")[0].numbers.value(5);
        const QVector<double> move = opsNamed(ops, "m")[0].numbers;
        // Whatever the height, the flip minus the device y must give back the page y of 2; a flip
        // of 72, for instance, needs device y 70.
        EXPECT_DOUBLE_EQ(flip - move.value(1), 2.0) << c.size.width();
    }
}

TEST(DrawContext, AFinishedOrEmptyDocumentGivesNoMorePages) {
    MemoryPdf empty(QSizeF(100, 100));
    // Finishing with no page begun gives no bytes, and afterwards no page can be begun.
    EXPECT_TRUE(empty.finish().isEmpty());
    EXPECT_EQ(empty.beginPage(), nullptr);

    MemoryPdf pdf(QSizeF(100, 100));
    ASSERT_TRUE(pdf.beginPage());
    EXPECT_FALSE(pdf.finish().isEmpty());
    // Finishing is final: no page can be begun after it and a second finish gives no bytes, while
    // the page already written still counts.
    EXPECT_EQ(pdf.beginPage(), nullptr);
    EXPECT_TRUE(pdf.finish().isEmpty());
    EXPECT_EQ(pdf.pageCount(), 1);
}
