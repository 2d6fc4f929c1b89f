// Editing the steps of a goal with 50 steps (25 pending, 25 done) on each generated store, every category
// shown with its completed goals: ticking a step done, adding a step, dragging
// the last pending step to the first place. Each is timed as the user meets it (the handler, the store's
// writes, the goal and step lists refilled, the board brought up to date in place, the repaint), and its
// store work alone beside the same reads and writes by hand-written SQLite statements, prepared once, in one
// transaction.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "store/StepEditing.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <map>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

constexpr int kCategory = 1;
constexpr int kPending = 25;
constexpr int kDone = 25;

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The goal of 50 steps added to a store: its id and those of its pending steps at orders 1 and 25.
struct Goal {
    int goal = 0;
    int first = 0; // the step at order 1
    int last = 0;  // the step at order 25
};
std::map<std::string, Goal>& goals() {
    static std::map<std::string, Goal> made;
    return made;
}

// Adds the goal after the pending goals of category 1.
void seed(sqlite3* raw, const StoreSize& size) {
    Goal& made = goals()[size.label];
    exec(raw, "BEGIN");
    RawStatement row(raw, "INSERT INTO steps (description, creationdate, completiondate, uchild, myorder, "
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
    const int pendingGoals = size.goals / size.categories * 4 / 5;
    made.goal = insert("Fifty steps", pendingGoals + 1, 0, true);
    for (int k = 1; k <= kPending; ++k) {
        const int id = insert(QStringLiteral("Pending %1").arg(k).toUtf8().constData(), k, made.goal, false);
        if (k == 1) made.first = id;
        if (k == kPending) made.last = id;
    }
    for (int k = 0; k < kDone; ++k)
        insert(QStringLiteral("Done %1").arg(k).toUtf8().constData(), -k, made.goal, false);
    exec(raw, "COMMIT");
}

// The window on that store with the goal added and a full board, kept in place by the edits.
const Goal& on(const StoreSize& size) {
    windowOn(size, seed);
    winMain& w = winMain::get();
    const auto& cells = w.boardView().state.gridstep;
    if (std::all_of(cells.begin(), cells.end(), [](int id) { return id == 0; })) {
        w.updateGrid(true);
        QApplication::processEvents();
    }
    return goals()[size.label];
}

// The goal selected in the goal list, as the user has it before each edit, its step list without a
// selection.
void selectGoal(const Goal& g) {
    ListBox* list = winMain::get().GoalsBox;
    for (int r = 0; r < list->listCount(); ++r) {
        if (list->cell(r, GoalsBoxRow::Id) == QString::number(g.goal)) {
            list->setListIndex(r);
            break;
        }
    }
    winMain::get().StepsBox->setListIndex(-1);
}
int stepRow(int stepId) {
    ListBox* steps = winMain::get().StepsBox;
    for (int r = 0; r < steps->listCount(); ++r)
        if (steps->cell(r, StepsBoxRow::Id) == QString::number(stepId)) return r;
    return -1;
}

int newestStep(const Goal& g) {
    return DBreturnInteger({QStringLiteral("SELECT MAX(step_id) FROM steps WHERE parent_id = ?1"), {g.goal}});
}

// --- As the user meets them -------------------------------------------------------------------------------

void Tick(benchmark::State& st, const StoreSize& size) {
    const Goal& g = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoal(g);
        const int row = stepRow(g.first);
        st.ResumeTiming();
        w.goalLists().StepsBox_CellClick(row, StepsBoxRow::Tick, 5, 5);
        QApplication::processEvents();
        st.PauseTiming();
        DBtickStep(g.goal, g.first); // reopened: the orders as they were
        st.ResumeTiming();
    }
}

void Add(benchmark::State& st, const StoreSize& size) {
    const Goal& g = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoal(g);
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
    const Goal& g = on(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoal(g);
        w.StepsBox->setListIndex(stepRow(g.last)); // the press on the dragged row selects it
        const int to = stepRow(g.first);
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

void StoreTick(benchmark::State& st, const StoreSize& size) {
    const Goal& g = on(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBtickStep(g.goal, g.first));
        st.PauseTiming();
        DBtickStep(g.goal, g.first);
        st.ResumeTiming();
    }
}

void StoreAdd(benchmark::State& st, const StoreSize& size) {
    const Goal& g = on(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBaddStep(g.goal, QStringLiteral("A new step"), kPending + 1));
        st.PauseTiming();
        DBdeleteStep(g.goal, newestStep(g));
        st.ResumeTiming();
    }
}

void StoreDrag(benchmark::State& st, const StoreSize& size) {
    const Goal& g = on(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBmoveStep(g.goal, g.last, 1));
        st.PauseTiming();
        DBmoveStep(g.goal, g.last, kPending);
        st.ResumeTiming();
    }
}

// By hand: the rows the edit reads, its writes, one transaction.
struct Raw {
    sqlite3* db;
    Goal g;
    explicit Raw(const StoreSize& size) : db(windowOn(size, seed).raw), g(on(size)) {}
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
