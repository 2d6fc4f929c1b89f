// The goal and step lists as drawn: category colours, the selected row, completed rows in grey, search
// misses, the rows below the last, and which tick and priority pictures a goal gets.
#include "ListsFixture.h"

#include "resources/Resources.h"

#include <QPainter>

using namespace DatabaseMethods;

namespace {

// The darkest and the lightest pixel of a rectangle, by their lightest channel and darkest channel.
int darkest(const QImage& img, const QRect& r) {
    // Starting at 255 and keeping the smallest per-pixel maximum means a pixel counts as dark only
    // when all three of its channels are low. A grey pixel of 100,100,100 scores 100, while a pure
    // category colour keeps a high channel and never wins. An empty rectangle returns 255.
    int best = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            best = std::min(best, std::max({c.red(), c.green(), c.blue()}));
        }
    return best;
}
// The alpha byte is masked off, so only the three colour channels must all be full. The scan stops
// at the first such pixel.
bool hasWhite(const QImage& img, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) return true;
    return false;
}

} // namespace

// On top of the fixture's Home category, adds a Work category, two Home goals and one Work goal,
// and three steps under the report goal. The goals list then reads: row 0 the completed priority
// goal, row 1 the report, row 2 the Work goal with priority.
class ListDrawingTest : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"));
        goal(homeId(),
             {.name = "Old done", .order = 0, .priority = true, .completed = "2026-02-01 10:00:00"});
        report = goal(homeId(), {.name = "Write report", .order = 1});
        // The step orders give the rows checked later: the completed step at 0, then the two
        // pending ones.
        step(report, {.name = "check it", .order = 0, .completed = "2026-02-02 10:00:00"});
        step(report, {.name = "draft outline", .order = 1});
        step(report, {.name = "call printer", .order = 2});
        goal(work, {.name = "Call Bob", .order = 1, .priority = true});
        winMain::get().DBpopulateCatsList();
        winMain::get().DBpopulateGoalsBox();
    }
    // A cell's rectangle in the rendered viewport, its bottom grid line left out.
    QRect cellRect(ListBox* l, int row, int column) {
        // A column width of 21 gives a 20 x 20 rectangle from the cell's top-left.
        return QRect(cellAt(l, row, column), QSize(l->actualColumnWidth(column) - 1, 20));
    }
    // A point at the right end of a cell, clear of its text.
    QPoint clear(ListBox* l, int row, int column) {
        // For a 140-wide cell this is 136 pixels right of its left edge and 3 down.
        return cellAt(l, row, column) + QPoint(l->actualColumnWidth(column) - 4, 3);
    }
    // The background hook's drawing of one cell over magenta, with its answer.
    std::pair<QImage, bool> paintCell(int row, int column) {
        // 21 x 21 matches the 21-wide tick and priority columns. Any pixel the hook leaves alone
        // stays magenta.
        QImage img(21, 21, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter g(&img);
        // The returned flag is compared with each case's expectation. The image shows only what
        // the hook drew.
        const bool own = w->goalLists().GoalsBox_CellBackgroundPaint(g, row, column, img.size());
        return {img, own};
    }
    // The picture over magenta, on a white fill of the whole cell on the selected row.
    static QImage expected(bool selected, const QPixmap& pic) {
        QImage img(21, 21, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter g(&img);
        // Without the white fill, the picture's transparent parts let the magenta show, so a hook
        // that skipped the selected row's fill would fail the comparison.
        if (selected) g.fillRect(QRect(0, 0, 21, 21), Qt::white);
        g.drawPixmap(QRect(0, 0, 21, 21), pic);
        return img;
    }
    int work = 0, report = 0;
};

TEST_F(ListDrawingTest, GoalRowsShowCategoryColoursAndTheSelectedRow) {
    ListBox* l = w->GoalsBox;
    l->setListIndex(1); // Write report
    const QImage img = render(l);
    EXPECT_EQ(rgbAt(img, clear(l, 0, 4)), 0x48BE78u) << "category name of a Home goal";
    EXPECT_EQ(rgbAt(img, clear(l, 2, 4)), 0x7286ECu) << "category name of a Work goal";
    EXPECT_EQ(rgbAt(img, clear(l, 1, 3)), 0x48BE78u) << "the selected goal's name";
    EXPECT_NE(rgbAt(img, clear(l, 2, 3)), 0x7286ECu) << "a goal not selected";
    EXPECT_TRUE(hasWhite(img, cellRect(l, 1, 3))) << "white text on the selected row";
    // Only three goals exist, so rows 3 and 4 lie below the last and must be the empty-row grey in
    // every drawn column.
    for (int row : {3, 4})
        for (int column : {1, 2, 3, 4})
            EXPECT_EQ(rgbAt(img, cellAt(l, row, column) + QPoint(2, 2)), 0xB7B7B7u) << row << "," << column;

    // Completed goal: grey text; pending goal: black text.
    const int completedInk = darkest(img, cellRect(l, 0, 3));
    // The tolerance of 6 lets the measurement come from an antialiased glyph edge and still pass.
    EXPECT_NEAR(completedInk, 100, 6);
    EXPECT_LT(darkest(img, cellRect(l, 2, 3)), 30);
}

TEST_F(ListDrawingTest, EmptyGoalListIsGreyEverywhere) {
    ListBox* l = w->GoalsBox;
    // With no rows at all, even row 0 is drawn as an empty row.
    l->deleteAllRows();
    const QImage img = render(l);
    for (int row : {0, 3, 7})
        for (int column : {1, 2, 3, 4})
            EXPECT_EQ(rgbAt(img, cellAt(l, row, column) + QPoint(2, 2)), 0xB7B7B7u) << row << "," << column;
}

TEST_F(ListDrawingTest, TickAndPriorityPicturesFollowTheRow) {
    // If two pictures were equal, a case could pass while drawing the wrong one.
    ASSERT_NE(builtin::greentickicon3().toImage(), builtin::greytickicon3().toImage());
    ASSERT_NE(builtin::truepriorityicon2().toImage(), builtin::falsepriorityicon3().toImage());
    struct Case {
        const char* name;
        int row, column;
        QPixmap pic;
    };
    const Case cases[] = {
        {"completed goal", 0, 1, builtin::greentickicon3()},
        {"completed goal with priority", 0, 2, builtin::nopriorityicon3()},
        {"pending goal with steps", 1, 1, builtin::greystepsicon3()},
        {"pending goal without priority", 1, 2, builtin::falsepriorityicon3()},
        {"pending goal without steps", 2, 1, builtin::greytickicon3()},
        {"pending goal with priority", 2, 2, builtin::truepriorityicon2()},
    };
    // -1 runs every case with nothing selected. Each other value selects one row, so the white
    // fill is expected only on that row.
    for (int selected : {-1, 0, 1, 2}) {
        w->GoalsBox->setListIndex(selected);
        SCOPED_TRACE(selected);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto [img, own] = paintCell(c.row, c.column);
            EXPECT_TRUE(own);
            // QImage equality compares format, size and every pixel.
            EXPECT_TRUE(img == expected(c.row == selected, c.pic));
        }
    }
}

