// The list's rules on the screen's own pixels. ctest runs these cases at the scales 1, 1.25, 1.5 and 2: at
// each, every rule is one run of whole pixels, equally thick for every row and column and never thicker than
// a pixel of the list, and the cells' own fills reach it with no pixel of anything else in between.
#include "platform/ui/ListBox.h"
#include "support/ScreenPixels.h"

#include <QPainter>

namespace {

const QColor kRowFill[] = {QColor(0x00, 0xC0, 0xC0), QColor(0xF0, 0xD0, 0x00)}; // alternate stored rows
const QColor kEmptyFill(0x90, 0x90, 0x90);                                      // the rows below the last
constexpr QRgb kRule = 0xD4D4D4;

class ListBoxPixels : public ::testing::Test {
protected:
    void SetUp() override {
        // The list's edges fall on whole pixels at each scale (multiples of 4), its rows at 21 do not.
        window.resize(260, 152);
        list = new ListBox(&window);
        list->setGeometry(8, 12, 240, 132);
        list->setColumnCount(3);
        list->setColumnWidths(QStringLiteral("21,1*,61"));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setGridLines(true, true);
        // Each cell paints all of itself, as the program's lists do; the list keeps its rules.
        list->onCellBackgroundPaint = [this](QPainter& g, int row, int, QSize cell) {
            g.fillRect(QRect(QPoint(0, 0), cell), row < list->listCount() ? kRowFill[row % 2] : kEmptyFill);
            return true;
        };
        for (int r = 0; r < 3; ++r)
            list->addRow(QString());
        dpr = window.devicePixelRatioF();
        img = window.grab().toImage();
        EXPECT_EQ(img.devicePixelRatio(), dpr) << "one pixel of the picture to each of the screen's";
    }
    // The first and the last pixel of the list's extent on the picture.
    std::pair<int, int> span(int from, int length) const {
        return {qRound(from * dpr), qRound((from + length) * dpr) - 1};
    }
    static QSet<QRgb> fills() {
        return {kRowFill[0].rgb() & 0xFFFFFF, kRowFill[1].rgb() & 0xFFFFFF, kEmptyFill.rgb() & 0xFFFFFF};
    }

    QWidget window;
    ListBox* list = nullptr;
    double dpr = 1;
    QImage img;
};

TEST_F(ListBoxPixels, EveryRowsRuleIsOneEvenRunOfPixels) {
    const auto [top, bottom] = span(list->y(), list->height());
    // Rows wholly inside the list have their rule; the last row is cut by its bottom.
    const size_t rows = static_cast<size_t>(list->height() / ListBox::kRowHeight);
    // Down the middle of each column: the three stored rows and the empty rows that fill the list.
    int left = list->x();
    for (int c = 0; c < list->columnCount(); ++c) {
        SCOPED_TRACE(QStringLiteral("column %1").arg(c).toStdString());
        const int x = static_cast<int>((left + list->actualColumnWidth(c) / 2.0) * dpr);
        left += list->actualColumnWidth(c);
        const auto runs = runsAlong(img, QPoint(x, top), QPoint(0, 1), bottom - top + 1);
        expectEvenRules(rulesAmong(runs, fills(), kRule, "down a column"), rows, dpr, "row rules");
    }
}

TEST_F(ListBoxPixels, EveryColumnsRuleIsOneEvenRunOfPixels) {
    const auto [left, right] = span(list->x(), list->width());
    // Across the middle of a stored row and of an empty one.
    for (const int row : {1, 4}) {
        SCOPED_TRACE(QStringLiteral("row %1").arg(row).toStdString());
        const int y = static_cast<int>((list->y() + (row + 0.5) * ListBox::kRowHeight) * dpr);
        const auto runs = runsAlong(img, QPoint(left, y), QPoint(1, 0), right - left + 1);
        expectEvenRules(rulesAmong(runs, fills(), kRule, "along a row"), 3, dpr, "column rules");
    }
}

} // namespace
