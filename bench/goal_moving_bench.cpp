// Moving goals on the generated store of 5,000 goals and 20,000 steps, every category shown with its
// completed goals: dragging the last of category 1's 400 pending goals to the first place, and assigning it
// to category 2 (with its steps). Each is timed as the user meets it (the handler, the store's writes, the
// goal and step lists refilled, the board brought up to date in place, the repaint), and its store work alone
// beside the same reads and writes by hand-written SQLite statements, prepared once, in one transaction.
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

struct Fixture : BenchFile {
    int pending = 0; // category 1's pending goals
    int last = 0;    // its last pending goal
    Fixture() : BenchFile(kBenchmarkStore, QStringLiteral("goals.rsd")) {
        connectStore();
        pending = DBreturnInteger(
            {QStringLiteral("SELECT COUNT(*) FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND myorder > 0"),
             {kFrom}});
        last = DBreturnInteger(
            {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND myorder = ?2"),
             {kFrom, pending}});
        winMain& w = winMain::get();
        w.viewdone->setChecked(true);
        winMain::get().DBpopulateCatsList();
        w.show();
        QApplication::processEvents();
        w.updateGrid(true); // a full board, kept in place by the moves
        QApplication::processEvents();
    }
    // Selects the goal's row, as the press that starts a drag or a contextual click does.
    static int select(int goalId) {
        ListBox* goals = winMain::get().GoalsBox;
        for (int r = 0; r < goals->listCount(); ++r) {
            if (goals->cell(r, GoalsBoxRow::Id) == QString::number(goalId)) {
                goals->setListIndex(r);
                return r;
            }
        }
        return -1;
    }
    static int orderOf(int goalId) {
        return DBreturnInteger({QStringLiteral("SELECT myorder FROM steps WHERE step_id = ?1"), {goalId}});
    }
    // The row of category 1's goal at `order`.
    static int rowOfOrder(int order) {
        ListBox* goals = winMain::get().GoalsBox;
        for (int r = 0; r < goals->listCount(); ++r)
            if (goals->cell(r, GoalsBoxRow::CategoryId) == QString::number(kFrom) &&
                goals->cell(r, GoalsBoxRow::Order) == QString::number(order))
                return r;
        return -1;
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

// --- As the user meets them -------------------------------------------------------------------------------

void Drag(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        Fixture::select(fx().last);
        const int to = Fixture::rowOfOrder(1);
        st.ResumeTiming();
        w.goalLists().GoalsBox_DragReorderRows(to, -1);
        w.goalLists().GoalsBox_DropObject();
        w.draggoalstimer->setMode(Timer::Mode::Off); // its action runs here, not 10 ms later
        w.goalLists().draggoalstimer_Action();
        QApplication::processEvents();
        st.PauseTiming();
        DBmoveGoal(fx().last, fx().pending);
        st.ResumeTiming();
    }
}

void Assign(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        Fixture::select(fx().last);
        st.ResumeTiming();
        w.AssignCategory(kTo, 0);
        QApplication::processEvents();
        st.PauseTiming();
        DBassignCategory(fx().last, kFrom); // back at the end of category 1
        st.ResumeTiming();
    }
}

// --- The store work alone ---------------------------------------------------------------------------------

void StoreDrag(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBmoveGoal(fx().last, 1));
        st.PauseTiming();
        DBmoveGoal(fx().last, fx().pending);
        st.ResumeTiming();
    }
}

void StoreAssign(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBassignCategory(fx().last, kTo));
        st.PauseTiming();
        DBassignCategory(fx().last, kFrom);
        st.ResumeTiming();
    }
}

// By hand: the rows the move reads, its writes, one transaction.
struct Raw {
    sqlite3* db = fx().raw;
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

void RawDrag(benchmark::State& st) {
    Raw r;
    const int n = fx().pending, id = fx().last;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        rawRun(r.goal, {id});
        rawRun(r.ends, {kFrom});
        rawRun(r.shift, {kFrom, 1, 1, n - 1});
        rawRun(r.order, {id, 1});
        rawExec(r.db, "COMMIT");
        st.PauseTiming();
        rawExec(r.db, "BEGIN");
        rawRun(r.shift, {kFrom, -1, 2, n});
        rawRun(r.order, {id, n});
        rawExec(r.db, "COMMIT");
        st.ResumeTiming();
    }
}

void RawAssign(benchmark::State& st) {
    Raw r;
    const int n = fx().pending, id = fx().last;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        rawRun(r.goal, {id});
        rawRun(r.category, {kTo});
        const int highest = rawRun(r.ends, {kTo});
        rawRun(r.shift, {kFrom, -1, n + 1, kHigh});
        rawRun(r.goalTo, {id, kTo, highest + 1});
        rawRun(r.stepsTo, {id, kTo});
        rawExec(r.db, "COMMIT");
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
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(Drag)->Name("drag a goal across 400 pending goals, with the lists and the board")->Apply(timed);
BENCHMARK(Assign)->Name("assign a goal to another category, with the lists and the board")->Apply(timed);
BENCHMARK(StoreDrag)->Name("Store/drag a goal across 400 pending goals")->Apply(timed);
BENCHMARK(RawDrag)->Name("Raw/drag a goal across 400 pending goals")->Apply(timed);
BENCHMARK(StoreAssign)->Name("Store/assign a goal to another category")->Apply(timed);
BENCHMARK(RawAssign)->Name("Raw/assign a goal to another category")->Apply(timed);

int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
