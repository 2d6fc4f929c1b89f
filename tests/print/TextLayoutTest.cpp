// Text layout and fonts: measures and line breaks on DejaVu, glyph metrics, drawing at a baseline, the font
// lookups by family, style and name, and the print font.
#include "platform/text/TextLayout.h"
#include "platform/print/DrawContext.h"
#include "platform/print/PrintState.h"
#include "store/FontListTable.h"
#include "support/Doubles.h"

#include <QRawFont>
#include <gtest/gtest.h>

using fontfaces::FontFace;

namespace {

FontFace dejaVu(const QString& style = QStringLiteral("Book")) {
    const std::optional<FontFace> face = fontfaces::matchFace(QStringLiteral("DejaVu Sans"), style);
    EXPECT_TRUE(face);
    return face.value_or(FontFace{});
}

TextLayout layout(const QString& text, double size, bool bold = false) {
    TextLayout l(text);
    TextStyle style;
    style.font = dejaVu();
    style.size = size;
    style.bold = bold;
    l.setRunStyle(style);
    return l;
}

// Every line end from 0, breaking until a break makes no progress.
QVector<int> lineEnds(const TextLayout& l, double width) {
    QVector<int> ends;
    for (int start = 0;;) {
        const int end = l.breakLine(start, width);
        if (end == start) return ends;
        ends << end;
        start = end;
    }
}

} // namespace

TEST(TextLayout, MeasuresOnDejaVuInPointsAt72Dpi) {
    // DejaVu Sans 2.37: ascent 1901 and descent 483 of 2048 units, in FreeType's 1/64 steps.
    const struct {
        const char* text;
        double size;
        bool bold;
        double after, ascent, descent;
    } cases[] = {
        {"Hello world", 12, false, 67.1875, 11.140625, 2.828125},
        {"Hello world", 12, true, 76.6875, 11.140625, 2.828125},
        {"Hello world", 9, false, 50.40625, 8.359375, 2.125},
        {"Hello world", 11, true, 70.3125, 10.203125, 2.59375},
        {"Notes ", 11, true, 39.828125, 10.203125, 2.59375}, // a trailing space counts in the advance
        {"", 12, false, 0, 11.140625, 2.828125},             // an empty range keeps the line's height
    };
    for (const auto& c : cases) {
        const TextLayout l = layout(QString::fromUtf8(c.text), c.size, c.bold);
        const TextMeasure m = l.measure(0, -1);
        EXPECT_DOUBLE_EQ(m.after, c.after) << c.text << " " << c.size;
        EXPECT_DOUBLE_EQ(m.ascent, c.ascent) << c.text << " " << c.size;
        EXPECT_DOUBLE_EQ(m.descent, c.descent) << c.text << " " << c.size;
        EXPECT_DOUBLE_EQ(m.before, 0.0);
    }
    // A range measures as its own line.
    const TextLayout l = layout(QStringLiteral("Hello world"), 12);
    EXPECT_DOUBLE_EQ(l.measure(6, 5).after, layout(QStringLiteral("world"), 12).measure(0, -1).after);
}

TEST(TextLayout, BreaksAtWordsAndInsideWordsTooWideForTheLine) {
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    const struct {
        double width;
        QVector<int> ends;
    } cases[] = {
        {1000, {43}},
        {100, {16, 31, 43}}, // "The quick brown " | "fox jumps over " | "the lazy dog"
        {60, {10, 20, 26, 35, 43}},
        {30, {4, 8, 10, 14, 20, 23, 26, 31, 35, 40, 43}}, // "quick" is cut after "quic"
        // At 10 points the "m" of "jumps" is wider than the line: no line can be formed there.
        {10, {1, 2, 4, 5, 6, 8, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21, 22}},
    };
    const TextLayout l = layout(text, 12);
    for (const auto& c : cases) {
        const QVector<int> ends = lineEnds(l, c.width);
        EXPECT_EQ(ends, c.ends) << c.width;
        // Each line's ink fits the width.
        int start = 0;
        for (int end : ends) {
            const QString line = text.mid(start, end - start);
            const int ink = static_cast<int>(line.size() - (line.endsWith(QLatin1Char(' ')) ? 1 : 0));
            EXPECT_LE(l.measure(start, ink).after, c.width) << c.width << " " << line.toStdString();
            start = end;
        }
    }
}

