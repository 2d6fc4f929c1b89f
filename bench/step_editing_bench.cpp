// Editing the steps of a goal with 50 steps (25 pending, 25 done) on the generated store of 5,000 goals and
// 20,000 steps, every category shown with its completed goals: ticking a step done, adding a step, dragging
// the last pending step to the first place. Each is timed as the user meets it (the handler, the store's
// writes, the goal and step lists refilled, the board brought up to date in place, the repaint), and its
// store work alone beside the same reads and writes by hand-written SQLite statements, prepared once, in one
// transaction.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "store/StepEditing.h"
#include "ui/lists/ListFills.h"
#include "ui/lists/ListRows.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QLineEdit>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

constexpr int kCategory = 1;
constexpr int kPending = 25;
constexpr int kDone = 25;

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

struct Fixture : BenchFile {
    int goal = 0;
    int first = 0; // the step at order 1
    int last = 0;  // the step at order 25
    Fixture() : BenchFile(kBenchmarkStore, QStringLiteral("steps.rsd")) {
        connectStore();
        // The goal follows the 400 pending goals of category 1.
        exec(raw, "BEGIN");
        RawStatement row(raw,
                         "INSERT INTO steps (description, creationdate, completiondate, uchild, myorder, "
                         "parent_id, cat_id, views, bb, priority) VALUES (?1, '2026-01-01 10:00:00', ?2, "
                         "?3, ?4, ?5, ?6, 10, 0, 0)");
        const auto insert = [&](const char* name, int order, int parent, bool uchild) {
            sqlite3_bind_text(row.s, 1, name, -1, SQLITE_TRANSIENT);
            if (order < 1)
                sqlite3_bind_text(row.s, 2, "2026-02-01 10:00:00", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(row.s, 2);
            sqlite3_bind_int(row.s, 3, uchild ? 1 : 0);
            sqlite3_bind_int(row.s, 4, order);
            sqlite3_bind_int(row.s, 5, parent);
            sqlite3_bind_int(row.s, 6, kCategory);
            sqlite3_step(row.s);
            sqlite3_reset(row.s);
            return static_cast<int>(sqlite3_last_insert_rowid(raw));
        };
        goal = insert("Fifty steps", 401, 0, true);
        for (int k = 1; k <= kPending; ++k) {
            const int id = insert(QStringLiteral("Pending %1").arg(k).toUtf8().constData(), k, goal, false);
            if (k == 1) first = id;
            if (k == kPending) last = id;
        }
        for (int k = 0; k < kDone; ++k)
            insert(QStringLiteral("Done %1").arg(k).toUtf8().constData(), -k, goal, false);
        exec(raw, "COMMIT");

        winMain& w = winMain::get();
        w.viewdone->setChecked(true);
        DBpopulateCatsList();
        w.show();
        QApplication::processEvents();
        w.updateGrid(true); // a full board, kept in place by the edits
        QApplication::processEvents();
    }
    // The goal selected in the goal list, as the user has it before each edit, its step list without a
    // selection.
    void selectGoal() {
        ListBox* goals = winMain::get().GoalsBox;
        for (int r = 0; r < goals->listCount(); ++r) {
            if (goals->cell(r, GoalsBoxRow::Id) == QString::number(goal)) {
                goals->setListIndex(r);
                break;
            }
        }
        winMain::get().StepsBox->setListIndex(-1);
    }
    static int stepRow(int stepId) {
        ListBox* steps = winMain::get().StepsBox;
        for (int r = 0; r < steps->listCount(); ++r)
            if (steps->cell(r, StepsBoxRow::Id) == QString::number(stepId)) return r;
        return -1;
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

int newestStep() {
    return DBreturnInteger(
        {QStringLiteral("SELECT MAX(step_id) FROM steps WHERE parent_id = ?1"), {fx().goal}});
}

// --- As the user meets them -------------------------------------------------------------------------------

void Tick(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        fx().selectGoal();
        const int row = Fixture::stepRow(fx().first);
        st.ResumeTiming();
        w.StepsBox_CellClick(row, StepsBoxRow::Tick, 5, 5);
        QApplication::processEvents();
        st.PauseTiming();
        DBtickStep(fx().goal, fx().first); // reopened: the orders as they were
        st.ResumeTiming();
    }
}

void Add(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        fx().selectGoal();
        st.ResumeTiming();
        w.AddStep();
        w.StepsBox->activeEditor()->setText(QStringLiteral("A new step"));
        w.StepsBox->endEdit();
        QApplication::processEvents();
        st.PauseTiming();
        DBdeleteStep(fx().goal, newestStep());
        st.ResumeTiming();
    }
}

void Drag(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        fx().selectGoal();
        w.StepsBox->setListIndex(Fixture::stepRow(fx().last)); // the press on the dragged row selects it
        const int to = Fixture::stepRow(fx().first);
        st.ResumeTiming();
        w.StepsBox_DragReorderRows(to, -1);
        w.dragstepstimer->setMode(Timer::Mode::Off); // its action runs here, not 10 ms later
        w.dragstepstimer_Action();
        QApplication::processEvents();
        st.PauseTiming();
        DBmoveStep(fx().goal, fx().last, kPending);
        st.ResumeTiming();
    }
}

