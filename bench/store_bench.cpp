// The goal store's common reads and writes beside the same work written by hand on bare indexed columns.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"

#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

constexpr int kCat = 4;

struct Fixture : BenchFile {
    int goal = 0;
    Fixture() : BenchFile(QStringLiteral("store.rsd")) {
        goal = DBreturnInteger(
            {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND "
                            "myorder = 7"),
             {kCat}});
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

struct Raw : RawStatement {
    explicit Raw(const char* sql) : RawStatement(fx().raw, sql) {}
};

void exec(const char* sql) {
    sqlite3_exec(fx().raw, sql, nullptr, nullptr, nullptr);
}

// --- a count of one category's pending goals ---
void StoreCount(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(DBreturnCount(
            {QStringLiteral("SELECT * FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0"),
             {kCat}}));
}
void RawCount(benchmark::State& st) {
    for (auto _ : st) {
        Raw q("SELECT * FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0");
        sqlite3_bind_int(q.s, 1, kCat);
        int n = 0;
        while (sqlite3_step(q.s) == SQLITE_ROW)
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

// --- the steps of one goal ---
void StoreSteps(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(DBreturnLastOrder(StoreQuery::stepsOfGoal(fx().goal)));
}
void RawSteps(benchmark::State& st) {
    for (auto _ : st) {
        Raw q("SELECT myorder FROM steps WHERE parent_id = ?1");
        sqlite3_bind_int(q.s, 1, fx().goal);
        int highest = 0;
        while (sqlite3_step(q.s) == SQLITE_ROW)
            highest = std::max(highest, sqlite3_column_int(q.s, 0));
        benchmark::DoNotOptimize(highest);
    }
}

// --- the views range ---
void StoreViews(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(DBreturnViews(kCat, false));
}
void RawViews(benchmark::State& st) {
    for (auto _ : st) {
        Raw q("SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND priority = 0 "
              "ORDER BY step_id");
        sqlite3_bind_int(q.s, 1, kCat);
        int min = 0, max = 0;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            if (sqlite3_column_type(q.s, 0) != SQLITE_NULL) continue;
            const int v = sqlite3_column_int(q.s, 1);
            if (min == 0) min = v;
            if (v < min)
                min = v;
            else if (v > max)
                max = v;
        }
        benchmark::DoNotOptimize(QStringLiteral("%1<*>%2<*>%3").arg(min).arg(min + (max - min) / 2).arg(max));
    }
}

// --- a ripple over a category's pending goals, down and back up ---
void StoreRipple(benchmark::State& st) {
    const SqlQuery set = StoreQuery::goalsOfCategory(kCat);
    for (auto _ : st) {
        DBrippleStepRecord(set, true, 1, 0, QStringLiteral(">="));
        DBrippleStepRecord(set, false, 1, 0, QStringLiteral(">"));
    }
}
void RawRipple(benchmark::State& st) {
    for (auto _ : st) {
        for (const char* sql :
             {"UPDATE steps SET myorder = myorder + 1 WHERE parent_id = 0 AND cat_id = ?1 AND "
              "myorder >= 1",
              "UPDATE steps SET myorder = myorder - 1 WHERE parent_id = 0 AND cat_id = ?1 AND "
              "myorder > 1"}) {
            exec("BEGIN");
            Raw q(sql);
            sqlite3_bind_int(q.s, 1, kCat);
            sqlite3_step(q.s);
            exec("COMMIT");
        }
    }
}

// --- an add with its commit ---
void StoreAdd(benchmark::State& st) {
    for (auto _ : st)
        DBaddNameRecord(QStringLiteral("Benchmark goal"), 999, false, 0, kCat);
}
void RawAdd(benchmark::State& st) {
    for (auto _ : st) {
        exec("BEGIN");
        Raw v("SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND priority = 0");
        sqlite3_bind_int(v.s, 1, kCat);
        int min = 0, max = 0;
        while (sqlite3_step(v.s) == SQLITE_ROW) {
            if (sqlite3_column_type(v.s, 0) != SQLITE_NULL) continue;
            const int x = sqlite3_column_int(v.s, 1);
            if (min == 0) min = x;
            if (x < min)
                min = x;
            else if (x > max)
                max = x;
        }
        Raw ins(
            "INSERT INTO steps (description, creationdate, uchild, myorder, parent_id, cat_id, views, bb, "
            "priority) VALUES ('Benchmark goal', '2026-01-01 10:00:00', 0, 999, 0, ?1, ?2, 0, 0)");
        sqlite3_bind_int(ins.s, 1, kCat);
        sqlite3_bind_int(ins.s, 2, min + (max - min) / 2);
        sqlite3_step(ins.s);
        exec("COMMIT");
    }
}

} // namespace

BENCHMARK(StoreCount)->Name("Store/count of a category's pending goals");
BENCHMARK(RawCount)->Name("Raw/count of a category's pending goals");
BENCHMARK(StoreSteps)->Name("Store/steps of one goal");
BENCHMARK(RawSteps)->Name("Raw/steps of one goal");
BENCHMARK(StoreViews)->Name("Store/views range");
BENCHMARK(RawViews)->Name("Raw/views range");
BENCHMARK(StoreRipple)->Name("Store/ripple over 400 pending goals");
BENCHMARK(RawRipple)->Name("Raw/ripple over 400 pending goals");
BENCHMARK(StoreAdd)->Name("Store/add a goal with its commit");
BENCHMARK(RawAdd)->Name("Raw/add a goal with its commit");

int main(int argc, char** argv) {
    services::setAlerts(nullptr);
    fx();
    return runWithRatios(argc, argv);
}
