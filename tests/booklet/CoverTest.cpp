// The cover's board cells and date box, against the recording context with fixed metrics; the board's
// priority flag and goal names come from a real store.
#include "BookletFixture.h"
#include "support/StoreFixture.h"

#include <QLocale>

namespace {

class CoverCells : public StoreFixture, public BookletFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        freshPage();
        booklet.printfontstyle = QStringLiteral("DejaVu Sans");
        state.printfontname = QStringLiteral("Bold");
    }

    GridStep goalCell(int id, const QString& desc) const {
        return {desc, id, 0, QStringLiteral("0"), QStringLiteral("&h0000FF")};
    }
    GridStep stepCell(int id, int goalId, const QString& desc, double percentage) const {
        return {desc, id, percentage, QString::number(goalId), QStringLiteral("&h0000FF")};
    }
    const QColor blue{0, 0, 255};
};

TEST_F(CoverCells, AnEmptyCellIsOnlyAGreyOutline) {
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, booklet::kEmptyCell, GridStep{});
    ASSERT_EQ(ctx->records.size(), 2); // the outline and its flush
    const DrawRecord& outline = ctx->records[0];
    EXPECT_EQ(outline.kind, DrawRecord::Stroke);
    EXPECT_EQ(outline.colour, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
    EXPECT_DOUBLE_EQ(outline.pen.widthF(), 2);
    const QRectF box = pageBox(outline, kPh);
    EXPECT_NEAR(box.left(), 10, 1e-9);
    EXPECT_NEAR(box.top(), 20, 1e-9);
    EXPECT_NEAR(box.width(), 87, 1e-9);
    EXPECT_NEAR(box.height(), 95, 1e-9);
    // Corners rounded by Int(87 × 0.14) = 12: the path starts on the left side, 12 above the bottom.
    EXPECT_EQ(pagePoints(outline, kPh).first(), QPointF(10, 32));
    EXPECT_TRUE(text.drawn.isEmpty());
}

TEST_F(CoverCells, APriorityGoalGetsThePaleStarUnderItsText) {
    const int g = goal(homeId(), {.name = "Plan trip", .priority = true});
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, blue, goalCell(g, QStringLiteral("Plan trip")));
    QVector<DrawRecord> fills;
    for (const DrawRecord& r : ctx->records)
        if (r.kind == DrawRecord::Fill) fills << r;
    ASSERT_EQ(fills.size(), 1) << describe(ctx->records, kPh);
    EXPECT_EQ(fills[0].colour, rgb255(0, 0, 255, 0.35));
    // s = 76, the star's origin (x + 5, y + 15).
    const QVector<QPointF> expected = {{30, 0},  {47, 21}, {73, 17}, {57, 41}, {69, 65}, {43, 57},
                                       {22, 75}, {22, 47}, {0, 35},  {25, 26}, {30, 0}};
    QVector<QPointF> star;
    for (const QPointF& p : pagePoints(fills[0], kPh))
        star << p - QPointF(15, 35);
    EXPECT_EQ(star, expected);
    // The outline first, the star before the text.
    EXPECT_EQ(ctx->records.first().kind, DrawRecord::Stroke);
    EXPECT_EQ(ctx->records.first().colour, rgb255(0, 0, 255));
    ASSERT_EQ(text.drawn.size(), 1);
    EXPECT_EQ(text.drawn[0].text, "Plan trip");
    EXPECT_EQ(text.drawn[0].style.size, 12.0);
    EXPECT_DOUBLE_EQ(text.drawn[0].x, 15);
    EXPECT_DOUBLE_EQ(text.drawn[0].y, 20 + 95 - 13 - 2.5);

    // Without priority: no star.
    freshPage();
    const int plain = goal(homeId(), {.name = "Plain", .order = 2});
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, blue, goalCell(plain, QStringLiteral("Plain")));
    for (const DrawRecord& r : ctx->records)
        EXPECT_NE(r.kind, DrawRecord::Fill);
}