TEST_F(ListDrawingTest, NewGoalRowLeavesTheListItsOwnBackground) {
    // Only the id is given, so every other cell of the row is empty.
    w->GoalsBox->addRow(QStringLiteral("3"));
    const int row = w->GoalsBox->lastIndex();
    for (int column = 0; column <= 4; ++column) {
        const auto [img, own] = paintCell(row, column);
        // The hook claims columns 0 and 3 without drawing, and in all five columns the centre
        // pixel stays magenta.
        EXPECT_EQ(own, column == 0 || column == 3) << column;
        EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFF, QColor(Qt::magenta).rgb() & 0xFFFFFF) << column;
    }
}

TEST_F(ListDrawingTest, StepRowsGreyedBySearchWhiteWhenCompletedAndColouredWhenSelected) {
    // The search word is set before the steps are filled. Of the three names, only the second
    // contains it.
    w->goalLists().state.searchword = QStringLiteral("outline");
    w->GoalsBox->setListIndex(1);
    winMain::get().DBpopulateStepsBox(1);
    ListBox* s = w->StepsBox;
    ASSERT_EQ(columnOf(s, StepsBoxRow::Name), (QStringList{"check it", "draft outline", "call printer"}));
    s->setListIndex(1);
    QImage img = render(s);
    // Although the completed step's name misses the search, its background stays white: being
    // completed outranks being a search miss.
    EXPECT_EQ(rgbAt(img, clear(s, 0, 2)), 0xFFFFFFu) << "completed step";
    EXPECT_NEAR(darkest(img, cellRect(s, 0, 2)), 100, 6) << "completed step's name in grey";
    EXPECT_EQ(rgbAt(img, clear(s, 1, 2)), 0x48BE78u) << "selected step in its goal's colour";
    EXPECT_TRUE(hasWhite(img, cellRect(s, 1, 2)));
    EXPECT_EQ(rgbAt(img, clear(s, 2, 2)), 0xB7B7B7u) << "a search miss";
    EXPECT_LT(darkest(img, cellRect(s, 2, 2)), 30) << "its name stays black";
    EXPECT_EQ(rgbAt(img, cellAt(s, 4, 2) + QPoint(2, 2)), 0xB7B7B7u) << "below the last";
    EXPECT_EQ(rgbAt(img, cellAt(s, 4, 1) + QPoint(2, 2)), 0xB7B7B7u) << "below the last, tick column";

    // Selecting the miss keeps its grey background but turns its text white.
    s->setListIndex(2);
    img = render(s);
    EXPECT_EQ(rgbAt(img, clear(s, 2, 2)), 0xB7B7B7u) << "a selected search miss stays grey";
    EXPECT_TRUE(hasWhite(img, cellRect(s, 2, 2))) << "with white text";
}
