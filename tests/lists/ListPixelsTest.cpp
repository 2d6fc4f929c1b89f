// The three lists of the main window on the screen's own pixels. ctest runs these cases at the scales
// 1, 1.25, 1.5 and 2: down each list, every row's rule is one even run of whole pixels, and each row's colour
// reaches it with no pixel of anything else in between (the grey of the empty rows, a category's colour, the
// white of a step).
#include "ListsFixture.h"

#include "support/ScreenPixels.h"

using namespace DatabaseMethods;

namespace {

constexpr QRgb kRule = 0xD4D4D4;
constexpr QRgb kHome = 0x48BE78, kWork = 0x7286EC;

QRgb rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFF;
}

} // namespace

class ListPixels : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        const int work = category(QStringLiteral("Work"), 2, QStringLiteral("&h7286EC"));
        const int report = goal(homeId(), {.name = "Write report", .order = 1});
        step(report, {.name = "check it", .order = 0, .completed = "2026-02-02 10:00:00"});
        step(report, {.name = "draft outline", .order = 1});
        step(report, {.name = "call printer", .order = 2});
        goal(homeId(), {.name = "Plan trip", .order = 2});
        goal(work, {.name = "Call Bob", .order = 1});
        w->DBpopulateCatsList();
        w->DBpopulateGoalsBox();
        w->GoalsBox->setListIndex(0);
        w->DBpopulateStepsBox(0);
        w->StepsBox->setListIndex(1);
        QApplication::processEvents();
    }
    // Down one column of a list, near its right end where no text is, over every row the list shows: the
    // colours its rows may have, and one rule below each whole row.
    void expectRulesDown(ListBox* l, int column, const QSet<QRgb>& fills) {
        const double dpr = w->devicePixelRatioF();
        const QImage img = w->grab().toImage();
        ASSERT_EQ(img.devicePixelRatio(), dpr);
        const QPoint origin = l->viewport()->mapTo(w, QPoint(0, 0));
        int right = 0;
        for (int c = 0; c <= column; ++c)
            right += l->actualColumnWidth(c);
        const int x = static_cast<int>((origin.x() + right - 4) * dpr);
        const int height = l->viewport()->height();
        // A pixel short of either end, where the list meets its pane between two of the screen's pixels.
        const int top = qRound(origin.y() * dpr) + 1, bottom = qRound((origin.y() + height) * dpr) - 2;
        const auto runs = runsAlong(img, QPoint(x, top), QPoint(0, 1), bottom - top + 1);
        const size_t rows = static_cast<size_t>(height / ListBox::kRowHeight);
        expectEvenRules(rulesAmong(runs, fills, kRule, qPrintable(l->objectName())), rows, dpr,
                        qPrintable(l->objectName()));
    }
};

TEST_F(ListPixels, EveryRowOfEveryListEndsInOneEvenRule) {
    ASSERT_EQ(w->GoalsBox->listCount(), 3);
    ASSERT_EQ(w->StepsBox->listCount(), 3);
    const QRgb empty = rgb(listcolor::EmptyRow);
    // The category column of the goals: their categories' colours, then the empty rows.
    expectRulesDown(w->GoalsBox, GoalsBoxRow::CategoryName, {kHome, kWork, empty});
    // The steps: a completed one and pending ones white, the selected one in its goal's colour.
    expectRulesDown(w->StepsBox, StepsBoxRow::Name, {0xFFFFFF, kHome, empty});
    // The categories: "All", each category's colour, then the area below the last.
    expectRulesDown(w->CatsList, CatsListRow::Name,
                    {rgb(listcolor::EmptyRow), kHome, kWork, rgb(listcolor::CatsEmptyArea)});
}