TEST_F(CoverCells, AStepHasTheNotchWithItsBarAndItsGoalsNameCentred) {
    const int g = goal(homeId(), {.name = "Plan trip", .priority = true});
    const int s = step(g, {.name = "book flights"});
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, blue, stepCell(s, g, QStringLiteral("book flights"), 40));
    const QVector<DrawRecord> strokes = this->strokes();
    ASSERT_FALSE(strokes.isEmpty());
    // The bottom edge steps up by r = 12 between x + r and x + w - r.
    const QVector<QPointF> outline = pagePoints(strokes[0], kPh);
    EXPECT_TRUE(outline.contains(QPointF(85, 32)) && outline.contains(QPointF(22, 32)) &&
                outline.contains(QPointF(22, 20)))
        << describe(ctx->records, kPh);
    QVector<DrawRecord> fills;
    for (const DrawRecord& r : ctx->records)
        if (r.kind == DrawRecord::Fill) fills << r;
    ASSERT_EQ(fills.size(), 2); // the bar, and the star of the step's goal
    const QRectF bar = pageBox(fills[0], kPh);
    EXPECT_NEAR(bar.left(), 22, 1e-9);
    EXPECT_NEAR(bar.top(), 19, 1e-9);
    EXPECT_NEAR(bar.width(), 63 * 0.4, 1e-9);
    EXPECT_NEAR(bar.height(), 13, 1e-9);
    EXPECT_EQ(fills[0].colour, rgb255(0, 0, 255, 0.35));
    // The goal's name: 6 points bold (3.6 a character), centred in the slot.
    ASSERT_EQ(text.drawn.size(), 2);
    EXPECT_EQ(text.drawn[1].text, "Plan trip");
    EXPECT_EQ(text.drawn[1].style.size, 6.0);
    EXPECT_TRUE(text.drawn[1].style.bold);
    EXPECT_NEAR(text.drawn[1].x, 10 + 43.5 - 9 * 3.6 / 2, 1e-9);
    EXPECT_NEAR(text.drawn[1].y, 20 + 6 - 3 + 1, 1e-9);

    // At 100 % the bar fills the slot.
    freshPage();
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, blue, stepCell(s, g, QStringLiteral("book flights"), 100));
    for (const DrawRecord& r : ctx->records)
        if (r.kind == DrawRecord::Fill) {
            EXPECT_NEAR(pageBox(r, kPh).width(), 63, 1e-9);
            break;
        }
}

TEST_F(CoverCells, ALongGoalNameShowsItsFirstLineWithoutItsSpaceAndAnEllipsis) {
    const int g = goal(homeId(), {.name = "Prepare the annual garden party"});
    const int s = step(g, {.name = "invite"});
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, blue, stepCell(s, g, QStringLiteral("invite"), 0));
    ASSERT_EQ(text.drawn.size(), 3);
    // The first line "Prepare the " (12 characters) is centred with the ellipsis' width; its space is
    // dropped.
    const double x = 10 + 43.5 - 12 * 3.6 / 2 - 3 * 3.6 / 2;
    EXPECT_EQ(text.drawn[1].text, "Prepare the");
    EXPECT_NEAR(text.drawn[1].x, x, 1e-9);
    EXPECT_EQ(text.drawn[2].text, "...");
    EXPECT_NEAR(text.drawn[2].x, x + 11 * 3.6, 1e-9);
    EXPECT_EQ(text.drawn[2].style.size, 6.0);
    // The ellipsis' face is found by the print font's family and style.
    ASSERT_TRUE(text.drawn[2].style.font);
    EXPECT_EQ(text.drawn[2].style.font, fontfaces::matchFace("DejaVu Sans", "Bold"));
    EXPECT_TRUE(text.drawn[2].style.font->styles.contains("Bold"));

    // A step whose goal is gone shows no name.
    freshPage();
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, blue, stepCell(s, 999999, QStringLiteral("invite"), 0));
    EXPECT_EQ(text.drawn.size(), 1);
}

TEST_F(CoverCells, TheCellTextShrinksLineByLineDownToTheFloor) {
    const int g = goal(homeId(), {.name = "x"});
    // 300 characters without a space: lines of 12, 14, 17, 20, 25, 34, 51, 102 and the last 25 characters.
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 95, blue, goalCell(g, QString(300, QLatin1Char('x'))));
    QVector<double> sizes, baselines;
    for (const FixedText::Drawn& d : text.drawn) {
        sizes << d.style.size;
        baselines << d.y;
        EXPECT_DOUBLE_EQ(d.x, 15);
    }
    // Mended: sizes stop at 1 point (the ninth line would be 0).
    EXPECT_EQ(sizes, (QVector<double>{12, 10.5, 9, 7.5, 6, 4.5, 3, 1.5, 1}));
    EXPECT_EQ(baselines, (QVector<double>{99.5, 86.5, 75.5, 66.5, 58.5, 52.5, 48.5, 45.5, 44.5}));
    // The text ends on its last line: no ellipsis.
    EXPECT_EQ(text.drawn.last().text.size(), 25);

    // A cell too low for the second line: the first is drawn without its last three characters, then "...".
    freshPage();
    booklet.DrawRoundRect(*ctx, 10, 20, 87, 40, blue, goalCell(g, QString(30, QLatin1Char('x'))));
    ASSERT_EQ(text.drawn.size(), 2);
    EXPECT_EQ(text.drawn[0].text, QString(9, QLatin1Char('x')));
    EXPECT_EQ(text.drawn[1].text, "...");
    EXPECT_DOUBLE_EQ(text.drawn[1].x, 15 + 9 * 6);
    EXPECT_DOUBLE_EQ(text.drawn[1].y, 20 + 40 - 13 - 2.5);
    EXPECT_EQ(text.drawn[1].style.size, 12.0);

    // Mended: a condensed line of two characters is cut to none, never to a negative length.
    freshPage();
    booklet.DrawRoundRect(*ctx, 0, 0, 22, 30, blue, goalCell(g, QStringLiteral("xxxxxx")));
    ASSERT_EQ(text.drawn.size(), 2);
    EXPECT_EQ(text.drawn[0].text, QString());
    EXPECT_EQ(text.drawn[1].text, "...");
    EXPECT_DOUBLE_EQ(text.drawn[1].x, 5);
}

