// Opening a consistent store and running both repair loops, beside SQLite's own quick check of the same file;
// and opening a broken store of 12,000 rows (a gap of 400 among one category's goals, one step at 1e9) as
// start-up does, beside the same check, read and writes by hand.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"

#include <QDir>
#include <QFile>
#include <map>
#include <sqlite3.h>
#include <vector>

using namespace DatabaseMethods;

namespace {

const QString& path() {
    static const QString p = [] {
        const QString file = BenchStore::folder() + QStringLiteral("/opening.rsd");
        BenchStore::generate(file);
        return file;
    }();
    return p;
}

void StoreOpen(benchmark::State& st) {
    for (auto _ : st) {
        DBconnect(path());
        const bool steps = StoreOpening::repairUntilSettled(DBcheckStepOrder);
        const bool goals = StoreOpening::repairUntilSettled(DBcheckNameOrder);
        benchmark::DoNotOptimize(steps && goals);
        DBclose();
    }
}

void RawQuickCheck(benchmark::State& st) {
    for (auto _ : st) {
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

// 2,400 goals with 9,600 steps; in category 1 every goal from order 100 on moves 400 places up, and one step
// of its first goal moves to 1e9.
const QString& brokenPath() {
    static const QString p = [] {
        const QString file = BenchStore::folder() + QStringLiteral("/broken.rsd");
        BenchStore::generate(file, 2400, 9600);
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(
            db,
            "UPDATE steps SET myorder = myorder + 400 WHERE parent_id = 0 AND cat_id = 1 AND myorder >= 100; "
            "UPDATE steps SET myorder = 1000000000 WHERE step_id = (SELECT MAX(step_id) FROM steps WHERE "
            "parent_id = (SELECT MIN(step_id) FROM steps WHERE parent_id = 0 AND cat_id = 1))",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return p;
}

// A fresh copy of the broken store for each run: opening repairs it.
QString freshBrokenCopy(benchmark::State& st) {
    st.PauseTiming();
    const QString work = BenchStore::folder() + QStringLiteral("/Quillmarch/QuillmarchData.rsd");
    QFile::remove(work);
    QFile::copy(brokenPath(), work);
    st.ResumeTiming();
    return work;
}

void StoreOpenBroken(benchmark::State& st) {
    qputenv("XDG_DATA_HOME", BenchStore::folder().toUtf8());
    QDir().mkpath(StoreOpening::folder());
    for (auto _ : st) {
        freshBrokenCopy(st);
        OpenFlags flags;
        StoreOpening::opendatabase(OpenHooks{}, flags);
        benchmark::DoNotOptimize(flags.dbcheck);
        DBclose();
    }
}

// By hand: the page check, one read of every sibling set in walk order, and one transaction that gives each
// set consecutive orders from its first, through one prepared UPDATE.
void RawOpenBroken(benchmark::State& st) {
    for (auto _ : st) {
        const QByteArray path = freshBrokenCopy(st).toUtf8();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr);
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT parent_id, cat_id, step_id, myorder FROM steps ORDER BY parent_id, cat_id, "
            "myorder, step_id",
            -1, &read, nullptr);
        std::vector<std::pair<sqlite3_int64, sqlite3_int64>> writes;
        sqlite3_int64 parent = -1, cat = -1, next = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            const sqlite3_int64 p = sqlite3_column_int64(read, 0), c = sqlite3_column_int64(read, 1);
            const sqlite3_int64 order = sqlite3_column_int64(read, 3);
            if (p != parent || (p == 0 && c != cat))
                next = order;
            else if (order != next)
                writes.push_back({sqlite3_column_int64(read, 2), next});
            parent = p;
            cat = c;
            ++next;
        }
        sqlite3_finalize(read);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(db, "UPDATE steps SET myorder = ?1 WHERE step_id = ?2", -1, &write, nullptr);
        for (const auto& [id, order] : writes) {
            sqlite3_bind_int64(write, 1, order);
            sqlite3_bind_int64(write, 2, id);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(write);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

} // namespace

BENCHMARK(StoreOpenBroken)
    ->Name("Store/open a broken store of 12,000 rows")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(RawOpenBroken)
    ->Name("Raw/open a broken store of 12,000 rows")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(StoreOpen)->Name("Store/open and repair a consistent store")->Unit(benchmark::kMillisecond);
BENCHMARK(RawQuickCheck)->Name("Raw/open and repair a consistent store")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    path();
    brokenPath();
    return runWithRatios(argc, argv);
}
