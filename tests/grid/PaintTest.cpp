// Board cells as they are painted: tile, star, progress bar, empty slot, and the cutting of the text.
#include "BoardFixture.h"

#include "ui/grid/CellPainting.h"

#include <QImage>

using namespace DatabaseMethods;

namespace {

const QRgb kBoard = qRgb(0xCB, 0xCB, 0xCB);
const QRgb kTile = qRgb(0x48, 0xBE, 0x78);

class CellPaint : public BoardFixture {
protected:
    // Cell 1 at W x H showing `record`, rendered through its real paint over the board's grey.
    QImage render(const GridStep& record, int W = 164, int H = 134) {
        winMain& w = win();
        w.boardView().state.gs[1] = record;
        w.layout().setRect(w.StepCanvas[1], QRect(258, 10, W, H));
        QImage img(W, H, QImage::Format_RGB32);
        img.fill(kBoard);
        w.StepCanvas[1]->render(&img, QPoint(), QRegion(),
                                QWidget::RenderFlags()); // over the grey, as on the board
        return img;
    }
    GridStep goalCell(int id, const QString& text = QString()) {
        return GridStep{text,
                        id,
                        0,
                        QStringLiteral("0"),
                        QStringLiteral("&h48BE78"),
                        QString::number(homeId()),
                        QStringLiteral("1")};
    }
    static int countInRow(const QImage& img, int y, QRgb colour) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == colour;
        return n;
    }
    static bool hasWhite(const QImage& img, int top, int bottom) {
        for (int y = std::max(0, top); y < std::min(img.height(), bottom); ++y)
            if (countInRow(img, y, qRgb(255, 255, 255)) > 0) return true;
        return false;
    }
};

TEST_F(CellPaint, TileInTheCategoryColourWithTheStarOfAPriorityGoal) {
    const int plain = goal(homeId(), {.name = "plain", .order = 1});
    const int urgent = goal(homeId(), {.name = "urgent", .order = 2, .priority = true});

    const QImage tile = render(goalCell(plain));
    EXPECT_EQ(tile.pixel(82, 67), kTile);
    EXPECT_EQ(tile.pixel(3, 3), kBoard);   // the margin shows the board
    EXPECT_EQ(tile.pixel(137, 67), kTile); // no star
    EXPECT_EQ(tile.pixel(10, 10), kBoard); // a rounded corner

    const QImage star = render(goalCell(urgent));
    EXPECT_EQ(star.pixel(137, 67), qRgb(137, 196, 161)); // the tile colour halfway to the board's grey
    EXPECT_EQ(star.pixel(82, 67), kTile);
    EXPECT_EQ(star.pixel(159, 67), kBoard); // the star is trimmed back to the frame on the right...
    EXPECT_EQ(star.pixel(140, 4), kBoard);  // ...and the top
    EXPECT_EQ(
        cellpaint::starPoints(164, 134),
        QPolygon({QPoint(122, -13), QPoint(155, 28), QPoint(206, 20), QPoint(175, 66), QPoint(197, 113),
                  QPoint(147, 98), QPoint(108, 132), QPoint(108, 78), QPoint(64, 56), QPoint(112, 38)}));
}