class DateBox : public BookletFixture, public ::testing::Test {};

TEST_F(DateBox, TheCallersBoxOnA290By380PageShowsTheDayAboveTheMonth) {
    // Int(290 × 0.85), Int(380 × 0.88), Int(290 × 0.15), Int(380 × 0.12): 43 by 45, corners 6, band 13 high.
    booklet.DrawDate(*ctx, 246, 334, 43, 45, QDate(2026, 3, 14));
    ASSERT_GE(ctx->records.size(), 4);
    const DrawRecord& frame = ctx->records[0];
    EXPECT_EQ(frame.kind, DrawRecord::Stroke);
    EXPECT_EQ(frame.colour, rgb255(32, 143, 109));
    EXPECT_DOUBLE_EQ(frame.pen.widthF(), 1); // the page's own line width
    const QRectF box = pageBox(frame, kPh);
    EXPECT_EQ(box, QRectF(246, 334, 43, 45));
    EXPECT_EQ(pagePoints(frame, kPh).first(), QPointF(246, 340));

    const DrawRecord& band = ctx->records[1];
    EXPECT_EQ(band.kind, DrawRecord::Fill);
    EXPECT_EQ(band.colour, rgb255(32, 143, 109));
    EXPECT_EQ(pageBox(band, kPh), QRectF(246, 334, 43, 13));

    // "14" in 31.5 points: advances 15, 30; ink 28 wide; centred less its left bearing.
    ASSERT_EQ(text.drawn.size(), 2);
    EXPECT_EQ(text.drawn[0].text, "14");
    EXPECT_EQ(text.drawn[0].style.size, 45 * 0.7);
    EXPECT_FALSE(text.drawn[0].style.bold);
    EXPECT_FALSE(text.drawn[0].style.colour); // the fill colour: the date's
    EXPECT_EQ(text.drawn[0].x, 251);
    EXPECT_EQ(text.drawn[0].y, 353);
    EXPECT_EQ(ctx->records[2].colour, rgb255(32, 143, 109));
    // The month in white on the band.
    EXPECT_EQ(text.drawn[1].text, "MAR");
    EXPECT_EQ(text.drawn[1].x, 258);
    EXPECT_EQ(text.drawn[1].y, 336);
    EXPECT_EQ(ctx->records[3].colour, QColor::fromRgbF(1, 1, 1));
    // Both in the face found by "Arial Bold".
    EXPECT_EQ(text.drawn[0].style.font, fontfaces::faceByName("Arial Bold"));

    // A single figure is centred by the same rule.
    freshPage();
    booklet.DrawDate(*ctx, 246, 334, 43, 45, QDate(2026, 3, 5));
    ASSERT_EQ(text.drawn.size(), 2);
    EXPECT_EQ(text.drawn[0].text, "5");
    EXPECT_EQ(text.drawn[0].x, 259);
}

// Mended: the date box always has its month, whatever the locale's month names look like.
TEST(DateBoxMonth, EveryLocaleGivesTheMonthsNameUpperCased) {
    const QLocale before;
    const QDate date(2026, 3, 14);
    const struct {
        const char* locale;
        const char* month;
        const char* header;
    } cases[] = {
        {"en_US", "MAR", "Mar 14, 2026"},
        {"de_DE", "MÄRZ", "März 14, 2026"},
        {"fr_FR", "MARS", "mars 14, 2026"},
        {"ja_JP", "3月", "3月 14, 2026"}, // begins with a figure, yet names the month
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(booklet::monthText(date), QString::fromUtf8(c.month)) << c.locale;
        EXPECT_EQ(booklet::abbreviatedDate(date), QString::fromUtf8(c.header)) << c.locale;
    }
    QLocale::setDefault(before);
}

} // namespace
