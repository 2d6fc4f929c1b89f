// The notes elements against the recording context with fixed metrics: "Notes" in 11 points bold has a line
// height of 12, in 9 points bold 9 (the indent).
#include "BookletFixture.h"

namespace {

class Notes : public BookletFixture, public ::testing::Test {
protected:
    void SetUp() override {
        freshPage();
        state.drawnotes = true;
        state.section = 3;
    }
};

TEST_F(Notes, TheHeadingThenRuledLinesDownThePageUntilItEnds) {
    EXPECT_EQ(booklet.DrawNotesATS(*ctx, kPw, kPh), Booklet::Notes::Drawn);
    // The gap leaves 348; the line's box bottom at 334.2; its rule 0.15 of the line height below it.
    ASSERT_EQ(text.drawn.size(), 1);
    EXPECT_EQ(text.drawn[0].text, "Notes");
    EXPECT_EQ(text.drawn[0].style.size, 11.0);
    EXPECT_TRUE(text.drawn[0].style.bold);
    EXPECT_EQ(text.drawn[0].style.colour, QColor(32, 143, 109));
    EXPECT_DOUBLE_EQ(text.drawn[0].x, 9);
    EXPECT_NEAR(text.drawn[0].y, 334.2 + 3.3, 1e-9);
    ASSERT_EQ(strokes().size(), 1);
    EXPECT_TRUE(isLine(strokes()[0], kPh, 9, 332.4, kPw, 332.4)) << describe(ctx->records, kPh);
    EXPECT_DOUBLE_EQ(strokes()[0].pen.widthF(), 1.5);
    EXPECT_EQ(strokes()[0].colour, rgb255(32, 143, 109));
    EXPECT_EQ(state.sectionavheight, 333);
    EXPECT_FALSE(state.drawnotes);

    // Writing lines 27 apart, grey and thin, with no text.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(booklet.DrawNotesATS(*ctx, kPw, kPh), Booklet::Notes::Drawn) << k;
    const QVector<DrawRecord> s = strokes();
    ASSERT_EQ(s.size(), 13);
    for (int k = 1; k <= 12; ++k) {
        const double y = 305.4 - 27 * (k - 1);
        EXPECT_TRUE(isLine(s[k], kPh, 9, y, kPw, y)) << k << describe(ctx->records, kPh);
        EXPECT_EQ(s[k].colour, grey06());
        EXPECT_DOUBLE_EQ(s[k].pen.widthF(), 0.5);
    }
    EXPECT_EQ(state.sectionavheight, 9);
    EXPECT_EQ(text.drawn.size(), 1);

    // The next one's gap leaves -3: the page ends, nothing drawn.
    const qsizetype records = ctx->records.size();
    EXPECT_EQ(booklet.DrawNotesATS(*ctx, kPw, kPh), Booklet::Notes::PageEnded);
    EXPECT_EQ(ctx->records.size(), records);
    EXPECT_TRUE(state.newsection);
    EXPECT_EQ(state.section, 4);
    EXPECT_EQ(state.sectionavheight, kPh - 20);
}

TEST_F(Notes, TheHeadingNeedsTwoMoreOfItsLinesFree) {
    // After the gap, more than 15 + 12 + 12 must be free.
    const struct {
        qint32 start;
        Booklet::Notes result;
    } cases[] = {{52, Booklet::Notes::Drawn}, {51, Booklet::Notes::PageEnded}};
    for (const auto& c : cases) {
        freshPage();
        state.drawnotes = true;
        state.sectionavheight = c.start;
        EXPECT_EQ(booklet.DrawNotesATS(*ctx, kPw, kPh), c.result) << c.start;
        EXPECT_EQ(state.drawnotes, c.result != Booklet::Notes::Drawn)
            << c.start; // still due on the next page
        if (c.result == Booklet::Notes::PageEnded) {
            EXPECT_TRUE(ctx->records.isEmpty());
        }
    }
}

TEST_F(Notes, APageTooNarrowForTheWordMakesNoProgress) {
    // 5 points: not one bold 9-point character; 15 points: the indent fits but not one heading character at
    // the 6 points left.
    for (const qint32 pw : {5, 15}) {
        freshPage();
        state.drawnotes = true;
        EXPECT_EQ(booklet.DrawNotesATS(*ctx, pw, kPh), Booklet::Notes::NoProgress) << pw;
        EXPECT_TRUE(ctx->records.isEmpty());
        EXPECT_FALSE(state.newsection);
        EXPECT_EQ(state.section, 3);
    }
}

} // namespace
