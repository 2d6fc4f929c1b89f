#pragma once
// The generated goal stores of the benchmarks, and the runner that prints each store figure beside the same
// work done by hand.
//
// Two sizes, the benchmark store (5,000 goals with 20,000 steps in 10 categories) and one ten times its size
// (50,000 goals with 200,000 steps in 40 categories), each in two shapes: the even one, four fifths of every
// category's goals pending with short names and four steps each; and a heavy user's after years of keeping
// completed goals, four fifths of them completed. Each store is generated once and kept under the build
// folder; a benchmark works on its own copy, so that what it writes never reaches the next run.
#include "ui/shared/ViewInputs.h"

#include <QString>
#include <array>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

enum class StoreShape {
    // Every category the same: four fifths of its goals pending, every goal with the same number of steps
    // (its first one done), names "Goal 12 of 3" and "Step 2", one date for every completion.
    Even,
    // A heavy user's after years of keeping completed goals: about four fifths of every category's goals
    // completed, their dates spread over seven years, a few hundred pending per category on 50k; names of 2
    // to
    // 9 words drawn from a vocabulary, the common words often; 0 to 25 steps a goal, most goals with few;
    // views skewed, most goals seen a few times and a few very often; the goals made in the order of their
    // creation dates, so that a category's rows lie spread over the file.
    Heavy,
};

struct StoreSize {
    const char* label; // "5k" or "50k" (the goals, in thousands), and " heavy" for the heavy shape
    int categories;
    int goals;
    int steps;
    StoreShape shape = StoreShape::Even;
    // What the search benchmarks type: a word and the same one letter longer, each found in a share of the
    // names that a user's search finds.
    const char* word = "Goal 1";
    const char* longerWord = "Goal 12";
};
inline constexpr StoreSize kBenchmarkStore{"5k", 10, 5000, 20000};
inline constexpr StoreSize kTenTimesStore{"50k", 40, 50000, 200000};
inline constexpr StoreSize kHeavyStore{"5k heavy", 10, 5000, 20000, StoreShape::Heavy, "pain", "paint"};
inline constexpr StoreSize kHeavyTenTimesStore{"50k heavy",       40,     50000,  200000,
                                               StoreShape::Heavy, "pain", "paint"};
inline constexpr StoreSize kStoreSizes[] = {kBenchmarkStore, kTenTimesStore, kHeavyStore,
                                            kHeavyTenTimesStore};

struct BenchStore {
    // Builds the file (schema, rows) at `path` in the store's shape and leaves the store closed. Every
    // category holds the same number of goals; the store holds exactly `goals` goals and `steps` steps; the
    // orders are consistent (per category pending goals 1..k and completed ones at most 0, distinct; the same
    // for each goal's steps; a goal with steps is pending exactly when one of them is).
    static void generate(const QString& path, const StoreSize& size);
    // The store of that size, generated at the first call of any run and kept under the build folder.
    static QString cached(const StoreSize& size);
    // A fresh copy of it named `fileName` in the run's folder.
    static QString copy(const StoreSize& size, const QString& fileName);
    // A temporary folder for the run.
    static QString folder();
};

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
// Runs the statement once with the whole numbers bound in order; the first column of its first row, or 0.
int rawRun(const RawStatement& s, std::initializer_list<long long> args);

// Registers `fn` once per store size as "<name> [5k]" and "<name> [50k]", in milliseconds, its processor
// time that of the whole process (CLOCK_PROCESS_CPUTIME_ID: Qt's and SQLite's threads counted too). A name
// "Store/X" is paired with "Raw/X" in the ratio table.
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
// `seed`, when given, writes the rows a benchmark adds to the copy through its plain connection, once, before
// the goal store first opens it (a program's benchmarks all pass the same one).
BenchFile& windowOn(const StoreSize& size, const std::function<void(sqlite3*, const StoreSize&)>& seed = {});

