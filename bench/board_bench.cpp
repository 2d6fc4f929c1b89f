// The board's new draw and in-place refill on the generated store with every category shown, beside the same
// candidate rows read and the same views written by hand-written SQLite queries.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/grid/Board.h"
#include "ui/grid/BoardChoice.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <cstdio>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

struct Fixture : BenchFile {
    Fixture() : BenchFile(QStringLiteral("board.rsd")) {
        DBpopulateCatsList(); // all ten categories shown
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

struct Raw : RawStatement {
    explicit Raw(const char* sql) : RawStatement(fx().raw, sql) {}
};

// Every category's count and candidate rows with their next actions, as a hand-written draw reads them.
int rawReadCandidates() {
    int seen = 0;
    Raw count("SELECT COUNT(*) FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0");
    Raw rows("SELECT step_id, views, priority, CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) "
             "FROM steps n "
             "WHERE n.parent_id = steps.step_id AND +n.myorder = 1), 0) ELSE step_id "
             "END FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 ORDER BY views, step_id");
    for (int c = 1; c <= BenchStore::kCategories; ++c) {
        sqlite3_bind_int(count.s, 1, c);
        while (sqlite3_step(count.s) == SQLITE_ROW)
            seen += sqlite3_column_int(count.s, 0) > 0;
        sqlite3_reset(count.s);
        sqlite3_bind_int(rows.s, 1, c);
        while (sqlite3_step(rows.s) == SQLITE_ROW)
            seen += sqlite3_column_int(rows.s, 3);
        sqlite3_reset(rows.s);
    }
    return seen;
}

void rawCountViews(int n) {
    sqlite3_exec(fx().raw, "BEGIN", nullptr, nullptr, nullptr);
    Raw up("UPDATE steps SET views = views + 1 WHERE step_id = ?1");
    for (int k = 0; k < n; ++k) {
        sqlite3_bind_int(up.s, 1, 1 + k * 7);
        sqlite3_step(up.s);
        sqlite3_reset(up.s);
    }
    sqlite3_exec(fx().raw, "COMMIT", nullptr, nullptr, nullptr);
}

void StoreDraw(benchmark::State& st) {
    for (auto _ : st)
        DBpopulateGrid();
}
void RawDraw(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(rawReadCandidates());
        rawCountViews(9);
    }
}

void StoreRefill(benchmark::State& st) {
    DBpopulateGrid();
    for (auto _ : st) {
        winMain::get().board.gridstep[5] = -1; // an item that is no longer chosen: its cell is vacated
        DBreplaceGrid();
    }
}
void RawRefill(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(rawReadCandidates());
        rawCountViews(1);
    }
}

void StoreRecords(benchmark::State& st) {
    DBpopulateGrid();
    for (auto _ : st)
        DBpopulateGridStep();
}
void RawRecords(benchmark::State& st) {
    Raw row("SELECT step_id, description, myorder, parent_id, cat_id FROM steps WHERE step_id = ?1");
    Raw colour("SELECT mycolor FROM categories WHERE category_id = ?1");
    Raw siblings("SELECT myorder FROM steps WHERE parent_id = ?1");
    for (auto _ : st) {
        for (int p = 1; p <= 9; ++p) {
            sqlite3_bind_int(row.s, 1, winMain::get().board.gridstep[p]);
            if (sqlite3_step(row.s) == SQLITE_ROW) {
                sqlite3_bind_int(colour.s, 1, sqlite3_column_int(row.s, 4));
                while (sqlite3_step(colour.s) == SQLITE_ROW)
                    benchmark::DoNotOptimize(sqlite3_column_text(colour.s, 0));
                sqlite3_reset(colour.s);
                const int parent = sqlite3_column_int(row.s, 3);
                if (parent != 0) {
                    sqlite3_bind_int(siblings.s, 1, parent);
                    while (sqlite3_step(siblings.s) == SQLITE_ROW)
                        benchmark::DoNotOptimize(sqlite3_column_int(siblings.s, 0));
                    sqlite3_reset(siblings.s);
                }
            }
            sqlite3_reset(row.s);
        }
    }
}

} // namespace

BENCHMARK(StoreDraw)->Name("Store/new draw with its views")->Unit(benchmark::kMillisecond);
BENCHMARK(RawDraw)->Name("Raw/new draw with its views")->Unit(benchmark::kMillisecond);
BENCHMARK(StoreRefill)->Name("Store/in-place refill of one cell")->Unit(benchmark::kMillisecond);
BENCHMARK(RawRefill)->Name("Raw/in-place refill of one cell")->Unit(benchmark::kMillisecond);
BENCHMARK(StoreRecords)->Name("Store/nine cell records")->Unit(benchmark::kMillisecond);
BENCHMARK(RawRecords)->Name("Raw/nine cell records")->Unit(benchmark::kMillisecond);

// The board and the lists live in the main window.
int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
