// Editing the steps of a goal with 50 steps (25 pending, 25 done) on each generated store, every category
// shown with its completed goals and a full board: ticking a step done, adding a step, dragging the last
// pending step to the first place. Each is timed as the user meets it (the handler, the store's writes, the
// goal and step lists refreshed, the board brought up to date in place, the repaint), the edit undone between
// iterations outside the timing; beside it, its store work (the store's operation and the refresh's reads)
// against the same reads and writes by hand-written SQLite statements, prepared once, in one transaction, and
// a read of only the changed rows.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "store/StepEditing.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QLineEdit>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

constexpr int kCategory = kEditCategory;
constexpr int kPending = kFiftyPending;

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The goal of 50 steps: its id and those of its pending steps at orders 1 and 25.
struct Goal {
    int goal = 0;
    int first = 0; // the step at order 1
    int last = 0;  // the step at order 25
};

// The window on that store with the goal added and a full board, kept in place by the edits.
Goal on(const StoreSize& size) {
    const EditGoals& g = editWindowOn(size);
    return {g.fifty, g.firstStep, g.lastStep};
}

int newestStep(const Goal& g) {
    return DBreturnInteger({QStringLiteral("SELECT MAX(step_id) FROM steps WHERE parent_id = ?1"), {g.goal}});
}

// --- As the user meets them -------------------------------------------------------------------------------

void Tick(benchmark::State& st, const StoreSize& size) {
    const Goal g = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(g.goal); // as the user has it before each edit
        const int row = stepRowOf(g.first);
        st.ResumeTiming();
        w.goalLists().StepsBox_CellClick(row, StepsBoxRow::Tick, 5, 5);
        QApplication::processEvents();
        st.PauseTiming();
        DBtickStep(g.goal, g.first); // reopened: the orders as they were
        st.ResumeTiming();
    }
}

void Add(benchmark::State& st, const StoreSize& size) {
    const Goal g = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(g.goal); // as the user has it before each edit
        st.ResumeTiming();
        w.AddStep();
        w.StepsBox->activeEditor()->setText(QStringLiteral("A new step"));
        w.StepsBox->endEdit();
        QApplication::processEvents();
        st.PauseTiming();
        DBdeleteStep(g.goal, newestStep(g));
        st.ResumeTiming();
    }
}

void Drag(benchmark::State& st, const StoreSize& size) {
    const Goal g = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(g.goal);                       // as the user has it before each edit
        w.StepsBox->setListIndex(stepRowOf(g.last)); // the press on the dragged row selects it
        const int to = stepRowOf(g.first);
        st.ResumeTiming();
        w.goalLists().StepsBox_DragReorderRows(to, -1);
        w.dragstepstimer->setMode(Timer::Mode::Off); // its action runs here, not 10 ms later
        w.goalLists().dragstepstimer_Action();
        QApplication::processEvents();
        st.PauseTiming();
        DBmoveStep(g.goal, g.last, kPending);
        st.ResumeTiming();
    }
}

// --- The store work alone ---------------------------------------------------------------------------------

// The rows the goal list keeps read once, as the window has them before an edit (the hand-written side's
// writes, on its own connection, make the store read every category again).
Goal warm(const StoreSize& size) {
    const Goal g = on(size);
    refreshReads(g.goal);
    return g;
}

void StoreTick(benchmark::State& st, const StoreSize& size) {
    const Goal g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBtickStep(g.goal, g.first));
        refreshReads(g.goal);
        st.PauseTiming();
        DBtickStep(g.goal, g.first);
        st.ResumeTiming();
    }
}

void StoreAdd(benchmark::State& st, const StoreSize& size) {
    const Goal g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBaddStep(g.goal, QStringLiteral("A new step"), kPending + 1));
        refreshReads(g.goal, false); // the board does not show the goal: the goal list only
        st.PauseTiming();
        DBdeleteStep(g.goal, newestStep(g));
        st.ResumeTiming();
    }
}

void StoreDrag(benchmark::State& st, const StoreSize& size) {
    const Goal g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBmoveStep(g.goal, g.last, 1));
        refreshReads(g.goal);
        st.PauseTiming();
        DBmoveStep(g.goal, g.last, kPending);
        st.ResumeTiming();
    }
}

// By hand: the rows the edit reads, its writes, one transaction, then the category's goal rows, the goal's
// steps and the board's refill.
struct Raw {
    Goal g;
    sqlite3* db;
    RawRefresh refresh;
    explicit Raw(const StoreSize& size) : g(on(size)), db(windowOn(size).raw), refresh(db) {}
    RawStatement row{db, "SELECT myorder, parent_id, cat_id FROM steps WHERE step_id = ?1"};
    RawStatement pendingLeft{db,
                             "SELECT 1 FROM steps WHERE parent_id = ?1 AND completiondate IS NULL LIMIT 1"};
    RawStatement pendingCount{db, "SELECT COUNT(*) FROM steps WHERE parent_id = ?1 AND myorder > 0"};
    RawStatement views{db, "SELECT MIN(views), MAX(views) FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND "
                           "priority = 0 AND completiondate IS NULL"};
    RawStatement shift{db,
                       "UPDATE steps SET myorder = myorder + ?2 WHERE parent_id = ?1 AND myorder BETWEEN ?3 "
                       "AND ?4"};
    RawStatement place{db, "UPDATE steps SET myorder = ?2, completiondate = ?3 WHERE step_id = ?1"};
    RawStatement order{db, "UPDATE steps SET myorder = ?2 WHERE step_id = ?1"};
    RawStatement goal{db, "UPDATE steps SET uchild = 1, completiondate = NULL WHERE step_id = ?1"};
    RawStatement add{
        db, "INSERT INTO steps (description, creationdate, uchild, myorder, parent_id, cat_id, views, "
            "bb, priority) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, 0, 0)"};
    RawStatement remove{db, "DELETE FROM steps WHERE step_id = ?1"};