// The hand-written side of a benchmark of the windows: one T per store size, made from that store's plain
// connection at the first call; the window is shown on that store at every call, so that the view's
// categories are that store's.
template <typename T>
T& onWindowStore(const StoreSize& size, const std::function<void(sqlite3*, const StoreSize&)>& seed = {}) {
    static std::map<std::string, std::unique_ptr<T>> made;
    BenchFile& file = windowOn(size, seed);
    auto& t = made[size.label];
    if (!t) t = std::make_unique<T>(file.raw);
    return *t;
}

// The fixture of type T (a BenchFile made from the store's size) for the store of that size, made at the
// first call of the run; the goal store is connected to its file at every call.
template <typename T> T& connectedFixture(const StoreSize& size) {
    static std::map<std::string, std::unique_ptr<T>> made;
    auto& t = made[size.label];
    if (!t) t = std::make_unique<T>(size);
    t->connectStore();
    return *t;
}

// --- The benchmarks of editing actions
// ----------------------------------------------------------------------

// The goals they work on, added to category 1 of the window's store ahead of its pending goals, so that the
// first rows of the goal list show them whatever the store's size: order 1 a goal without steps, order 2 a
// goal with 20 pending steps, order 3 a goal with 25 pending and 25 completed steps.
inline constexpr int kEditCategory = 1;
inline constexpr int kHeavySteps = 20;
inline constexpr int kFiftyPending = 25;
inline constexpr int kFiftyDone = 25;
struct EditGoals {
    int solo = 0;
    int heavy = 0;
    int fifty = 0;
    int firstStep = 0; // the fifty steps' goal's step at order 1
    int lastStep = 0;  // ...and the one at order 25
};
// The main window on a copy of the store of that size with those goals added (every category shown, show
// completed on) and a full board. Every benchmark of a program that uses it passes through here (windowOn's
// seed is the program's one).
EditGoals& editWindowOn(const StoreSize& size);
// Makes the goal with 20 steps again at order 2 through the store's own operations (after its deletion).
void remakeHeavy(EditGoals& goals);
// The goal list as the store now holds it, the goal's row selected as a press on it does, the step list
// without a selection; the row, or -1.
int selectGoalRow(int goalId);
// The row of the step in the step list, or -1.
int stepRowOf(int stepId);
// The pending goal of the category at that order.
int goalAtOrder(int categoryId, int order);
// A board cell showing the item `id` (cell 1), its record read as the board reads it; the drag payload.
QString putOnBoard(int id);

// What the window's refresh after an edit reads, through the program's own calls: the goal rows of the shown
// categories (from the rows it keeps, the changed categories read again), the steps of `goalId` and, when the
// edit's refresh refills the board, the board's in-place refill of the window's cells (computed, not shown).
void refreshReads(int goalId, bool board = true);

// The same reads by hand: the goal rows of the changed categories only, the goal's steps, and the board's
// refill (each shown category's pending goals drawn, the cells' items looked up, the vacated cell's item
// placed and its view counted).
struct RawBoard;
struct RawRefresh {
    explicit RawRefresh(sqlite3* db);
    ~RawRefresh();
    // `board`: the edit's refresh refills the board; `vacated`: the edit emptied a cell, which it fills.
    void run(std::initializer_list<int> categories, int goalId, bool board = true, bool vacated = false);
    sqlite3* db;
    std::unique_ptr<RawStatement> goals, steps;
    std::unique_ptr<RawBoard> board;
};

// The board by hand: the new draw with its views, and the in-place refill of the vacated cells.
struct RawBoard {
    RawStatement countUpTo, candidates, shownOf, isGoalWithSteps, nextAction, parent, view, begin, commit;
    explicit RawBoard(sqlite3* db);
    void countViews(const std::vector<int>& shown);
    std::vector<int> drawCategories(const std::vector<int>& categories);
    std::vector<int> newDraw(const std::vector<int>& categories);
    int refill(const std::vector<int>& categories, const std::array<int, 10>& cells, bool vacated = true);
};
