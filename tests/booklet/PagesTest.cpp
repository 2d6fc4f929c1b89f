// The first pass: the booklet's pages recorded one by one with fixed metrics, on a booklet page of 200 by
// 300: the cover with or without the board and the logo, headers, page breaks, notes up to a multiple of
// four, and the print that cannot go on.
#include "BookletFixture.h"
#include "print/BookletMessages.h"
#include "print/BookletPrinter.h"
#include "support/StoreFixture.h"

#include <QFile>

namespace {

class RecordingSink : public PageSink {
public:
    explicit RecordingSink(double ph) : m_ph(ph) {}
    std::vector<std::unique_ptr<RecordingContext>> pages;
    int ended = 0;
    int failAt = 0; // the page number that cannot be begun (0: none)

    DrawContext* beginPage() override {
        if (failAt == static_cast<int>(pages.size()) + 1) return nullptr;
        pages.push_back(std::make_unique<RecordingContext>(m_ph));
        return pages.back().get();
    }
    void endPage() override { ++ended; }

private:
    double m_ph;
};

class Pages : public StoreFixture {
protected:
    static constexpr double kPw = 200, kPh = 300;

    void SetUp() override {
        StoreFixture::SetUp();
        page.pw = kPw;
        page.ph = kPh;
        in.today = QDate(2026, 3, 14);
        in.printgrid = true;
        in.logoFile.clear();
    }

    int draw(int cap = 0) {
        sink = std::make_unique<RecordingSink>(kPh);
        text.drawn.clear();
        return drawBookletPages(*sink, page, in, state, text, cap);
    }

    // The texts a page shows, in order.
    QStringList textsOf(int pageIndex) const {
        QStringList out;
        for (const DrawRecord& r : sink->pages.at(pageIndex)->records)
            if (r.kind == DrawRecord::Glyphs) out << r.text;
        return out;
    }
    // The header's page number of each page ("" for none).
    QStringList headers() const {
        QStringList out;
        for (std::size_t p = 0; p < sink->pages.size(); ++p) {
            QString header;
            for (const QString& t : textsOf(static_cast<int>(p)))
                if (t.startsWith(QLatin1String("Page "))) header = t;
            out << header;
        }
        return out;
    }
    // The baseline of the first text drawn with the fixed metrics that reads `t`.
    double drawnAt(const QString& t) const {
        for (const FixedText::Drawn& d : text.drawn)
            if (d.text == t) return d.y;
        ADD_FAILURE() << "not drawn: " << t.toStdString();
        return 0;
    }
    static PrintList goals(int count) {
        PrintList list{{QString(), "Home", "&h0000FF", printrow::Cat}};
        for (int i = 1; i <= count; ++i)
            list.append({QString(), QStringLiteral("Goal %1").arg(i), "&h0000FF", printrow::Goal});
        return list;
    }