TEST_F(CellPaint, ProgressBarOfANextActionNeverRunsBackwards) {
    // A goal without a name draws no name line over the bar.
    const int parent = goal(homeId(), {.name = "", .order = 1});
    const int next = step(parent, {.name = "", .order = 1});
    const struct {
        double percentage;
        int filled;
    } cases[] = {{0, 0}, {50, 50}, {100, 100}, {-50, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        GridStep cell = goalCell(next);
        cell.parentid = QString::number(parent);
        cell.percentage = c.percentage;
        const QImage img = render(cell);
        const int y = 134 - 20;
        EXPECT_EQ(countInRow(img, y, qRgb(0xAD, 0xAD, 0xAD)), c.filled);
        EXPECT_EQ(img.pixel(32 + c.filled, y), c.filled == 100 ? kTile : kBoard); // the track's rest
        EXPECT_EQ(img.pixel(31, y), kTile);
    }
}

TEST_F(CellPaint, AnEmptyOrDraggedCellIsAGreySlot) {
    const int id = goal(homeId(), {.name = "something", .order = 1});
    GridStep empty = goalCell(0, QStringLiteral("left over text"));
    const QImage slot = render(empty);
    EXPECT_EQ(slot.pixel(82, 67), qRgb(0x86, 0x86, 0x86));
    EXPECT_EQ(slot.pixel(3, 3), kBoard);
    EXPECT_FALSE(hasWhite(slot, 0, 134));

    win().boardView().state.dragging = 1;
    const QImage dragged = render(goalCell(id, QStringLiteral("something")));
    win().boardView().state.dragging = 0;
    EXPECT_EQ(dragged, slot);
}

TEST_F(CellPaint, AnOverlongWordIsCutWithoutRepeatingText) {
    const QString word = QStringLiteral("Pneumonoultramicroscopicsilico"); // 30 letters
    ASSERT_EQ(word.size(), 30);
    const int w = 164 - 45;
    for (int shrink : {0, 2, 3}) {
        SCOPED_TRACE(shrink);
        const QStringList lines = cellpaint::breakLines(word, w, shrink);
        EXPECT_GT(lines.size(), 2);
        EXPECT_EQ(lines.join(QString()), word);
        for (const QString& line : lines)
            EXPECT_FALSE(line.isEmpty());
    }
    // Words after the long one go on from where it was cut; the space at a cut between words is dropped.
    const QString text = word + QStringLiteral(" and more");
    const QStringList lines = cellpaint::breakLines(text, w, 2);
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("more"))) << lines.join(QLatin1Char('|')).toStdString();

    // Drawn in a tall cell: exactly one line of text at each pitch, nothing below the last.
    const int id = goal(homeId(), {.name = word, .order = 1});
    const int pitch = QFontMetrics(cellpaint::cellFont(20)).height();
    const QStringList drawn = cellpaint::breakLines(word, w, win().boardView().cellLineShrink());
    const QImage img = render(goalCell(id, word), 164, 400);
    for (int k = 1; k <= drawn.size(); ++k)
        EXPECT_TRUE(hasWhite(img, 20 + k * pitch - pitch / 2, 20 + k * pitch)) << "line " << k;
    EXPECT_FALSE(hasWhite(img, 20 + static_cast<int>(drawn.size()) * pitch + pitch / 2, 400));
}

TEST_F(CellPaint, WordsWrapAtTheirBoundaries) {
    const QStringList lines =
        cellpaint::breakLines(QStringLiteral("Buy milk and bread at the corner shop"), 119, 0);
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QLatin1Char(' ')), QStringLiteral("Buy milk and bread at the corner shop"));
    for (const QString& line : lines)
        EXPECT_TRUE(cellpaint::fitsOnOneLine(line, cellpaint::cellFont(20), 119));
    EXPECT_TRUE(cellpaint::breakLines(QString(), 119, 2).isEmpty());
}

TEST(CellLook, LineShrinkFollowsTheSplitter) {
    // Window 648 high, dock size 130, least board 376: docked beyond 510; the bar's bottom exactly at the
    // middle of the travel (447) still counts as the upper half.
    const struct { int position, shrink; } cases[] = {{511, 0}, {510, 2}, {439, 3}, {440, 2}, {400, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(cellpaint::lineShrink(648, c.position, 8, 376, 130), c.shrink) << c.position;
}

TEST(CellLook, GoalNameLineIsCutAfterAWholeWord) {
    const int w2 = 164 - 70;
    const QFont font = cellpaint::cellFont(13);
    EXPECT_EQ(cellpaint::nameLine(QStringLiteral("Garden"), w2), QStringLiteral("Garden"));
    const QString cut = cellpaint::nameLine(QStringLiteral("Renovate the whole kitchen before summer"), w2);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(QStringLiteral("Renovate the whole kitchen before summer").startsWith(cut.chopped(3)));
    EXPECT_FALSE(cut.chopped(3).endsWith(QLatin1Char(' ')));
    EXPECT_TRUE(cellpaint::fitsOnOneLine(cut, font, w2));
    // A first word wider than the line is kept as its beginning, shortened when drawn.
    const QString first = cellpaint::nameLine(QStringLiteral("Incomprehensibilities abound"), w2);
    EXPECT_TRUE(QStringLiteral("Incomprehensibilities").startsWith(first));
    EXPECT_FALSE(cellpaint::fitsOnOneLine(first, font, w2));
}

TEST(CellLook, ColourTextOrBlack) {
    EXPECT_EQ(cellpaint::tileColour(QStringLiteral("&h48BE78")), QColor(0x48, 0xBE, 0x78));
    EXPECT_EQ(cellpaint::tileColour(QString()), QColor(Qt::black));
    EXPECT_EQ(cellpaint::tileColour(QStringLiteral("green")), QColor(Qt::black));
    EXPECT_EQ(cellpaint::starColour(QColor(Qt::black)), QColor(101, 101, 101));
}

} // namespace
