// The board on the store with every category shown, beside the same work by hand-written statements prepared
// once: the new draw (each category's count of pending goals, the candidate rows of the categories drawn, the
// next action of each item chosen, one view counted for each in one transaction), the in-place refill of one
// vacated cell (the counts and candidates, the item shown looked up for the cells' goals and the one placed,
// one view counted) and the nine cell records.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/grid/BoardView.h"
#include "ui/main/winMain.h"

#include <QRandomGenerator>
#include <algorithm>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

struct RawBoard {
    RawStatement countUpTo, candidates, shownOf, isGoalWithSteps, nextAction, parent, view, begin, commit;
    explicit RawBoard(sqlite3* db)
        : countUpTo(db, "SELECT COUNT(*) FROM (SELECT 1 FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND "
                        "myorder > 0 LIMIT ?2)"),
          candidates(
              db, "SELECT step_id, priority FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 "
                  "ORDER BY views, step_id"),
          shownOf(db, "SELECT CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM steps n "
                      "WHERE n.parent_id = steps.step_id AND +n.myorder = 1), 0) ELSE step_id END FROM "
                      "steps WHERE step_id = ?1"),
          isGoalWithSteps(db, "SELECT step_id FROM steps WHERE step_id = ?1 AND uchild = 1"),
          nextAction(db, "SELECT step_id FROM steps WHERE parent_id = ?1 AND +myorder = 1"),
          parent(db, "SELECT parent_id FROM steps WHERE step_id = ?1"),
          view(db, "UPDATE steps SET views = views + 1 WHERE step_id = ?1"), begin(db, "BEGIN"),
          commit(db, "COMMIT") {}

    static void run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    static int single(sqlite3_stmt* s, int id) {
        sqlite3_bind_int(s, 1, id);
        const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
        sqlite3_reset(s);
        return v;
    }
    void countViews(const std::vector<int>& shown) {
        run(begin.s);
        for (int id : shown) {
            const int p = single(parent.s, id);
            sqlite3_bind_int(view.s, 1, p == 0 ? id : p);
            run(view.s);
        }
        run(commit.s);
    }
    // With nine categories or more, each is given one cell, and nine of them are drawn: whether a category
    // has a pending goal is all that counts.
    std::vector<int> drawCategories(const std::vector<int>& categories) {
        std::vector<int> drawn;
        for (int c : categories) {
            sqlite3_bind_int(countUpTo.s, 1, c);
            sqlite3_bind_int(countUpTo.s, 2, 1);
            if (sqlite3_step(countUpTo.s) == SQLITE_ROW && sqlite3_column_int(countUpTo.s, 0) > 0)
                drawn.push_back(c);
            sqlite3_reset(countUpTo.s);
        }
        while (drawn.size() > 9)
            drawn.erase(drawn.begin() + QRandomGenerator::global()->bounded(static_cast<int>(drawn.size())));
        return drawn;
    }
    std::vector<int> newDraw(const std::vector<int>& categories) {
        const std::vector<int> drawn = drawCategories(categories);
        std::vector<int> shown;
        for (int c : drawn) {
            int first = 0, firstPriority = 0;
            sqlite3_bind_int(candidates.s, 1, c);
            while ((first == 0 || firstPriority == 0) && sqlite3_step(candidates.s) == SQLITE_ROW) {
                const int id = sqlite3_column_int(candidates.s, 0);
                if (first == 0) first = id;
                if (firstPriority == 0 && sqlite3_column_int(candidates.s, 1) != 0) firstPriority = id;
            }
            sqlite3_reset(candidates.s);
            const int goal = firstPriority != 0 ? firstPriority : first;
            shown.push_back(single(isGoalWithSteps.s, goal) != 0 ? single(nextAction.s, goal) : goal);
        }
        countViews(shown);
        return shown;
    }
    // Nine categories drawn as for a new draw; each one's candidates read: a candidate that is a cell's item
    // or its goal, when it shows a cell's item, is kept, else its least shown one is chosen; the chosen item
    // not on the board fills the vacated cell.
    int refill(const std::vector<int>& categories, const std::array<int, 10>& cells) {
        const std::vector<int> drawn = drawCategories(categories);
        std::vector<int> related;
        for (int p = 1; p <= 9; ++p) {
            related.push_back(cells[p]);
            if (const int goal = single(parent.s, cells[p]); goal != 0) related.push_back(goal);
        }
        const auto onBoard = [&](int shown) {
            return std::find(cells.begin() + 1, cells.end(), shown) != cells.end();
        };
        int placed = 0;
        for (int c : drawn) {
            int kept = 0, least = -1;
            sqlite3_bind_int(candidates.s, 1, c);
            while (sqlite3_step(candidates.s) == SQLITE_ROW) {
                const int id = sqlite3_column_int(candidates.s, 0);
                if (least < 0) least = single(shownOf.s, id);
                if (kept == 0 && std::find(related.begin(), related.end(), id) != related.end()) {
                    const int shown = single(shownOf.s, id);
                    if (onBoard(shown)) kept = shown;
                }
            }
            sqlite3_reset(candidates.s);
            if (kept == 0 && placed == 0) placed = std::max(least, 0);
        }
        countViews({placed});
        return placed;
    }
};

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
