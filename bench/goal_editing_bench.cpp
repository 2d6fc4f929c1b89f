// Editing goals in the goal list on each generated store, every category shown with its completed goals and a
// full board: ticking a goal done (a goal without steps, first of its category's pending goals), adding a
// goal after it (the name typed and committed), renaming a goal and deleting a goal with 20 steps. Each is
// timed as the user meets it (the handler, the store's writes, the goal and step lists refreshed, the board
// brought up to date in place, the repaint); the write is undone between iterations, outside the timing,
// through the store's own operations, and the lists shown again. Beside it, its store work (the store's
// operation and the reads of the refresh that follows) against the same writes by hand-written statements
// prepared once, in one transaction, and a read of only the changed rows.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/GoalEditing.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QLineEdit>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

// The deletion's confirmation, answered with "Delete"; an alert would be a failure of the run.
struct AnswerDelete : AlertPresenter {
    void alert(const QString& message) override { qFatal("%s", qPrintable(message)); }
    int ask(const QString&, const QString&, const QStringList&, int) override { return 0; }
};

int newestGoal() {
    return DBreturnInteger({QStringLiteral("SELECT MAX(step_id) FROM steps WHERE parent_id = 0"), {}});
}

// The two names a rename alternates between, so that every iteration changes the name.
QString renamed(int iteration) {
    return iteration % 2 == 0 ? QStringLiteral("No steps, renamed") : QStringLiteral("No steps");
}

// --- As the user meets them -------------------------------------------------------------------------------

void Tick(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = editWindowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        const int row = selectGoalRow(g.solo);
        st.ResumeTiming();
        w.goalLists().GoalsBox_CellClick(row, GoalsBoxRow::Tick, 5, 5);
        QApplication::processEvents();
        st.PauseTiming();
        DBtickGoal(g.solo); // reopened, the first of the pending goals
        st.ResumeTiming();
    }
}

void Add(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = editWindowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(g.solo);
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

void Rename(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = editWindowOn(size);
    winMain& w = winMain::get();
    int turn = 0;
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(g.solo);
        st.ResumeTiming();
        w.goalLists().GoalsBox_DoubleClick();
        w.GoalsBox->activeEditor()->setText(renamed(turn++));
        w.GoalsBox->endEdit();
        QApplication::processEvents();
    }
}

void Delete(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = editWindowOn(size);
    winMain& w = winMain::get();
    for (auto _ : st) {
        st.PauseTiming();
        selectGoalRow(g.heavy);
        st.ResumeTiming();
        w.DeleteGoal();
        QApplication::processEvents();
        st.PauseTiming();
        remakeHeavy(g);
        st.ResumeTiming();
    }
}

// --- The store work: the operation and the refresh's reads ------------------------------------------------

// The rows the goal list keeps read once, as the window has them before an edit (the hand-written side's
// writes, on its own connection, make the store read every category again).
EditGoals& warm(const StoreSize& size) {
    EditGoals& g = editWindowOn(size);
    refreshReads(g.solo);
    return g;
}

void StoreTick(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBtickGoal(g.solo));
        refreshReads(g.solo);
        st.PauseTiming();
        DBtickGoal(g.solo);
        st.ResumeTiming();
    }
}

void StoreAdd(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBaddGoal(kEditCategory, QStringLiteral("A new goal"), 2));
        refreshReads(g.solo, false); // the board is full: the goal list only
        st.PauseTiming();
        DBdeleteGoal(newestGoal());
        st.ResumeTiming();
    }
}

void StoreRename(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = warm(size);
    int turn = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBrenameGoal(g.solo, renamed(turn++)));
        refreshReads(g.solo, false); // not on the board
    }
}

void StoreDelete(benchmark::State& st, const StoreSize& size) {
    EditGoals& g = warm(size);
    for (auto _ : st) {
        benchmark::DoNotOptimize(DBdeleteGoal(g.heavy));
        refreshReads(g.fifty); // the goal that takes its row
        st.PauseTiming();
        remakeHeavy(g);
        st.ResumeTiming();
    }
}

