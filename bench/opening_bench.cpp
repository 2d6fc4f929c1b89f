// Opening the goal store, beside the same work written by hand with a single pass over the table that checks
// the same orders:
// - open and check a consistent store: the connection (with its write test) and the order repair of opening;
// - opening as start-up does (the page check, the file's size against its pages, each index's entries against
//   its table's rows, and the schema check too), on a consistent store and on a broken
//   one (in category 1 every goal from order 100 on, or from the middle of fewer than 200 pending goals on,
//   moved 400 places up, and the last pending step of its first pending goal with steps moved to 1e9), which
//   a fresh copy gives each run.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <vector>

using namespace DatabaseMethods;

namespace {

QString workFolder() {
    return BenchStore::folder() + QStringLiteral("/Quillmarch");
}

const QString& brokenTemplate(const StoreSize& size) {
    static std::map<std::string, QString> paths;
    QString& p = paths[size.label];
    if (p.isEmpty()) {
        p = BenchStore::copy(size, QStringLiteral("broken-%1.rsd").arg(size.label));
        sqlite3* db = nullptr;
        sqlite3_open(p.toUtf8().constData(), &db);
        rawExec(
            db,
            "UPDATE steps SET myorder = myorder + 400 WHERE parent_id = 0 AND cat_id = 1 AND myorder >= "
            "MIN(100, (SELECT COUNT(*) FROM steps WHERE parent_id = 0 AND cat_id = 1 AND myorder > 0) / 2 "
            "+ 1)");
        rawExec(
            db,
            "UPDATE steps SET myorder = 1000000000 WHERE step_id = (SELECT step_id FROM steps WHERE "
            "parent_id = (SELECT MIN(step_id) FROM steps WHERE parent_id = 0 AND cat_id = 1 AND myorder > "
            "0 AND uchild = 1) ORDER BY myorder DESC, step_id DESC LIMIT 1)");
        sqlite3_close(db);
    }
    return p;
}

// The store file that opening finds, a copy of `from`.
QString placeStore(const QString& from) {
    const QString work = StoreOpening::file();
    QFile::remove(work);
    QFile::copy(from, work);
    return work;
}
void placeStoreUntimed(benchmark::State& st, const QString& from) {
    st.PauseTiming();
    placeStore(from);
    st.ResumeTiming();
}

// --- by hand
// -------------------------------------------------------------------------------------------------

sqlite3* rawOpen(const QByteArray& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // What the store's connection does: read the schema, and take the write lock and let it go again.
    rawExec(db, "SELECT count(*) FROM sqlite_master");
    rawExec(db, "BEGIN IMMEDIATE");
    rawExec(db, "PRAGMA user_version = 0");
    rawExec(db, "ROLLBACK");
    return db;
}

void rawPageAndSchemaCheck(sqlite3* db) {
    rawExec(db, "PRAGMA quick_check");
    rawExec(db, "PRAGMA page_count");
    rawExec(db, "PRAGMA page_size");
    rawExec(db, "SELECT count(*) FROM steps NOT INDEXED");
    rawExec(db, "SELECT count(*) FROM categories NOT INDEXED");
    const auto countIndex = [db](const char* table, const char* column) {
        rawExec(db,
                QStringLiteral("SELECT (SELECT count(*) FROM %1 INDEXED BY %2_%1_Index WHERE %2 IS NULL) + "
                               "(SELECT count(*) FROM %1 INDEXED BY %2_%1_Index WHERE %2 IS NOT NULL)")
                    .arg(QLatin1String(table), QLatin1String(column))
                    .toUtf8()
                    .constData());
    };
    for (const char* column : {"step_id", "parent_id", "cat_id", "myorder", "description", "uchild"})
        countIndex("steps", column);
    for (const char* column : {"category_id", "myorder"})
        countIndex("categories", column);
    RawStatement columns(db, "SELECT name FROM pragma_table_info(?1)");
    for (const char* table : {"categories", "steps", "backburners", "excuses"}) {
        sqlite3_bind_text(columns.s, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(columns.s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(columns.s, 0));
        sqlite3_reset(columns.s);
    }
}

// One pass over the table: every row's set (a step's goal, a goal's category), order and id, sorted in memory
// into the sets. A set is in order when its orders, read ascending, follow each other by one; a goal with
// steps is pending exactly when one of its steps is. A set out of order gets consecutive orders from its
// first, written in one transaction.
struct Row {
    sqlite3_int64 set, order, id;
    bool operator<(const Row& o) const {
        return set != o.set ? set < o.set : order != o.order ? order < o.order : id < o.id;
    }
};

int rawCheckAndRepair(sqlite3* db) {
    std::vector<Row> steps, goals;
    {
        RawStatement read(db, "SELECT parent_id, cat_id, step_id, myorder FROM steps");
        while (sqlite3_step(read.s) == SQLITE_ROW) {
            const sqlite3_int64 parent = sqlite3_column_int64(read.s, 0);
            if (sqlite3_column_type(read.s, 0) == SQLITE_NULL || parent < 0) continue;
            const Row r{parent == 0 ? sqlite3_column_int64(read.s, 1) : parent,
                        sqlite3_column_int64(read.s, 3), sqlite3_column_int64(read.s, 2)};
            (parent == 0 ? goals : steps).push_back(r);
        }
    }
    std::sort(steps.begin(), steps.end());
    std::sort(goals.begin(), goals.end());
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> writes;
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> lastStep; // goal, its highest step order
    const auto walk = [&](const std::vector<Row>& rows, bool areGoals) {
        for (size_t i = 0; i < rows.size();) {
            size_t end = i;
            bool broken = false;
            while (end < rows.size() && rows[end].set == rows[i].set) {
                if (end > i && rows[end].order != rows[end - 1].order + 1) broken = true;
                if (areGoals) {
                    const auto found =
                        std::lower_bound(lastStep.begin(), lastStep.end(),
                                         std::pair<sqlite3_int64, sqlite3_int64>(rows[end].id, INT64_MIN));
                    if (found != lastStep.end() && found->first == rows[end].id &&
                        (found->second >= 1) != (rows[end].order >= 1))
                        broken = true;
                }
                ++end;
            }
            if (broken)
                for (size_t k = i; k < end; ++k)
                    if (rows[k].order != rows[i].order + static_cast<sqlite3_int64>(k - i))
                        writes.push_back({rows[k].id, rows[i].order + static_cast<sqlite3_int64>(k - i)});
            if (!areGoals) lastStep.push_back({rows[i].set, std::max<sqlite3_int64>(0, rows[end - 1].order)});
            i = end;
        }
    };
    walk(steps, false);
    walk(goals, true);
    if (!writes.empty()) {
        rawExec(db, "BEGIN");
        RawStatement write(db, "UPDATE steps SET myorder = ?1 WHERE step_id = ?2");
        for (const auto& [id, order] : writes) {
            sqlite3_bind_int64(write.s, 1, order);
            sqlite3_bind_int64(write.s, 2, id);
            sqlite3_step(write.s);
            sqlite3_reset(write.s);
        }
        rawExec(db, "COMMIT");
    }
    return static_cast<int>(writes.size());
}

// --- the benchmarks
// ------------------------------------------------------------------------------------------

void StoreOpenCheck(benchmark::State& st, const StoreSize& size) {
    const QString path = BenchStore::copy(size, QStringLiteral("consistent-%1.rsd").arg(size.label));
    for (auto _ : st) {
        static_cast<void>(DBconnect(path));
        benchmark::DoNotOptimize(DBsettleOrders());
        DBclose();
    }
}
void RawOpenCheck(benchmark::State& st, const StoreSize& size) {
    const QByteArray path =
        BenchStore::copy(size, QStringLiteral("consistent-%1.rsd").arg(size.label)).toUtf8();
    for (auto _ : st) {
        sqlite3* db = rawOpen(path);
        benchmark::DoNotOptimize(rawCheckAndRepair(db));
        sqlite3_close(db);
    }
}

void OpenAsStartUp(benchmark::State& st, const QString& from, bool fresh) {
    placeStore(from);
    for (auto _ : st) {
        if (fresh) placeStoreUntimed(st, from);
        OpenFlags flags;
        StoreOpening::opendatabase(OpenHooks{}, flags);
        benchmark::DoNotOptimize(flags.dbcheck);
        DBclose();
    }
}
void RawOpenAsStartUp(benchmark::State& st, const QString& from, bool fresh) {
    const QByteArray path = placeStore(from).toUtf8();
    for (auto _ : st) {
        if (fresh) placeStoreUntimed(st, from);
        sqlite3* db = rawOpen(path);
        rawPageAndSchemaCheck(db);
        benchmark::DoNotOptimize(rawCheckAndRepair(db));
        sqlite3_close(db);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("XDG_DATA_HOME", BenchStore::folder().toUtf8());
    services::setAlerts(nullptr);
    QDir().mkpath(workFolder());
    registerForEachSize("Store/open and check a consistent store", StoreOpenCheck);
    registerForEachSize("Raw/open and check a consistent store", RawOpenCheck);
    registerForEachSize(
        "Store/opening as start-up does, consistent store",
        [](benchmark::State& st, const StoreSize& s) { OpenAsStartUp(st, BenchStore::cached(s), false); });
    registerForEachSize(
        "Raw/opening as start-up does, consistent store",
        [](benchmark::State& st, const StoreSize& s) { RawOpenAsStartUp(st, BenchStore::cached(s), false); });
    registerForEachSize(
        "Store/opening as start-up does, broken store",
        [](benchmark::State& st, const StoreSize& s) { OpenAsStartUp(st, brokenTemplate(s), true); });
    registerForEachSize(
        "Raw/opening as start-up does, broken store",
        [](benchmark::State& st, const StoreSize& s) { RawOpenAsStartUp(st, brokenTemplate(s), true); });
    for (const StoreSize& s : kStoreSizes)
        brokenTemplate(s);
    return runWithRatios(argc, argv);
}