// --- The store work alone ---------------------------------------------------------------------------------

void StoreTick(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBtickStep(fx().goal, fx().first));
        st.PauseTiming();
        DBtickStep(fx().goal, fx().first);
        st.ResumeTiming();
    }
}

void StoreAdd(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBaddStep(fx().goal, QStringLiteral("A new step"), kPending + 1));
        st.PauseTiming();
        DBdeleteStep(fx().goal, newestStep());
        st.ResumeTiming();
    }
}

void StoreDrag(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBmoveStep(fx().goal, fx().last, 1));
        st.PauseTiming();
        DBmoveStep(fx().goal, fx().last, kPending);
        st.ResumeTiming();
    }
}

// By hand: the rows the edit reads, its writes, one transaction.
struct Raw {
    sqlite3* db = fx().raw;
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

    void rowOf(int id) { rawRun(row, {id}); }
    void shiftSteps(int by, qint64 low, qint64 high) { rawRun(shift, {fx().goal, by, low, high}); }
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

void RawTick(benchmark::State& st) {
    Raw r;
    for (auto _ : st) {
        exec(r.db, "BEGIN");
        r.rowOf(fx().first);
        r.rowOf(fx().goal);
        r.shiftSteps(-1, 2, kHigh);
        r.shiftSteps(-1, kLow, 0);
        r.setPlace(fx().first, 0, "2026-03-14 09:26:53");
        benchmark::DoNotOptimize(rawRun(r.pendingLeft, {fx().goal}));
        exec(r.db, "COMMIT");
        st.PauseTiming();
        exec(r.db, "BEGIN");
        r.shiftSteps(1, kLow, -1);
        r.shiftSteps(1, 1, kHigh);
        r.setPlace(fx().first, 1, nullptr);
        exec(r.db, "COMMIT");
        st.ResumeTiming();
    }
}

void RawAdd(benchmark::State& st) {
    Raw r;
    for (auto _ : st) {
        exec(r.db, "BEGIN");
        r.rowOf(fx().goal);
        const int count = rawRun(r.pendingCount, {fx().goal});
        rawRun(r.views, {kCategory});
        rawRun(r.goal, {fx().goal});
        r.shiftSteps(1, count + 1, kHigh);
        const QByteArray name = QByteArrayLiteral("A new step");
        sqlite3_bind_text(r.add.s, 1, name.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(r.add.s, 2, "2026-03-14 09:26:53", -1, SQLITE_STATIC);
        sqlite3_bind_int(r.add.s, 3, count + 1);
        sqlite3_bind_int(r.add.s, 4, fx().goal);
        sqlite3_bind_int(r.add.s, 5, kCategory);
        sqlite3_bind_int(r.add.s, 6, 10);
        sqlite3_step(r.add.s);
        sqlite3_reset(r.add.s);
        const int added = static_cast<int>(sqlite3_last_insert_rowid(r.db));
        exec(r.db, "COMMIT");
        st.PauseTiming();
        rawRun(r.remove, {added});
        st.ResumeTiming();
    }
}

void RawDrag(benchmark::State& st) {
    Raw r;
    for (auto _ : st) {
        exec(r.db, "BEGIN");
        r.rowOf(fx().last);
        rawRun(r.pendingCount, {fx().goal});
        r.shiftSteps(1, 1, kPending - 1);
        rawRun(r.order, {fx().last, 1});
        exec(r.db, "COMMIT");
        st.PauseTiming();
        exec(r.db, "BEGIN");
        r.shiftSteps(-1, 2, kPending);
        rawRun(r.order, {fx().last, kPending});
        exec(r.db, "COMMIT");
        st.ResumeTiming();
    }
}

void timed(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(Tick)->Name("tick a step done, with the lists and the board")->Apply(timed);
BENCHMARK(Add)->Name("add a step, with the lists and the board")->Apply(timed);
BENCHMARK(Drag)->Name("drag the last step to the first place, with the lists and the board")->Apply(timed);
BENCHMARK(StoreTick)->Name("Store/tick a step done")->Apply(timed);
BENCHMARK(RawTick)->Name("Raw/tick a step done")->Apply(timed);
BENCHMARK(StoreAdd)->Name("Store/add a step")->Apply(timed);
BENCHMARK(RawAdd)->Name("Raw/add a step")->Apply(timed);
BENCHMARK(StoreDrag)->Name("Store/drag the last step to the first place")->Apply(timed);
BENCHMARK(RawDrag)->Name("Raw/drag the last step to the first place")->Apply(timed);

int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
