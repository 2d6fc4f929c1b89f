#pragma once
// The real main window on a fixture store, with the board state cleared before each test.
#include "support/StoreFixture.h"
#include "support/UiDoubles.h"
#include "ui/grid/BoardChoice.h"
#include "ui/grid/BoardView.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <QImage>
#include <algorithm>
#include <vector>

class BoardFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        winMain& w = win();
        w.boardView().wireStore(); // the store fixture replaced the store's hooks
        w.boardView().state.gridstep.fill(0);
        w.boardView().state.gs.fill(GridStep{});
        w.goalLists().state.searchword.clear();
        w.boardView().state.backburner_id = 0;
        w.boardView().state.dragging = 0;
        w.boardView().state.rattlePressed = false;
        startUpPane();
    }

    // The board's pane as the window opens. An earlier test may have resized it while the window was hidden,
    // where Qt keeps the resize events until the controls are shown or rendered: the board would be laid out
    // again from that pane in the middle of the next test, the first time it renders a cell.
    void startUpPane() {
        winMain& w = win();
        w.hide();
        w.layout().setRect(w.rect2, QRect(248, 0, 666, 422));
        w.layout().setRect(w.GridRectangle, QRect(248, 0, 612, 422));
        QImage flush(1, 1, QImage::Format_RGB32); // rendering delivers the pending events, here and now
        w.content()->render(&flush, QPoint(), QRegion(0, 0, 1, 1));
        w.boardView().sizestepgrids();
    }

    static winMain& win() { return winMain::get(); }

    // Only the named categories are shown: the fixture's "Home" is hidden unless a test shows it.
    void hideHome() {
        EXPECT_TRUE(DB()->execute(QStringLiteral("UPDATE categories SET onview = 0 WHERE category_id = ?1"),
                                  {homeId()}))
            << DB()->lastError().toStdString();
    }
    void fillCategoryList() { winMain::get().DBpopulateCatsList(); }
    static Database* DB() { return DatabaseMethods::DB.get(); }

    // `count` goals in `catId` named prefix1.., orders 1.., with the given views.
    std::vector<int> goals(int catId, int count, const QString& prefix = QStringLiteral("G"), int views = 0) {
        std::vector<int> ids;
        for (int k = 1; k <= count; ++k)
            ids.push_back(goal(catId, {.name = prefix + QString::number(k), .order = k, .views = views}));
        return ids;
    }

    std::vector<int> cells() const {
        const auto& g = winMain::get().boardView().state.gridstep;
        return std::vector<int>(g.begin() + 1, g.end());
    }
    static std::vector<int> sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    int views(int stepId) {
        return DatabaseMethods::DBreturnInteger(
            {QStringLiteral("SELECT views FROM steps WHERE step_id = ?1"), {stepId}});
    }
    int viewTotal() {
        return DatabaseMethods::DBreturnInteger({QStringLiteral("SELECT SUM(views) FROM steps")});
    }
    // The scripted shuffle that leaves the nine entries in their chosen order.
    void keepOrder() { doubles.random->values = {9, 8, 7, 6, 5, 4, 3, 2}; }
    int countOf(const std::vector<int>& v, int x) {
        return static_cast<int>(std::count(v.begin(), v.end(), x));
    }
};