    BookletPage page;
    BookletInputs in;
    PrintState state;
    FixedText text;
    std::unique_ptr<RecordingSink> sink;
};

// Mended: the page break that the board leaves pending is taken before the notes, so that they are numbered
// on from the cover and no fifth page is drawn.
TEST_F(Pages, AnEmptyListWithTheBoardPrintsFourPagesHeadedTwoToFour) {
    EXPECT_EQ(draw(), 4);
    ASSERT_EQ(sink->pages.size(), 4u);
    EXPECT_EQ(headers(), (QStringList{"", "Page 2", "Page 3", "Page 4"}));
    EXPECT_EQ(sink->ended, 3); // the last page is left open for the second pass
    EXPECT_TRUE(textsOf(1).contains("Notes"));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(Pages, WithoutTheBoardTheListAndThenTheNotesBeginOnTheCover) {
    in.printgrid = false;
    EXPECT_EQ(draw(), 4);
    EXPECT_EQ(headers(), (QStringList{"", "Page 2", "Page 3", "Page 4"}));
    // The heading below Int(ph - 50): its gap of 12 leaves 238, its line's box bottom 224.2.
    EXPECT_NEAR(drawnAt("Notes"), 224.2 + 3.3, 1e-9);
    EXPECT_TRUE(textsOf(0).contains("Notes"));

    in.list = goals(3);
    EXPECT_EQ(draw(), 4);
    // On the cover, after the space a heading leaves above itself.
    EXPECT_NEAR(drawnAt("Home"), 250 - 12 - 12 - 1.8 + 3.3, 1e-9);
    EXPECT_TRUE(textsOf(0).contains("Goal 3"));
    EXPECT_TRUE(textsOf(0).contains("Notes"));
}

TEST_F(Pages, APageCountIsRoundedUpToFourWithNotes) {
    // A goal row takes 11 and 5 above it: page 2 holds the heading and 16 goals, each further page 17.
    const struct {
        int goals;
        int pages;
    } cases[] = {{0, 4}, {16, 4}, {50, 4}, {51, 8}, {80, 8}};
    for (const auto& c : cases) {
        in.list = goals(c.goals);
        EXPECT_EQ(draw(), c.pages) << c.goals;
        ASSERT_EQ(static_cast<int>(sink->pages.size()), c.pages) << c.goals;
        QStringList expected{""};
        for (int p = 2; p <= c.pages; ++p)
            expected << QStringLiteral("Page %1").arg(p);
        EXPECT_EQ(headers(), expected) << c.goals;
    }
}

TEST_F(Pages, ARowThatDoesNotFitOpensTheNextPageUnderItsHeader) {
    in.list = goals(30);
    ASSERT_EQ(draw(), 4);
    // Page 2 holds the heading and goals 1 to 16; goal 17 is the first row of page 3.
    const QStringList page2 = textsOf(1), page3 = textsOf(2);
    EXPECT_TRUE(page2.contains("Goal 16"));
    EXPECT_FALSE(page2.contains("Goal 17"));
    ASSERT_GE(page3.size(), 3);
    EXPECT_EQ(page3[0], "Mar 14, 2026");
    EXPECT_EQ(page3[1], "Page 3");
    EXPECT_EQ(page3[2], "Goal 17");
    // Drawn first on its page: no space above it.
    EXPECT_NEAR(drawnAt("Goal 17"), 280 - 9 - 1.35 + 2.7, 1e-9);
}

TEST_F(Pages, TheHeaderShowsTheDateAndThePageNumberMeasuredBold) {
    in.list = goals(1);
    ASSERT_EQ(draw(), 4);
    const QVector<DrawRecord>& records = sink->pages.at(1)->records;
    ASSERT_GE(records.size(), 2);
    EXPECT_EQ(records[0].text, "Mar 14, 2026");
    EXPECT_EQ(records[0].at, QPointF(0, 10)); // baseline at ph - 10
    EXPECT_EQ(records[0].colour, rgb255(32, 143, 109));
    EXPECT_EQ(records[1].text, "Page 2");
    // "Page 2" in 10 points bold is 36 wide: it ends at the page's right edge.
    EXPECT_EQ(records[1].at, QPointF(kPw - 36, 10));
    EXPECT_EQ(records[1].family, fontfaces::faceByName("Georgia")->families.value(0));
    EXPECT_EQ(headers().at(0), ""); // the cover has none
}

TEST_F(Pages, TheCoverDrawsTheLogoTheTitleOrNothing) {
    QTemporaryDir files;
    const QString notPng = files.filePath("logo.png");
    QFile f(notPng);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QString logo = printLogoFile();
    ASSERT_TRUE(QFile::exists(logo)) << logo.toStdString();
    const QImage picture(logo);
    ASSERT_FALSE(picture.isNull());

    in.printgrid = false;
    const struct {
        QString file;
        bool image, title;
    } cases[] = {
        {logo, true, false},
        {files.filePath("missing.png"), false, true},
        {notPng, false, false},
        {QString(), false, false},
    };
    for (const auto& c : cases) {
        in.logoFile = c.file;
        ASSERT_EQ(draw(), 4);
        const QVector<DrawRecord>& cover = sink->pages.at(0)->records;
        bool image = false, title = false;
        for (const DrawRecord& r : cover) {
            if (r.kind == DrawRecord::Image) {
                image = true;
                // Three quarters of the page wide, in its own proportions, at the upper-left corner.
                const double lh = 0.75 * kPw * picture.height() / picture.width();
                EXPECT_EQ(r.rect, QRectF(0, 0, 150, lh));
                EXPECT_EQ(r.imageSize, picture.size());
            }
            if (r.kind == DrawRecord::Glyphs && r.text == "Quillmarch") {
                title = true;
                EXPECT_EQ(r.at, QPointF(0, 30));
                EXPECT_EQ(r.colour, QColor::fromRgbF(0, 0.2f, 0.5f));
            }
        }
        EXPECT_EQ(image, c.image) << c.file.toStdString();
        EXPECT_EQ(title, c.title) << c.file.toStdString();
        // The date box is always there, at the upper right.
        EXPECT_TRUE(textsOf(0).contains("14")) << c.file.toStdString();
    }
}

TEST_F(Pages, TheBoardFillsTheCoverCellByCell) {
    const int g = goal(homeId(), {.name = "Plan trip", .priority = true});
    const int s = step(g, {.name = "book flights"});
    in.gs[1] = {"Plan trip", g, 0, "0", "&h0000FF"};
    in.gs[9] = {"book flights", s, 50, QString::number(g), "&hFF0000"};
    ASSERT_EQ(draw(), 4);
    QVector<DrawRecord> outlines;
    for (const DrawRecord& r : sink->pages.at(0)->records)
        if (r.kind == DrawRecord::Stroke && r.pen.widthF() == 2) outlines << r;
    ASSERT_EQ(outlines.size(), 9);
    // w 60, gap 10, h Int((225 - 20) / 3) = 68: cell 1 at the top left, 9 at the bottom right.
    EXPECT_EQ(pageBox(outlines[0], kPh), QRectF(1, 157, 60, 68));
    EXPECT_EQ(pageBox(outlines[8], kPh).topLeft(), QPointF(141, 1));
    EXPECT_EQ(outlines[0].colour, rgb255(0, 0, 255));
    EXPECT_EQ(outlines[8].colour, rgb255(255, 0, 0));
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(outlines[k].colour, QColor::fromRgbF(0.4f, 0.4f, 0.4f)) << k;
    EXPECT_TRUE(textsOf(0).contains("Plan trip"));
    EXPECT_EQ(headers().value(1), "Page 2");
}

TEST_F(Pages, NoPageToDrawOnGivesAnAlertAndNoBooklet) {
    in.list = goals(30);
    for (int failAt : {1, 3}) {
        doubles.alerts->messages.clear();
        sink = std::make_unique<RecordingSink>(kPh);
        sink->failAt = failAt;
        EXPECT_EQ(drawBookletPages(*sink, page, in, state, text), 0) << failAt;
        EXPECT_EQ(doubles.alerts->messages, QStringList{bookletmsg::kNoPages}) << failAt;
        EXPECT_EQ(static_cast<int>(sink->pages.size()), failAt - 1);
    }
}

TEST_F(Pages, APageCapEndsARunawayPrintWithAnAlert) {
    in.list = goals(60);
    EXPECT_EQ(draw(3), 0);
    EXPECT_EQ(doubles.alerts->messages, QStringList{bookletmsg::kRunaway});
    EXPECT_EQ(sink->pages.size(), 3u);
}

// Mended: notes that cannot be set end the notes instead of looping; the booklet still has its four pages.
TEST_F(Pages, NotesThatCannotBeSetLeaveBlankPagesUpToTheCount) {
    page.pw = 5;
    in.list = goals(5);
    EXPECT_EQ(draw(), 4);
    EXPECT_EQ(headers().mid(1), (QStringList{"Page 2", "Page 3", "Page 4"}));
    for (const FixedText::Drawn& d : text.drawn)
        EXPECT_NE(d.text, "Notes");
}

} // namespace
