// Opening a consistent store and running both repair loops, beside SQLite's own quick check of the same file.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreOpening.h"

#include <sqlite3.h>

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

} // namespace

BENCHMARK(StoreOpen)->Name("Store/open and repair a consistent store")->Unit(benchmark::kMillisecond);
BENCHMARK(RawQuickCheck)->Name("Raw/open and repair a consistent store")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    path();
    return runWithRatios(argc, argv);
}
