// The goal store's common reads and writes beside the same work written by hand on bare indexed columns:
// statements prepared once and reused, the same rows read, the same commits, and an added goal removed again
// after each run on both sides.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"

#include <map>
#include <memory>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

// Times the goal store's common reads and writes against the same SQL run by hand on the raw
// connection of the same store file. Each benchmark first calls fx, which gives that size's
// fixture with the goal store connected. The Store side then calls DatabaseMethods. The Raw side
// prepares RawStatements once on the fixture's raw handle, then binds, steps and resets them in
// every iteration. Only the ripple and add pairs write. The ripple's second pass undoes its first,
// and each add deletes the highest step_id with the timer paused, so each write iteration starts
// on the rows the previous one found.
constexpr int kCat = 4;

struct Fixture : BenchFile {
    int goal = 0; // the 7th pending goal of category 4
    explicit Fixture(const StoreSize& size)
        : BenchFile(size, QStringLiteral("store-%1.rsd").arg(size.label)) {
        connectStore();
        // The top-level row (parent_id 0) of category 4 whose order is 7; the steps benchmarks
        // read this goal's children.
        goal = DBreturnInteger(
            {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND myorder = 7"),
             {kCat}});
    }
};

// The store of that size, the goal store connected to it.
Fixture& fx(const StoreSize& size) {
    return connectedFixture<Fixture>(size);
}

// --- a count of one category's pending goals ---
const char* const kCountSql = "SELECT * FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0";
void StoreCount(benchmark::State& st, const StoreSize& size) {
    fx(size);
    const SqlQuery q{QString::fromLatin1(kCountSql), {kCat}};
    for (auto _ : st)
        benchmark::DoNotOptimize(DBreturnCount(q));
}
// Counts by stepping every row of the same SQL text the store side is given; the reset after the
// loop lets the statement be bound and run again in the next iteration.
void RawCount(benchmark::State& st, const StoreSize& size) {
    RawStatement q(fx(size).raw, kCountSql);
    for (auto _ : st) {
        sqlite3_bind_int(q.s, 1, kCat);
        int n = 0;
        while (sqlite3_step(q.s) == SQLITE_ROW)
            ++n;
        sqlite3_reset(q.s);
        benchmark::DoNotOptimize(n);
    }
}

// --- the steps of one goal: their highest order ---
void StoreSteps(benchmark::State& st, const StoreSize& size) {
    const int goal = fx(size).goal;
    for (auto _ : st)
        benchmark::DoNotOptimize(DBreturnLastOrder(StoreQuery::stepsOfGoal(goal)));
}
// The highest order comes from a scan of every step row, not from MAX; starting at 0, a goal with
// no steps gives 0.
void RawSteps(benchmark::State& st, const StoreSize& size) {
    Fixture& f = fx(size);
    RawStatement q(f.raw, "SELECT myorder FROM steps WHERE parent_id = ?1");
    for (auto _ : st) {
        sqlite3_bind_int(q.s, 1, f.goal);
        int highest = 0;
        while (sqlite3_step(q.s) == SQLITE_ROW)
            highest = std::max(highest, sqlite3_column_int(q.s, 0));
        sqlite3_reset(q.s);
        benchmark::DoNotOptimize(highest);
    }
}

// --- the views range of a category's pending goals ---
const char* const kViewsSql =
    "SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND "
    "priority = ?2 ORDER BY step_id";
struct Range {
    int min = 0, max = 0;
};
// Only rows whose completiondate is NULL count. With none, the result is {0, 0}. Example views 5,
// 3, 8: 5 sets min to 5 and, through the else branch, max to 5; 3 lowers min to 3; 8 raises max to
// 8.
Range rawViews(sqlite3_stmt* q) {
    sqlite3_bind_int(q, 1, kCat);
    sqlite3_bind_int(q, 2, 0);
    Range r;
    while (sqlite3_step(q) == SQLITE_ROW) {
        if (sqlite3_column_type(q, 0) != SQLITE_NULL) continue;
        const int v = sqlite3_column_int(q, 1);
        if (r.min == 0) r.min = v;
        if (v < r.min)
            r.min = v;
        else if (v > r.max)
            r.max = v;
    }
    sqlite3_reset(q);
    return r;
}
void StoreViews(benchmark::State& st, const StoreSize& size) {
    fx(size);
    for (auto _ : st)
        benchmark::DoNotOptimize(DBreturnViews(kCat, false));
}
void RawViews(benchmark::State& st, const StoreSize& size) {
    RawStatement q(fx(size).raw, kViewsSql);
    for (auto _ : st) {
        const Range r = rawViews(q.s);
        // The range becomes text as min, midpoint and max. For 3 and 8 the midpoint is 3 + 5 / 2 =
        // 5, giving "3<*>5<*>8".
        benchmark::DoNotOptimize(
            QStringLiteral("%1<*>%2<*>%3").arg(r.min).arg(r.min + (r.max - r.min) / 2).arg(r.max));
    }
}

