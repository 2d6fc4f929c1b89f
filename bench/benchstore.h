#pragma once
// A generated goal store for benchmarks: 5,000 goals with 20,000 steps in 10 categories.
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

struct BenchStore {
    static constexpr int kCategories = 10;
    static constexpr int kGoals = 5000;
    static constexpr int kSteps = 20000;
    // Builds the file (schema, rows) at `path` and leaves the store closed.
    static void generate(const QString& path, int goals = kGoals, int steps = kSteps);
    // A temporary folder for the run.
    static QString folder();
};

struct sqlite3;
struct sqlite3_stmt;

// A generated store opened twice: by the goal store (DatabaseMethods::DB) and by a plain sqlite3 connection
// for the hand-written side of each comparison.
struct BenchFile {
    QString path;
    sqlite3* raw = nullptr;
    explicit BenchFile(const QString& fileName);
};

// One hand-written statement on the plain connection, finalized at the end of its scope.
struct RawStatement {
    sqlite3_stmt* s = nullptr;
    RawStatement(sqlite3* db, const char* sql);
    ~RawStatement();
};

// Runs the registered benchmarks and prints, for every pair "Store/X" and "Raw/X", the ratio Store/Raw.
// Makes a core application object when the program has none of its own.
int runWithRatios(int argc, char** argv);
// The same for benchmarks of the windows: a widget application (offscreen unless set), `prepare`, then the
// run.
int runWithRatiosInWindow(int argc, char** argv, const std::function<void()>& prepare);
