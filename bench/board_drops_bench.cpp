// A board cell dropped on the done box and on the back-burner box, on each generated store with every
// category shown, completed goals listed and a full board: timed as the user meets it, from the drop to the
// repainted window (the payload read, the row read again, the store's writes, the goal and step lists
// refreshed, the board brought up to date in place and the nine cells read again). The cell dropped shows a
// goal without steps, put in cell 1 before each drop; the done drop is undone between iterations outside the
// timing (the goal reopened through the store), the back-burner drop keeps its changes as the user's would
// (the goal's counters; one row of the back burner's log). Beside each, its store work (the drop's operation
// and the refresh's reads) against the same reads and writes by hand-written statements, prepared once, in
// one transaction, and a read of only the changed rows.
#include "benchstore.h"

#include "platform/ui/Canvas.h"
#include "store/BoardDrops.h"
#include "store/DatabaseMethods.h"
#include "store/GoalEditing.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

// --- As the user meets them -------------------------------------------------------------------------------

// The solo goal put in cell 1 and the cell dropped on the done box (the goal reopened after, outside the
// timing) or on the back-burner box (which sets it aside again each time).
void Drop(benchmark::State& st, const StoreSize& size, bool done) {
    EditGoals& g = editWindowOn(size);
    BoardView& board = winMain::get().boardView();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(g.solo);
        const QString payload = putOnBoard(g.solo);
        st.ResumeTiming();
        if (done)
            board.DoneCanvas_DropObject(payload);
        else
            board.BackburnerCanvas_DropObject(payload);
        QApplication::processEvents();
        if (done) {
            st.PauseTiming();
            DBtickGoal(g.solo); // reopened, the first of the pending goals
            st.ResumeTiming();
        }
    }
}

void DoneDrop(benchmark::State& st, const StoreSize& size) {
    Drop(st, size, true);
}

void BackBurnerDrop(benchmark::State& st, const StoreSize& size) {
    Drop(st, size, false);
}

// --- The store work: the drop and the refresh's reads -----------------------------------------------------

// The rows the goal list keeps read once, and the goal in cell 1.
EditGoals& warm(const StoreSize& size) {
    EditGoals& g = editWindowOn(size);
    refreshReads(g.solo);
    putOnBoard(g.solo);
    return g;
}

void StoreDone(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBdropDone(g.solo));
        refreshReads(g.solo);
        st.PauseTiming();
        DBtickGoal(g.solo);
        st.ResumeTiming();
    }
}

void StoreBackBurner(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBdropBackBurner(g.solo));
        refreshReads(g.solo);
    }
}

// By hand: the rows the drop reads, its writes in one transaction, then the category's goal rows, the goal's
// steps and the board's refill of the vacated cell.
struct Raw {
    explicit Raw(const StoreSize& size) : g(warm(size)), db(windowOn(size).raw), refresh(db) {}
    EditGoals& g;
    sqlite3* db;
    RawRefresh refresh;
    RawStatement row{db, "SELECT IFNULL(completiondate, ''), myorder, parent_id, uchild, cat_id FROM steps "
                         "WHERE step_id = ?1"};
    RawStatement anyStep{db, "SELECT 1 FROM steps WHERE parent_id = ?1 LIMIT 1"};
    RawStatement shift{db, "UPDATE steps SET myorder = myorder + ?2 WHERE parent_id = 0 AND cat_id = ?1 AND "
                           "+myorder BETWEEN ?3 AND ?4"};
    RawStatement place{db, "UPDATE steps SET myorder = 0, completiondate = '2026-03-14 09:26:53' WHERE "
                           "step_id = ?1"};
    RawStatement views{db, "SELECT MAX(views) FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND "
                           "priority = 0 AND completiondate IS NULL"};
    RawStatement log{db, "INSERT INTO backburners (step_id) VALUES (?1)"};
    RawStatement setAside{db, "UPDATE steps SET bb = bb + 1, views = ?2, priority = 0 WHERE step_id = ?1"};
};

constexpr qint64 kLow = -1000000, kHigh = 1000000;

void RawDone(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    const int id = r.g.solo;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        const int order = rawRun(r.row, {id});
        rawRun(r.anyStep, {id});
        rawRun(r.shift, {kEditCategory, -1, order + 1, kHigh});
        rawRun(r.shift, {kEditCategory, -1, kLow, 0});
        rawRun(r.place, {id});
        rawExec(r.db, "COMMIT");
        r.refresh.run({kEditCategory}, id, true, true);
        st.PauseTiming();
        DBtickGoal(id);
        st.ResumeTiming();
    }
}

void RawBackBurner(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    const int id = r.g.solo;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        rawRun(r.row, {id});
        const int most = rawRun(r.views, {kEditCategory});
        rawRun(r.log, {id});
        rawRun(r.setAside, {id, most + 5});
        rawExec(r.db, "COMMIT");
        r.refresh.run({kEditCategory}, id, true, true);
    }
}

void timed(benchmark::internal::Benchmark* b) {
    b->Iterations(10);
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("done drop of a board cell, with the lists and the board", DoneDrop, timed);
    registerForEachSize("back-burner drop of a board cell, with the lists and the board", BackBurnerDrop,
                        timed);
    registerForEachSize("Store/done drop of a board cell", StoreDone, timed);
    registerForEachSize("Raw/done drop of a board cell", RawDone, timed);
    registerForEachSize("Store/back-burner drop of a board cell", StoreBackBurner, timed);
    registerForEachSize("Raw/back-burner drop of a board cell", RawBackBurner, timed);
    return runWithRatiosInWindow(argc, argv, [] {});
}