// By hand: the rows the edit reads, its writes, one transaction, then the changed category's goal rows, the
// selected goal's steps and the board's refill. The shift reads the category's goals through the category's
// index, as the store's does ("+myorder": the index on the orders would walk every row).
struct Raw {
    explicit Raw(const StoreSize& size) : g(editWindowOn(size)), db(windowOn(size).raw), refresh(db) {}
    EditGoals& g;
    sqlite3* db;
    RawRefresh refresh;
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
    RawStatement rename{db, "UPDATE steps SET description = ?2 WHERE step_id = ?1"};
    RawStatement removeSteps{db, "DELETE FROM steps WHERE parent_id = ?1"};
    RawStatement remove{db, "DELETE FROM steps WHERE step_id = ?1"};

    static int run(const RawStatement& s, std::initializer_list<qint64> args) { return rawRun(s, args); }
    int orderOf(int id) { return run(row, {id}); }
    void shiftGoals(int by, qint64 low, qint64 high) { run(shift, {kEditCategory, by, low, high}); }
};

constexpr qint64 kLow = -1000000, kHigh = 1000000;

void RawTick(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        const int order = r.orderOf(r.g.solo);
        Raw::run(r.anyStep, {r.g.solo});
        r.shiftGoals(-1, order + 1, kHigh);
        r.shiftGoals(-1, kLow, 0);
        Raw::run(r.place, {r.g.solo});
        rawExec(r.db, "COMMIT");
        r.refresh.run({kEditCategory}, r.g.solo);
        st.PauseTiming();
        DBtickGoal(r.g.solo);
        st.ResumeTiming();
    }
}

void RawAdd(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        Raw::run(r.category, {kEditCategory});
        Raw::run(r.pendingCount, {kEditCategory});
        const int views = Raw::run(r.views, {kEditCategory});
        r.shiftGoals(1, 2, kHigh);
        Raw::run(r.add, {2, kEditCategory, views});
        const int added = static_cast<int>(sqlite3_last_insert_rowid(r.db));
        rawExec(r.db, "COMMIT");
        r.refresh.run({kEditCategory}, r.g.solo, false);
        st.PauseTiming();
        DBdeleteGoal(added);
        st.ResumeTiming();
    }
}

void RawRename(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    int turn = 0;
    for (auto _ : st) {
        const QByteArray name = renamed(turn++).toUtf8();
        rawExec(r.db, "BEGIN");
        r.orderOf(r.g.solo);
        sqlite3_bind_int(r.rename.s, 1, r.g.solo);
        sqlite3_bind_text(r.rename.s, 2, name.constData(), -1, SQLITE_STATIC);
        sqlite3_step(r.rename.s);
        sqlite3_reset(r.rename.s);
        rawExec(r.db, "COMMIT");
        r.refresh.run({kEditCategory}, r.g.solo, false);
    }
}

void RawDelete(benchmark::State& st, const StoreSize& size) {
    Raw r(size);
    for (auto _ : st) {
        rawExec(r.db, "BEGIN");
        const int order = r.orderOf(r.g.heavy);
        r.shiftGoals(-1, order + 1, kHigh);
        Raw::run(r.removeSteps, {r.g.heavy});
        Raw::run(r.remove, {r.g.heavy});
        rawExec(r.db, "COMMIT");
        r.refresh.run({kEditCategory}, r.g.fifty);
        st.PauseTiming();
        remakeHeavy(r.g);
        st.ResumeTiming();
    }
}

void timed(benchmark::internal::Benchmark* b) {
    b->Iterations(10);
}

} // namespace

int main(int argc, char** argv) {
    registerForEachSize("tick a goal done, with the lists and the board", Tick, timed);
    registerForEachSize("add a goal, with the lists and the board", Add, timed);
    registerForEachSize("rename a goal, with the lists and the board", Rename, timed);
    registerForEachSize("delete a goal with 20 steps, with the lists and the board", Delete, timed);
    registerForEachSize("Store/tick a goal done", StoreTick, timed);
    registerForEachSize("Raw/tick a goal done", RawTick, timed);
    registerForEachSize("Store/add a goal", StoreAdd, timed);
    registerForEachSize("Raw/add a goal", RawAdd, timed);
    registerForEachSize("Store/rename a goal", StoreRename, timed);
    registerForEachSize("Raw/rename a goal", RawRename, timed);
    registerForEachSize("Store/delete a goal with 20 steps", StoreDelete, timed);
    registerForEachSize("Raw/delete a goal with 20 steps", RawDelete, timed);
    return runWithRatiosInWindow(argc, argv, [] { services::setAlerts(std::make_shared<AnswerDelete>()); });
}
