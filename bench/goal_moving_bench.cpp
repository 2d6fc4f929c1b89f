// Moving goals on each generated store, every category shown with its completed goals and a full board:
// dragging the last of category 1's pending goals (403 on the benchmark store, 1,003 on the ten-times one) to
// the first place, and assigning it to category 2 (with its steps). Each is timed as the user meets it (the
// handler, the store's writes, the goal and step lists refreshed, the board brought up to date in place, the
// repaint), the move undone between iterations outside the timing; beside it, its store work (the store's
// operation and the refresh's reads) against the same writes by hand-written SQLite statements, prepared
// once, in one transaction, and a read of only the changed rows.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "store/GoalMoving.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

constexpr int kFrom = 1; // the categories' ids and orders
constexpr int kTo = 2;

// Category 1's pending goals and the last of them, on the window's store of that size.
struct Moved {
    int pending = 0;
    int last = 0;
};
Moved on(const StoreSize& size) {
    editWindowOn(size);
    Moved m;
    m.pending = DBreturnInteger(
        {QStringLiteral("SELECT COUNT(*) FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND myorder > 0"),
         {kFrom}});
    m.last = goalAtOrder(kFrom, m.pending);
    return m;
}
// The row of category 1's goal at `order`.
int rowOfOrder(int order) {
    ListBox* goals = winMain::get().GoalsBox;
    for (int r = 0; r < goals->listCount(); ++r)
        if (goals->cell(r, GoalsBoxRow::CategoryId) == QString::number(kFrom) &&
            goals->cell(r, GoalsBoxRow::Order) == QString::number(order))
            return r;
    return -1;
}

// --- As the user meets them -------------------------------------------------------------------------------

void Drag(benchmark::State& st, const StoreSize& size) {
    const Moved m = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(m.last);
        const int to = rowOfOrder(1);
        st.ResumeTiming();
        w.goalLists().GoalsBox_DragReorderRows(to, -1);
        w.goalLists().GoalsBox_DropObject();
        w.draggoalstimer->setMode(Timer::Mode::Off); // its action runs here, not 10 ms later
        w.goalLists().draggoalstimer_Action();
        QApplication::processEvents();
        st.PauseTiming();
        DBmoveGoal(m.last, m.pending);
        st.ResumeTiming();
    }
}

void Assign(benchmark::State& st, const StoreSize& size) {
    const Moved m = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(m.last);
        st.ResumeTiming();
        w.AssignCategory(kTo, 0);
        QApplication::processEvents();
        st.PauseTiming();
        DBassignCategory(m.last, kFrom); // back at the end of category 1
        st.ResumeTiming();
    }
}

// --- The store work: the operation and the refresh's reads ------------------------------------------------

// The rows the goal list keeps read once, as the window has them before a move (the hand-written side's
// writes, on its own connection, make the store read every category again).
Moved warm(const StoreSize& size) {
    const Moved m = on(size);
    refreshReads(m.last);
    return m;
}

void StoreDrag(benchmark::State& st, const StoreSize& size) {
    const Moved m = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBmoveGoal(m.last, 1));
        refreshReads(m.last);
        st.PauseTiming();
        DBmoveGoal(m.last, m.pending);
        st.ResumeTiming();
    }
}

void StoreAssign(benchmark::State& st, const StoreSize& size) {
    const Moved m = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBassignCategory(m.last, kTo));
        refreshReads(m.last);
        st.PauseTiming();
        DBassignCategory(m.last, kFrom);
        st.ResumeTiming();
    }
}

// By hand: the rows the move reads, its writes, one transaction, then the changed categories' goal rows, the
// goal's steps and the board's refill.
struct Raw {
    explicit Raw(const StoreSize& size) : db(windowOn(size).raw), refresh(db) {}
    sqlite3* db;
    RawRefresh refresh;
    RawStatement goal{db, "SELECT myorder, cat_id FROM steps WHERE step_id = ?1 AND parent_id = 0"};
    RawStatement category{db, "SELECT category_id FROM categories WHERE category_id = ?1"};
    RawStatement ends{db,
                      "SELECT MAX(myorder), MIN(myorder), SUM(myorder > 0) FROM steps WHERE parent_id = 0 "
                      "AND cat_id = ?1"};
    RawStatement shift{db, "UPDATE steps SET myorder = myorder + ?2 WHERE parent_id = 0 AND cat_id = ?1 AND "
                           "myorder BETWEEN ?3 AND ?4"};
    RawStatement order{db, "UPDATE steps SET myorder = ?2 WHERE step_id = ?1"};
    RawStatement goalTo{db, "UPDATE steps SET cat_id = ?2, myorder = ?3 WHERE step_id = ?1"};
    RawStatement stepsTo{db, "UPDATE steps SET cat_id = ?2 WHERE parent_id = ?1"};
};

constexpr qint64 kHigh = 1000000;

void RawDrag(benchmark::State& st, const StoreSize& size) {
    const Moved m = on(size);
    Raw r(size);
    const int n = m.pending, id = m.last;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        rawRun(r.goal, {id});
        rawRun(r.ends, {kFrom});
        rawRun(r.shift, {kFrom, 1, 1, n - 1});
        rawRun(r.order, {id, 1});
        rawExec(r.db, "COMMIT");
        r.refresh.run({kFrom}, id);
        st.PauseTiming();
        rawExec(r.db, "BEGIN");
        rawRun(r.shift, {kFrom, -1, 2, n});
        rawRun(r.order, {id, n});
        rawExec(r.db, "COMMIT");
        st.ResumeTiming();
    }
}

void RawAssign(benchmark::State& st, const StoreSize& size) {
    const Moved m = on(size);
    Raw r(size);
    const int n = m.pending, id = m.last;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        rawRun(r.goal, {id});
        rawRun(r.category, {kTo});
        const int highest = rawRun(r.ends, {kTo});
        rawRun(r.shift, {kFrom, -1, n + 1, kHigh});
        rawRun(r.goalTo, {id, kTo, highest + 1});
        rawRun(r.stepsTo, {id, kTo});
        rawExec(r.db, "COMMIT");
        r.refresh.run({kFrom, kTo}, id);
        st.PauseTiming();
        rawExec(r.db, "BEGIN");
        rawRun(r.shift, {kTo, -1, highest + 2, kHigh});
        rawRun(r.goalTo, {id, kFrom, n});
        rawRun(r.stepsTo, {id, kFrom});
        rawExec(r.db, "COMMIT");
        st.ResumeTiming();
    }
}

void timed(benchmark::internal::Benchmark* b) {
    b->Iterations(10);
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("drag a goal across its category's pending goals, with the lists and the board", Drag,
                        timed);
    registerForEachSize("assign a goal to another category, with the lists and the board", Assign, timed);
    registerForEachSize("Store/drag a goal across its category's pending goals", StoreDrag, timed);
    registerForEachSize("Raw/drag a goal across its category's pending goals", RawDrag, timed);
    registerForEachSize("Store/assign a goal to another category", StoreAssign, timed);
    registerForEachSize("Raw/assign a goal to another category", RawAssign, timed);
    return runWithRatiosInWindow(argc, argv, [] {});
}