// --- a ripple over a category's pending goals, down and back up, each in its own transaction ---
void StoreRipple(benchmark::State& st, const StoreSize& size) {
    fx(size);
    const SqlQuery set = StoreQuery::goalsOfCategory(kCat);
    for (auto _ : st) {
        DBrippleStepRecord(set, true, 1, 0, QStringLiteral(">="));
        DBrippleStepRecord(set, false, 1, 0, QStringLiteral(">"));
    }
}
// Each update runs in its own BEGIN/COMMIT. The up pass moves orders 1, 2, 3 to 2, 3, 4, and the
// down pass lowers every order above 1, returning them to 1, 2, 3.
void RawRipple(benchmark::State& st, const StoreSize& size) {
    Fixture& f = fx(size);
    RawStatement up(f.raw, "UPDATE steps SET myorder = myorder + 1 WHERE parent_id = 0 AND cat_id = ?1 AND "
                           "myorder >= 1");
    RawStatement down(f.raw, "UPDATE steps SET myorder = myorder - 1 WHERE parent_id = 0 AND cat_id = ?1 AND "
                             "myorder > 1");
    RawStatement begin(f.raw, "BEGIN");
    RawStatement commit(f.raw, "COMMIT");
    for (auto _ : st) {
        for (sqlite3_stmt* q : {up.s, down.s}) {
            sqlite3_step(begin.s);
            sqlite3_reset(begin.s);
            sqlite3_bind_int(q, 1, kCat);
            sqlite3_step(q);
            sqlite3_reset(q);
            sqlite3_step(commit.s);
            sqlite3_reset(commit.s);
        }
    }
}

// --- an add with its commit (the views range read first), the goal removed again after each run ---
void removeAdded(benchmark::State& st, sqlite3* raw) {
    st.PauseTiming();
    rawExec(raw, "DELETE FROM steps WHERE step_id = (SELECT MAX(step_id) FROM steps)");
    st.ResumeTiming();
}
void StoreAdd(benchmark::State& st, const StoreSize& size) {
    Fixture& f = fx(size);
    for (auto _ : st) {
        DBaddNameRecord(QStringLiteral("Benchmark goal"), 999, false, 0, kCat);
        removeAdded(st, f.raw);
    }
}
// The views range is read inside the transaction, and the new row takes order 999 and views at the
// range's midpoint, all in one commit.
void RawAdd(benchmark::State& st, const StoreSize& size) {
    Fixture& f = fx(size);
    RawStatement views(f.raw, kViewsSql);
    RawStatement insert(f.raw,
                        "INSERT INTO steps (description, myorder, uchild, parent_id, creationdate, cat_id, "
                        "views, bb, priority) VALUES (?1, ?2, 0, 0, ?3, ?4, ?5, 0, 0)");
    RawStatement begin(f.raw, "BEGIN");
    RawStatement commit(f.raw, "COMMIT");
    for (auto _ : st) {
        sqlite3_step(begin.s);
        sqlite3_reset(begin.s);
        const Range r = rawViews(views.s);
        const QByteArray now =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(insert.s, 1, "Benchmark goal", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert.s, 2, 999);
        // SQLITE_TRANSIENT because now is a local rebuilt every iteration; the literal name can
        // stay SQLITE_STATIC.
        sqlite3_bind_text(insert.s, 3, now.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.s, 4, kCat);
        sqlite3_bind_int(insert.s, 5, r.min + (r.max - r.min) / 2);
        sqlite3_step(insert.s);
        sqlite3_reset(insert.s);
        sqlite3_step(commit.s);
        sqlite3_reset(commit.s);
        removeAdded(st, f.raw);
    }
}

} // namespace

int main(int argc, char** argv) {
    // No alert sink is set for the benchmark run.
    services::setAlerts(nullptr);
    registerForEachSize("Store/count of a category's pending goals", StoreCount);
    registerForEachSize("Raw/count of a category's pending goals", RawCount);
    registerForEachSize("Store/steps of one goal", StoreSteps);
    registerForEachSize("Raw/steps of one goal", RawSteps);
    registerForEachSize("Store/views range", StoreViews);
    registerForEachSize("Raw/views range", RawViews);
    registerForEachSize("Store/ripple over a category's pending goals", StoreRipple);
    registerForEachSize("Raw/ripple over a category's pending goals", RawRipple);
    registerForEachSize("Store/add a goal with its commit", StoreAdd);
    registerForEachSize("Raw/add a goal with its commit", RawAdd);
    return runWithRatios(argc, argv);
}
