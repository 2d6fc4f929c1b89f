// Editing goals in the goal list on the generated store of 5,000 goals and 20,000 steps, every category shown
// with its completed goals: completing a goal (a goal without steps among the 400 pending goals of its
// category), adding a goal after it, deleting a goal with 20 steps. Each is timed as the user meets it (the
// handler, the store's writes, the goal and step lists refilled, the board brought up to date in place, the
// repaint), and its store work alone beside the same reads and writes by hand-written SQLite statements,
// prepared once, in one transaction.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/GoalEditing.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QLineEdit>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

constexpr int kCategory = 1;
constexpr int kSteps = 20;

// The deletion's confirmation, answered with "Delete"; an alert would be a failure of the run.
struct AnswerDelete : AlertPresenter {
    void alert(const QString& message) override { qFatal("%s", qPrintable(message)); }
    int ask(const QString&, const QString&, const QStringList&, int) override { return 0; }
};

// The benchmark store, or the ten-times one when QM_BENCH_STORE says "50k".
const StoreSize& storeSize() {
    return qgetenv("QM_BENCH_STORE") == kTenTimesStore.label ? kTenTimesStore : kBenchmarkStore;
}

struct Fixture : BenchFile {
    int solo = 0;  // a pending goal without steps
    int heavy = 0; // a pending goal with 20 steps, made again after each deletion
    RawStatement row{raw, "INSERT INTO steps (description, creationdate, completiondate, uchild, myorder, "
                          "parent_id, cat_id, views, bb, priority) VALUES (?1, '2026-01-01 10:00:00', NULL, "
                          "?2, ?3, ?4, ?5, 10, 0, 0)"};
    Fixture() : BenchFile(storeSize(), QStringLiteral("goals.rsd")) {
        services::setAlerts(std::make_shared<AnswerDelete>());
        connectStore();
        solo = insert("No steps", 401, 0, false);
        makeHeavy();
        winMain& w = winMain::get();
        w.viewdone->setChecked(true);
        winMain::get().DBpopulateCatsList();
        w.show();
        QApplication::processEvents();
        w.updateGrid(true); // a full board, kept in place by the edits
        QApplication::processEvents();
    }
    int insert(const char* name, int order, int parent, bool uchild) {
        sqlite3_bind_text(row.s, 1, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(row.s, 2, uchild ? 1 : 0);
        sqlite3_bind_int(row.s, 3, order);
        sqlite3_bind_int(row.s, 4, parent);
        sqlite3_bind_int(row.s, 5, kCategory);
        sqlite3_step(row.s);
        sqlite3_reset(row.s);
        return static_cast<int>(sqlite3_last_insert_rowid(raw));
    }
    // The goal with 20 steps after the category's last pending goal.
    void makeHeavy() {
        const int last = DBreturnInteger(
            {QStringLiteral("SELECT MAX(myorder) FROM steps WHERE parent_id = 0 AND cat_id = ?1"),
             {kCategory}});
        rawExec(raw, "BEGIN");
        heavy = insert("Twenty steps", last + 1, 0, true);
        for (int k = 1; k <= kSteps; ++k)
            insert("A step", k, heavy, false);
        rawExec(raw, "COMMIT");
    }
    // The goal selected in the goal list, as the user has it before each edit; the list shows the store as
    // the last iteration left it.
    static int select(int goal) {
        winMain::get().DBpopulateGoalsBox();
        ListBox* goals = winMain::get().GoalsBox;
        for (int r = 0; r < goals->listCount(); ++r) {
            if (goals->cell(r, GoalsBoxRow::Id) == QString::number(goal)) {
                goals->setListIndex(r);
                return r;
            }
        }
        return -1;
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

int newestGoal() {
    return DBreturnInteger({QStringLiteral("SELECT MAX(step_id) FROM steps WHERE parent_id = 0"), {}});
}

// --- As the user meets them -------------------------------------------------------------------------------

void Complete(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        const int row = Fixture::select(fx().solo);
        st.ResumeTiming();
        w.goalLists().GoalsBox_CellClick(row, GoalsBoxRow::Tick, 5, 5);
        QApplication::processEvents();
        st.PauseTiming();
        DBtickGoal(fx().solo); // reopened, the first of the pending goals
        st.ResumeTiming();
    }
}

void Add(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        Fixture::select(fx().solo);
        st.ResumeTiming();
        w.AddGoal();
        w.GoalsBox->activeEditor()->setText(QStringLiteral("A new goal"));
        w.GoalsBox->endEdit();
        QApplication::processEvents();
        st.PauseTiming();
        DBdeleteGoal(newestGoal());
        st.ResumeTiming();
    }
}

void Delete(benchmark::State& st) {
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        Fixture::select(fx().heavy);
        st.ResumeTiming();
        w.DeleteGoal();
        QApplication::processEvents();
        st.PauseTiming();
        fx().makeHeavy();
        st.ResumeTiming();
    }
}

// --- The store work alone ---------------------------------------------------------------------------------

