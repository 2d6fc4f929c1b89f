// The board on the store with every category shown, beside the same work by hand-written statements prepared
// once: the new draw (each category's count of pending goals, the candidate rows of the categories drawn, the
// next action of each item chosen, one view counted for each in one transaction), the in-place refill of one
// vacated cell (the counts and candidates, the item shown looked up for the cells' goals and the one placed,
// one view counted) and the nine cell records.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/grid/BoardView.h"
#include "ui/main/winMain.h"

#include <algorithm>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

RawBoard& raw(const StoreSize& size) {
    return onWindowStore<RawBoard>(size);
}

void StoreDraw(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
    for (auto _ : st)
        winMain::get().DBpopulateGrid();
}
void RawDraw(benchmark::State& st, const StoreSize& size) {
    RawBoard& b = raw(size);
    const std::vector<int> categories = winMain::get().viewInputs().shownCategoryIds;
    for (auto _ : st)
        benchmark::DoNotOptimize(b.newDraw(categories));
}

void StoreRefill(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
    winMain::get().DBpopulateGrid();
    for (auto _ : st) {
        winMain::get().boardView().state.gridstep[5] =
            -1; // an item that is no longer chosen: its cell is vacated
        winMain::get().DBreplaceGrid();
    }
}
void RawRefill(benchmark::State& st, const StoreSize& size) {
    RawBoard& b = raw(size);
    winMain::get().DBpopulateGrid();
    const ViewInputs view = winMain::get().viewInputs();
    for (auto _ : st)
        benchmark::DoNotOptimize(b.refill(view.shownCategoryIds, view.cells));
}

void StoreRecords(benchmark::State& st, const StoreSize& size) {
    windowOn(size);
    winMain::get().DBpopulateGrid();
    for (auto _ : st)
        winMain::get().DBpopulateGridStep();
}
void RawRecords(benchmark::State& st, const StoreSize& size) {
    sqlite3* db = windowOn(size).raw;
    winMain::get().DBpopulateGrid();
    RawStatement row(db,
                     "SELECT step_id, description, myorder, parent_id, cat_id FROM steps WHERE step_id = ?1");
    RawStatement colour(db, "SELECT mycolor FROM categories WHERE category_id = ?1");
    RawStatement siblings(db, "SELECT myorder FROM steps WHERE parent_id = ?1");
    for (auto _ : st) {
        for (int p = 1; p <= 9; ++p) {
            sqlite3_bind_int(row.s, 1, winMain::get().boardView().state.gridstep[p]);
            if (sqlite3_step(row.s) == SQLITE_ROW) {
                benchmark::DoNotOptimize(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row.s, 1))));
                sqlite3_bind_int(colour.s, 1, sqlite3_column_int(row.s, 4));
                if (sqlite3_step(colour.s) == SQLITE_ROW)
                    benchmark::DoNotOptimize(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(colour.s, 0))));
                sqlite3_reset(colour.s);
                const int parent = sqlite3_column_int(row.s, 3);
                if (parent != 0) {
                    int n = 0, highest = 0;
                    sqlite3_bind_int(siblings.s, 1, parent);
                    while (sqlite3_step(siblings.s) == SQLITE_ROW) {
                        ++n;
                        highest = std::max(highest, sqlite3_column_int(siblings.s, 0));
                    }
                    sqlite3_reset(siblings.s);
                    benchmark::DoNotOptimize(n == 0 ? 0.0 : (n - highest) * 100.0 / n);
                }
            }
            sqlite3_reset(row.s);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("Store/new draw with its views", StoreDraw);
    registerForEachSize("Raw/new draw with its views", RawDraw);
    registerForEachSize("Store/in-place refill of one cell", StoreRefill);
    registerForEachSize("Raw/in-place refill of one cell", RawRefill);
    registerForEachSize("Store/nine cell records", StoreRecords);
    registerForEachSize("Raw/nine cell records", RawRecords);
    return runWithRatiosInWindow(argc, argv, [] {});
}
