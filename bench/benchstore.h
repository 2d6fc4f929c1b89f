#pragma once
// The generated goal stores of the benchmarks, and the runner that prints each store figure beside the same
// work done by hand.
//
// Two stores: the benchmark store (5,000 goals with 20,000 steps in 10 categories) and one ten times its size
// (50,000 goals with 200,000 steps in 40 categories). Each is generated once and kept under the build folder;
// a benchmark works on its own copy, so that what it writes never reaches the next run.
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

struct StoreSize {
    const char* label; // "5k" or "50k": the goals, in thousands
    int categories;
    int goals;
    int steps;
};
inline constexpr StoreSize kBenchmarkStore{"5k", 10, 5000, 20000};
inline constexpr StoreSize kTenTimesStore{"50k", 40, 50000, 200000};
inline constexpr StoreSize kStoreSizes[] = {kBenchmarkStore, kTenTimesStore};

struct BenchStore {
    // Builds the file (schema, rows) at `path` and leaves the store closed. Every category holds the same
    // number of goals, four fifths of them pending; every goal has the same number of steps; the orders are
    // consistent.
    static void generate(const QString& path, int goals, int steps, int categories);
    static void generate(const QString& path, const StoreSize& size);
    // The store of that size, generated at the first call of any run and kept under the build folder.
    static QString cached(const StoreSize& size);
    // A fresh copy of it named `fileName` in the run's folder.
    static QString copy(const StoreSize& size, const QString& fileName);
    // A temporary folder for the run.
    static QString folder();
};

struct sqlite3;
struct sqlite3_stmt;

// A copy of a generated store opened twice: by the goal store (DatabaseMethods::DB) and by a plain sqlite3
// connection for the hand-written side of each comparison.
struct BenchFile {
    QString path;
    sqlite3* raw = nullptr;
    BenchFile(const StoreSize& size, const QString& fileName);
    ~BenchFile();
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    // Makes this file the goal store's open one (a no-op when it is already).
    void connectStore();
};

// One hand-written statement, prepared once and finalized at the end of its scope.
struct RawStatement {
    sqlite3_stmt* s = nullptr;
    RawStatement(sqlite3* db, const char* sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
};
void rawExec(sqlite3* db, const char* sql);
// Runs the statement with the numbers bound in order; its first column's first row as a number (0: none).
int rawRun(const RawStatement& s, std::initializer_list<long long> args);

// Registers `fn` once per store size as "<name> [5k]" and "<name> [50k]", in milliseconds. A name "Store/X"
// is paired with "Raw/X" in the ratio table.
void registerForEachSize(const std::string& name,
                         const std::function<void(benchmark::State&, const StoreSize&)>& fn,
                         const std::function<void(benchmark::internal::Benchmark*)>& tune = {});

// Runs the registered benchmarks, each repeated (7 times unless the command line says otherwise, the
// repetitions interleaved with the other benchmarks' so that the load of a shared machine falls on both sides
// alike), and prints for every pair "Store/X" and "Raw/X" the medians and their ratio. Makes a core
// application object when the program has none of its own.
int runWithRatios(int argc, char** argv);
// The same for benchmarks of the windows: a widget application (offscreen unless set), `prepare`, then the
// run.
int runWithRatiosInWindow(int argc, char** argv, const std::function<void()>& prepare);
// The peak resident memory of this process so far, in MB.
double peakMemoryMB();

// For the benchmarks of the windows: the main window shown on a copy of the store of that size (every
// category shown, show completed on, the board empty), made the goal store's open file when another was.
BenchFile& windowOn(const StoreSize& size);

// The hand-written side of a benchmark of the windows: one T per store size, made from that store's plain
// connection at the first call; the window is shown on that store at every call, so that the view's
// categories are that store's.
template <typename T> T& onWindowStore(const StoreSize& size) {
    static std::map<std::string, std::unique_ptr<T>> made;
    BenchFile& file = windowOn(size);
    auto& t = made[size.label];
    if (!t) t = std::make_unique<T>(file.raw);
    return *t;
}
