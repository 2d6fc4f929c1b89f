// The rows of the list pages against the recording context with fixed metrics. On a page 200 wide: a heading
// (11 points bold) has a line height of 12 and a row height of 15, a goal or step (9 points) 9 and 11; the
// heading's and goal's indent is 10 (F), a step's 19.
#include "BookletFixture.h"

namespace {

const QString kBlue = QStringLiteral("&h0000FF");

PrintRow cat(const QString& t) {
    return {QString(), t, kBlue, printrow::Cat};
}
PrintRow goal(const QString& t) {
    return {QString(), t, kBlue, printrow::Goal};
}
PrintRow step(const QString& t) {
    return {printrow::PendingStep, t, kBlue, printrow::Step};
}

class ListRows : public BookletFixture, public ::testing::Test {
protected:
    void SetUp() override { freshPage(); }
    // Draws the rows in turn on one page.
    void drawAll(const PrintList& list) {
        for (qint32 r = 0; r < list.size(); ++r)
            booklet.DrawATS(*ctx, kPw, kPh, list, r);
    }
};

TEST_F(ListRows, SpaceBeforeARowByKindUnlessItIsFirstOnThePage) {
    const PrintList list{cat("Home"), goal("Plan trip"), step("book flights"), goal("Write report")};
    const struct {
        qint32 row, start, after;
    } cases[] = {
        {0, 300, 300 - 12 - 15},      // a heading: its own line height, then its row
        {1, 300, 295 - 11},           // a goal: half its line height, the fraction dropped (300 - 4.5)
        {2, 300, 300 - 11},           // a step: none
        {0, kPh - 20, kPh - 20 - 15}, // first on the page: none
        {1, kPh - 20, kPh - 20 - 11},
    };
    for (const auto& c : cases) {
        state.sectionavheight = c.start;
        booklet.DrawATS(*ctx, kPw, kPh, list, c.row);
        EXPECT_EQ(state.sectionavheight, c.after) << "row " << c.row << " from " << c.start;
        EXPECT_FALSE(state.newsection);
        EXPECT_EQ(state.lasttextheight, c.row == 0 ? 15 : 11);
    }
}

TEST_F(ListRows, AHeadingIsSetInItsColourWithARuleBelow) {
    drawAll({cat("Home"), goal("Plan trip")});
    ASSERT_GE(text.drawn.size(), 1);
    const FixedText::Drawn& heading = text.drawn[0];
    EXPECT_EQ(heading.text, "Home");
    EXPECT_EQ(heading.style.size, 11.0);
    EXPECT_TRUE(heading.style.bold);
    EXPECT_EQ(heading.style.colour, QColor(0, 0, 255));
    // First on the page: its line's box from 360 - 1.8 down by 12; the baseline lifted by the descent.
    EXPECT_DOUBLE_EQ(heading.x, 10);
    EXPECT_DOUBLE_EQ(heading.y, 346.2 + 3.3);
    const QVector<DrawRecord> s = strokes();
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(isLine(s[0], kPh, 10, 344.4, kPw, 344.4)) << describe(ctx->records, kPh);
    EXPECT_DOUBLE_EQ(s[0].pen.widthF(), 1.5);
    EXPECT_EQ(s[0].colour, rgb255(0, 0, 255));
}

TEST_F(ListRows, AGoalGetsItsTickBoxAndARuleOnlyBeforeAnotherGoal) {
    const struct {
        PrintList list;
        bool rule;
    } cases[] = {
        {{goal("Plan trip"), goal("Write report")}, true},
        {{goal("Plan trip"), step("book flights")}, false},
        {{goal("Plan trip"), cat("Work")}, false},
        {{goal("Plan trip")}, false}, // the last row
    };
    for (const auto& c : cases) {
        freshPage();
        booklet.DrawATS(*ctx, kPw, kPh, c.list, 0);
        const QVector<DrawRecord> s = strokes();
        ASSERT_EQ(s.size(), c.rule ? 2 : 1) << describe(ctx->records, kPh);
        // The box: 0.7 of the line height each way, at x 1, its bottom 0.07 of the line height below the top
        // of the row's height above the last line: (360 - 9 - 1.35) - 9 + 11 - 0.63.
        const QRectF box = pageBox(s[0], kPh);
        EXPECT_NEAR(box.left(), 1, 1e-6);
        EXPECT_NEAR(box.top(), 351.02, 1e-6);
        EXPECT_NEAR(box.width(), 6.3, 1e-6);
        EXPECT_NEAR(box.height(), 6.3, 1e-6);
        EXPECT_EQ(s[0].colour, grey06());
        EXPECT_DOUBLE_EQ(s[0].pen.widthF(), 1.0);
        if (c.rule) {
            EXPECT_TRUE(isLine(s[1], kPh, 10, 349.65 - 3.15, kPw, 349.65 - 3.15))
                << describe(ctx->records, kPh);
            EXPECT_DOUBLE_EQ(s[1].pen.widthF(), 1.0);
            EXPECT_EQ(s[1].colour, rgb255(0, 0, 255));
        }
    }
}

TEST_F(ListRows, StepConnectorsReachTheGoalsBoxAndThenTheStepAbove) {
    drawAll({goal("Plan trip"), step("book flights"), step("pack bags")});
    // Step 1 (row top 349): box bottom 340.02, middle 343.17; step 2 (row top 338): 329.02 and 332.17.
    const double xc = 1 + 0.35 * 9;
    const QVector<DrawRecord> s = strokes();
    ASSERT_EQ(s.size(), 7) << describe(ctx->records, kPh);
    EXPECT_TRUE(isLine(s[2], kPh, 10, 343.17, xc - 0.25, 343.17)) << describe(ctx->records, kPh);
    // The first step's rises by the goal's row height from its box's bottom: to the goal's box bottom.
    EXPECT_TRUE(isLine(s[3], kPh, xc, 343.17, xc, 340.02 + 11));
    EXPECT_TRUE(isLine(s[5], kPh, 10, 332.17, xc - 0.25, 332.17));
    // A further step's rises from its box's middle by the step above's row height: to that box's middle.
    EXPECT_TRUE(isLine(s[6], kPh, xc, 332.17, xc, 343.17));
    for (int i : {2, 3, 5, 6}) {
        EXPECT_EQ(s[i].colour, grey06());
        EXPECT_DOUBLE_EQ(s[i].pen.widthF(), 0.5);
    }
    ASSERT_EQ(text.drawn.size(), 3);
    EXPECT_DOUBLE_EQ(text.drawn[1].x, 19); // a step's indent
    EXPECT_FALSE(text.drawn[1].style.bold);
}

TEST_F(ListRows, ARowThatDoesNotFitWithTheRowsItKeepsIsDeferred) {
    const PrintList headed{cat("Home"), goal("Plan trip"), step("book flights")};
    const PrintList goalAndStep{goal("Plan trip"), step("book flights")};
    const PrintList lastGoal{goal("Plan trip")};
    const struct {
        const char* what;
        const PrintList* list;
        qint32 start;
        bool drawn;
    } cases[] = {
        // A heading needs more than its own 15 with its goal's line and its step's, each with 0.3 of the
        // heading's line height (24), below the 12 it leaves above itself.
        {"heading at 52", &headed, 52, true},
        {"heading at 51", &headed, 51, false},
        // A goal needs more than its own 11 and its step's 11 below the 4.5 it leaves above itself.
        {"goal at 28", &goalAndStep, 28, true},
        {"goal at 27", &goalAndStep, 27, false},
        {"last goal at 17", &lastGoal, 17, true},
        {"last goal at 16", &lastGoal, 16, false},
    };
    for (const auto& c : cases) {
        freshPage();
        state.sectionavheight = c.start;
        booklet.DrawATS(*ctx, kPw, kPh, *c.list, 0);
        EXPECT_EQ(!ctx->records.isEmpty(), c.drawn) << c.what;
        EXPECT_EQ(state.newsection, !c.drawn) << c.what;
        EXPECT_EQ(state.sectionrow, c.drawn ? 0 : -1) << c.what;
        if (!c.drawn) {
            EXPECT_EQ(state.sectionavheight, kPh - 20) << c.what;
        }
    }
}

TEST_F(ListRows, StepsSplitByAPageBreakKeepTheirConnector) {
    const PrintList list{goal("Plan trip"), step("book flights"), step("pack bags")};
    const double xc = 1 + 0.35 * 9;
    // Two pending steps: the old page gets a grey line from the step above down to the bottom of the used
    // space; on the new page the step's connector rises half its first line above its box's middle.
    state.sectionavheight = 10;
    state.lasttextheight = 11;
    booklet.DrawATS(*ctx, kPw, kPh, list, 2);
    ASSERT_EQ(ctx->records.size(), 1) << describe(ctx->records, kPh);
    EXPECT_TRUE(isLine(ctx->records[0], kPh, xc, 10 + 11 - 0.63 + 3.15, xc, 10))
        << describe(ctx->records, kPh);
    EXPECT_EQ(state.lasttextheight, 4);
    freshPage();
    booklet.DrawATS(*ctx, kPw, kPh, list, 2);
    QVector<DrawRecord> s = strokes();
    ASSERT_EQ(s.size(), 3);
    EXPECT_TRUE(isLine(s[2], kPh, xc, 354.17, xc, 354.17 + 4)) << describe(ctx->records, kPh);

    // A step right after its goal: nothing on the old page; on the new one its connector rises from its box's
    // bottom by the goal's row height.
    freshPage();
    state.sectionavheight = 10;
    state.lasttextheight = 11;
    booklet.DrawATS(*ctx, kPw, kPh, list, 1);
    EXPECT_TRUE(ctx->records.isEmpty());
    EXPECT_EQ(state.lasttextheight, 11);
    freshPage();
    booklet.DrawATS(*ctx, kPw, kPh, list, 1);
    s = strokes();
    ASSERT_EQ(s.size(), 3);
    EXPECT_TRUE(isLine(s[2], kPh, xc, 354.17, xc, 351.02 + 11)) << describe(ctx->records, kPh);
}

TEST_F(ListRows, ALongTextWrapsUnderItsIndentWithTheBoxAtItsFirstLine) {
    // 35 bold characters fit in 190; the words break after their spaces.
    const QString long_ = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll");
    booklet.DrawATS(*ctx, kPw, kPh, {goal(long_)}, 0);
    ASSERT_EQ(text.drawn.size(), 2);
    EXPECT_EQ(text.drawn[0].text, "aaaa bbbb cccc dddd eeee ffff gggg ");
    EXPECT_EQ(text.drawn[1].text, "hhhh iiii jjjj kkkk llll");
    for (const FixedText::Drawn& d : text.drawn)
        EXPECT_DOUBLE_EQ(d.x, 10);
    EXPECT_DOUBLE_EQ(text.drawn[0].y - text.drawn[1].y, 9);
    EXPECT_EQ(state.sectionavheight, kPh - 20 - 20); // Int(9 + 9 + 2.7)
    const QRectF box = pageBox(strokes()[0], kPh);
    EXPECT_NEAR(box.top(), 351.02 - 9 + 9, 1e-6); // the two lines' height less the row's: at the first line
}

TEST_F(ListRows, AnEmptyTextDrawsNothingAndChangesNothing) {
    state.sectionavheight = 200;
    state.lasttextheight = 7;
    booklet.DrawATS(*ctx, kPw, kPh, {goal(QString())}, 0);
    EXPECT_TRUE(ctx->records.isEmpty());
    EXPECT_EQ(state.sectionavheight, 200);
    EXPECT_EQ(state.lasttextheight, 7);
    EXPECT_FALSE(state.newsection);
}

// Mended: a row taller than an empty page would be deferred again on every new page.
TEST_F(ListRows, ARowTallerThanAnEmptyPageIsDrawnWithItsLinesPastTheBottomDropped) {
    constexpr qint32 ph = 60; // 40 free
    freshPage(ph);
    const PrintList list{goal(QString(350, QLatin1Char('x'))), goal("next")}; // ten lines of 35
    booklet.DrawATS(*ctx, kPw, ph, list, 0);
    EXPECT_FALSE(state.newsection);
    // Lines whose boxes start at 29.65, 20.65, 11.65 and 2.65 are on the page; the six below are dropped.
    ASSERT_EQ(text.drawn.size(), 4);
    EXPECT_NEAR(text.drawn.last().y, 2.65 + 2.7, 1e-9);
    EXPECT_LT(state.sectionavheight, 0);
    // The next row goes to the next page, where it fits.
    booklet.DrawATS(*ctx, kPw, ph, list, 1);
    EXPECT_TRUE(state.newsection);
    freshPage(ph);
    booklet.DrawATS(*ctx, kPw, ph, list, 1);
    EXPECT_FALSE(state.newsection);
    ASSERT_EQ(text.drawn.size(), 1);
    EXPECT_EQ(text.drawn[0].text, "next");
}

// A heading first on its page that only the look-ahead cannot fit is drawn, so that it is not deferred for
// ever.
TEST_F(ListRows, AHeadingFirstOnItsPageIsDrawnEvenWhenItsGoalDoesNotFitWithIt) {
    constexpr qint32 ph = 50; // 30 free: the heading's 15 fits, with its goal and step (39) it does not
    freshPage(ph);
    booklet.DrawATS(*ctx, kPw, ph, {cat("Home"), goal("Plan trip"), step("book flights")}, 0);
    EXPECT_FALSE(state.newsection);
    ASSERT_EQ(text.drawn.size(), 1);
    EXPECT_EQ(text.drawn[0].text, "Home");
}

} // namespace