    static int run(const RawStatement& s, std::initializer_list<qint64> args) { return rawRun(s, args); }
    void rowOf(int id) { run(row, {id}); }
    void shiftSteps(int by, qint64 low, qint64 high) { run(shift, {g.goal, by, low, high}); }
    void setPlace(int id, int o, const char* date) {
        sqlite3_bind_int(place.s, 1, id);
        sqlite3_bind_int(place.s, 2, o);
        if (date)
            sqlite3_bind_text(place.s, 3, date, -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(place.s, 3);
        sqlite3_step(place.s);
        sqlite3_reset(place.s);
    }
};

constexpr qint64 kLow = -1000000, kHigh = 1000000;

void RawTick(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    for (auto _ : st) {
        exec(r.db, "BEGIN");
        r.rowOf(r.g.first);
        r.rowOf(r.g.goal);
        r.shiftSteps(-1, 2, kHigh);
        r.shiftSteps(-1, kLow, 0);
        r.setPlace(r.g.first, 0, "2026-03-14 09:26:53");
        benchmark::DoNotOptimize(Raw::run(r.pendingLeft, {r.g.goal}));
        exec(r.db, "COMMIT");
        r.refresh.run({kCategory}, r.g.goal);
        st.PauseTiming();
        exec(r.db, "BEGIN");
        r.shiftSteps(1, kLow, -1);
        r.shiftSteps(1, 1, kHigh);
        r.setPlace(r.g.first, 1, nullptr);
        exec(r.db, "COMMIT");
        st.ResumeTiming();
    }
}

void RawAdd(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    for (auto _ : st) {
        exec(r.db, "BEGIN");
        r.rowOf(r.g.goal);
        const int count = Raw::run(r.pendingCount, {r.g.goal});
        Raw::run(r.views, {kCategory});
        Raw::run(r.goal, {r.g.goal});
        r.shiftSteps(1, count + 1, kHigh);
        const QByteArray name = QByteArrayLiteral("A new step");
        sqlite3_bind_text(r.add.s, 1, name.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(r.add.s, 2, "2026-03-14 09:26:53", -1, SQLITE_STATIC);
        sqlite3_bind_int(r.add.s, 3, count + 1);
        sqlite3_bind_int(r.add.s, 4, r.g.goal);
        sqlite3_bind_int(r.add.s, 5, kCategory);
        sqlite3_bind_int(r.add.s, 6, 10);
        sqlite3_step(r.add.s);
        sqlite3_reset(r.add.s);
        const int added = static_cast<int>(sqlite3_last_insert_rowid(r.db));
        exec(r.db, "COMMIT");
        r.refresh.run({kCategory}, r.g.goal, false);
        st.PauseTiming();
        Raw::run(r.remove, {added});
        st.ResumeTiming();
    }
}

void RawDrag(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    for (auto _ : st) {
        exec(r.db, "BEGIN");
        r.rowOf(r.g.last);
        Raw::run(r.pendingCount, {r.g.goal});
        r.shiftSteps(1, 1, kPending - 1);
        Raw::run(r.order, {r.g.last, 1});
        exec(r.db, "COMMIT");
        r.refresh.run({kCategory}, r.g.goal);
        st.PauseTiming();
        exec(r.db, "BEGIN");
        r.shiftSteps(-1, 2, kPending);
        Raw::run(r.order, {r.g.last, kPending});
        exec(r.db, "COMMIT");
        st.ResumeTiming();
    }
}

void timed(benchmark::internal::Benchmark* b) {
    b->Iterations(10);
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("tick a step done, with the lists and the board", Tick, timed);
    registerForEachSize("add a step, with the lists and the board", Add, timed);
    registerForEachSize("drag the last step to the first place, with the lists and the board", Drag, timed);
    registerForEachSize("Store/tick a step done", StoreTick, timed);
    registerForEachSize("Raw/tick a step done", RawTick, timed);
    registerForEachSize("Store/add a step", StoreAdd, timed);
    registerForEachSize("Raw/add a step", RawAdd, timed);
    registerForEachSize("Store/drag the last step to the first place", StoreDrag, timed);
    registerForEachSize("Raw/drag the last step to the first place", RawDrag, timed);
    return runWithRatiosInWindow(argc, argv, [] {});
}