void StoreComplete(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBtickGoal(fx().solo));
        st.PauseTiming();
        DBtickGoal(fx().solo);
        st.ResumeTiming();
    }
}

void StoreAdd(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBaddGoal(kCategory, QStringLiteral("A new goal"), 2));
        st.PauseTiming();
        DBdeleteGoal(newestGoal());
        st.ResumeTiming();
    }
}

void StoreDelete(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBdeleteGoal(fx().heavy));
        st.PauseTiming();
        fx().makeHeavy();
        st.ResumeTiming();
    }
}

// By hand: the rows the edit reads, its writes, one transaction. The shift reads the category's goals through
// the category's index, as the store's does ("+myorder": the index on the orders would walk every row).
struct Raw {
    sqlite3* db = fx().raw;
    RawStatement row{db, "SELECT myorder, parent_id, cat_id, priority FROM steps WHERE step_id = ?1"};
    RawStatement anyStep{db, "SELECT 1 FROM steps WHERE parent_id = ?1 LIMIT 1"};
    RawStatement category{db, "SELECT 1 FROM categories WHERE category_id = ?1"};
    RawStatement pendingCount{db, "SELECT COUNT(*) FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND "
                                  "myorder > 0"};
    RawStatement views{db, "SELECT MIN(views), MAX(views) FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND "
                           "priority = 0 AND completiondate IS NULL"};
    RawStatement shift{db, "UPDATE steps SET myorder = myorder + ?2 WHERE parent_id = 0 AND cat_id = ?1 AND "
                           "+myorder BETWEEN ?3 AND ?4"};
    RawStatement place{db, "UPDATE steps SET myorder = 0, completiondate = '2026-03-14 09:26:53' WHERE "
                           "step_id = ?1"};
    RawStatement add{
        db, "INSERT INTO steps (description, creationdate, uchild, myorder, parent_id, cat_id, views, "
            "bb, priority) VALUES ('A new goal', '2026-03-14 09:26:53', 0, ?1, 0, ?2, ?3, 0, 0)"};
    RawStatement removeSteps{db, "DELETE FROM steps WHERE parent_id = ?1"};
    RawStatement remove{db, "DELETE FROM steps WHERE step_id = ?1"};

    static int run(const RawStatement& s, std::initializer_list<qint64> args) { return rawRun(s, args); }
    int orderOf(int id) { return run(row, {id}); }
    void shiftGoals(int by, qint64 low, qint64 high) { run(shift, {kCategory, by, low, high}); }
};

constexpr qint64 kLow = -1000000, kHigh = 1000000;

void RawComplete(benchmark::State& st) {
    Raw r;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        const int order = r.orderOf(fx().solo);
        Raw::run(r.anyStep, {fx().solo});
        r.shiftGoals(-1, order + 1, kHigh);
        r.shiftGoals(-1, kLow, 0);
        Raw::run(r.place, {fx().solo});
        rawExec(r.db, "COMMIT");
        st.PauseTiming();
        DBtickGoal(fx().solo);
        st.ResumeTiming();
    }
}

void RawAdd(benchmark::State& st) {
    Raw r;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        Raw::run(r.category, {kCategory});
        Raw::run(r.pendingCount, {kCategory});
        const int views = Raw::run(r.views, {kCategory});
        r.shiftGoals(1, 2, kHigh);
        Raw::run(r.add, {2, kCategory, views});
        const int added = static_cast<int>(sqlite3_last_insert_rowid(r.db));
        rawExec(r.db, "COMMIT");
        st.PauseTiming();
        DBdeleteGoal(added);
        st.ResumeTiming();
    }
}

void RawDelete(benchmark::State& st) {
    Raw r;
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        const int order = r.orderOf(fx().heavy);
        r.shiftGoals(-1, order + 1, kHigh);
        Raw::run(r.removeSteps, {fx().heavy});
        Raw::run(r.remove, {fx().heavy});
        rawExec(r.db, "COMMIT");
        st.PauseTiming();
        fx().makeHeavy();
        st.ResumeTiming();
    }
}

void timed(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(Complete)->Name("complete a goal, with the lists and the board")->Apply(timed);
BENCHMARK(Add)->Name("add a goal, with the lists and the board")->Apply(timed);
BENCHMARK(Delete)->Name("delete a goal with 20 steps, with the lists and the board")->Apply(timed);
BENCHMARK(StoreComplete)->Name("Store/complete a goal")->Apply(timed);
BENCHMARK(RawComplete)->Name("Raw/complete a goal")->Apply(timed);
BENCHMARK(StoreAdd)->Name("Store/add a goal")->Apply(timed);
BENCHMARK(RawAdd)->Name("Raw/add a goal")->Apply(timed);
BENCHMARK(StoreDelete)->Name("Store/delete a goal with 20 steps")->Apply(timed);
BENCHMARK(RawDelete)->Name("Raw/delete a goal with 20 steps")->Apply(timed);

int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