TEST(TextLayout, ABreakThatCannotMakeProgressReturnsItsStartAtOnce) {
    const TextLayout l = layout(QStringLiteral("Notes"), 11, true);
    const struct {
        const char* why;
        int start;
        double width;
    } cases[] = {
        {"at the end", 5, 100},
        {"past the end", 9, 100},
        {"before the start", -1, 100},
        {"width 0", 0, 0},
        {"negative width", 0, -20},
        {"no width at all", 0, std::nan("")},
        {"narrower than the first letter", 0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(l.breakLine(c.start, c.width), c.start) << c.why;
    EXPECT_EQ(layout(QString(), 12).breakLine(0, 100), 0);
    EXPECT_EQ(l.breakLine(0, 1000), 5);
}

TEST(TextLayout, RunStylesSetTheirRangesAndANewTextTakesTheLastStyle) {
    TextLayout l(QStringLiteral("Hello world"));
    TextStyle plain;
    plain.font = dejaVu();
    plain.size = 12;
    TextStyle bold = plain;
    bold.bold = true;
    l.setRunStyle(plain);
    l.setRunStyle(bold, 6, 5);
    EXPECT_DOUBLE_EQ(l.measure(0, 6).after, layout(QStringLiteral("Hello "), 12).measure(0, -1).after);
    EXPECT_DOUBLE_EQ(l.measure(6, 5).after, layout(QStringLiteral("world"), 12, true).measure(0, -1).after);

    // Step by step smaller lines, as the cover's cells set them: the second style from the break on.
    TextStyle small = plain;
    small.size = 6;
    l.setRunStyle(plain);
    l.setRunStyle(small, 6);
    EXPECT_NEAR(l.measure(6, 5).after, layout(QStringLiteral("world"), 12).measure(0, -1).after / 2, 0.05);

    l.setText(QStringLiteral("..."));
    EXPECT_DOUBLE_EQ(l.measure(0, 3).after, layout(QStringLiteral("..."), 6).measure(0, -1).after);
}

TEST(TextLayout, GlyphMetricsGiveAdvanceBearingsAndInkHeight) {
    TextLayout l(QStringLiteral("17"));
    TextStyle style;
    style.font = fontfaces::faceByName(QStringLiteral("DejaVu Sans Bold"));
    style.size = 100;
    l.setRunStyle(style);
    const QVector<GlyphMetrics> glyphs = l.glyphs(0, -1);
    ASSERT_EQ(glyphs.size(), 2);
    // DejaVu Sans Bold: figures 1425 units wide, 1493 units tall, "1" inked from 225 to 1290.
    for (const GlyphMetrics& g : glyphs) {
        EXPECT_DOUBLE_EQ(g.advance, 69.578125);
        EXPECT_EQ(g.height, 73);
    }
    EXPECT_DOUBLE_EQ(glyphs[0].leftBearing, 11.0);
    EXPECT_DOUBLE_EQ(glyphs[0].rightBearing, -6.578125);
    EXPECT_GT(glyphs[1].leftBearing, 0.0);
    EXPECT_LT(glyphs[1].rightBearing, 0.0);
    EXPECT_TRUE(layout(QString(), 12).glyphs(0, -1).isEmpty());
}

TEST(TextLayout, DrawsEachStyleRunAtTheBaselineInItsColour) {
    TextLayout l(QStringLiteral("Page 12"));
    TextStyle header;
    header.font = dejaVu();
    header.size = 10;
    header.colour = QColor(32, 143, 109);
    TextStyle number = header;
    number.colour.reset(); // the context's fill colour
    number.bold = true;
    l.setRunStyle(header);
    l.setRunStyle(number, 5);

    RecordingContext context(380);
    context.setFillColor(1, 0, 0);
    l.draw(context, 0, -1, 20, 370);
    ASSERT_EQ(context.records.size(), 2);
    EXPECT_EQ(context.records[0].text, "Page ");
    EXPECT_EQ(context.records[0].colour, QColor(32, 143, 109));
    EXPECT_EQ(context.records[0].style, "Book");
    EXPECT_EQ(context.records[1].text, "12");
    EXPECT_EQ(context.records[1].colour, QColor(255, 0, 0));
    EXPECT_EQ(context.records[1].style, "Bold");
    for (const DrawRecord& r : context.records) {
        EXPECT_EQ(r.at, QPointF(20, 10)); // the baseline origin, flipped
        EXPECT_EQ(r.family, "DejaVu Sans");
        EXPECT_DOUBLE_EQ(r.size, 10);
    }
}

TEST(FontFaces, NamesResolveToInstalledFacesAndFamiliesAreNeverParsed) {
    const auto family = [](const std::optional<FontFace>& f) {
        return f ? f->families.value(0) + QLatin1Char('/') + f->styles.value(0) : QStringLiteral("none");
    };
    EXPECT_EQ(family(fontfaces::faceByName(QStringLiteral("DejaVu Sans Bold"))), "DejaVu Sans/Bold");
    EXPECT_EQ(family(fontfaces::faceByName(QStringLiteral("DejaVuSans-Bold"))), "DejaVu Sans/Bold");
    EXPECT_EQ(family(fontfaces::faceByName(QStringLiteral("dejavu sans"))), "DejaVu Sans/Book");
    // A pattern in a family name is a name like any other, not a style.
    EXPECT_NE(family(fontfaces::matchFace(QStringLiteral("DejaVu Sans:style=Bold"))), "DejaVu Sans/Bold");
    EXPECT_NE(family(fontfaces::faceByName(QStringLiteral("DejaVu Sans:weight=200"))),
              "DejaVu Sans/ExtraLight");

    // Georgia and any missing family go through fontconfig's substitution and still find a face.
    const auto georgia = fontfaces::faceByName(QStringLiteral("Georgia"));
    ASSERT_TRUE(georgia);
    EXPECT_EQ(georgia, fontfaces::matchFace(QStringLiteral("Georgia")));
    EXPECT_TRUE(fontfaces::faceByName(QStringLiteral("No Such Family 7")));

    if (!fontfaces::matchFace(QStringLiteral("Liberation Sans"))->families.contains("Liberation Sans"))
        GTEST_SKIP() << "Liberation fonts are not installed";
    EXPECT_EQ(family(fontfaces::faceByName(QStringLiteral("Arial"))), "Liberation Sans/Regular");
    EXPECT_EQ(family(fontfaces::faceByName(QStringLiteral("Arial Bold"))), "Liberation Sans/Bold");
    // Qt's font database gives the very face for the same family and style.
    const QRawFont raw = QRawFont::fromFont(fontfaces::faceByName(QStringLiteral("Arial Bold"))->qfont(12));
    EXPECT_EQ(raw.familyName(), "Liberation Sans");
    EXPECT_EQ(raw.styleName(), "Bold");
}

TEST(PrintFonts, TheFamilyGivesStyleAndIdAndAFamilyNotListedKeepsThePrevious) {
    ServiceDoubles doubles;
    Database db;
    fontlist::createFontDatabase(
        db, {{40, {{fontlist::Family, "O'Brien"}, {fontlist::Style, "Old"}, {fontlist::Version, "1.0"}}},
             {41, {{fontlist::Family, "O'Brien"}, {fontlist::Style, "New"}, {fontlist::Version, "2.0"}}}});
    QStringList asked;
    const PrintFontLookup lookup = [&](const QString& family) -> std::optional<PrintFontRow> {
        asked << family;
        const auto row = fontlist::printFont(db, family);
        if (!row) return std::nullopt;
        return PrintFontRow{row->id, row->style};
    };

    PrintState state;
    SetPrintFonts(state, QStringLiteral("Georgia"), lookup); // first print, family not listed
    EXPECT_EQ(state.printfontname, "");
    EXPECT_EQ(state.printfontid, 0);
    ASSERT_TRUE(state.sf1);
    EXPECT_EQ(state.sf1, fontfaces::matchFace(QStringLiteral("Georgia")));

    SetPrintFonts(state, QStringLiteral("O'Brien"),
                  lookup); // a quote in the family is a value like any other
    EXPECT_EQ(state.printfontname, "New");
    EXPECT_EQ(state.printfontid, 41);

    SetPrintFonts(state, QStringLiteral("Missing"), lookup);
    EXPECT_EQ(state.printfontname, "New");
    EXPECT_EQ(state.printfontid, 41);
    EXPECT_EQ(asked, (QStringList{"Georgia", "O'Brien", "Missing"}));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}
