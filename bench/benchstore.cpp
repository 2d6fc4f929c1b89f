#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

QString BenchStore::folder() {
    static QTemporaryDir dir;
    return dir.path();
}

void BenchStore::generate(const QString& path, const StoreSize& size) {
    generate(path, size.goals, size.steps, size.categories);
}

void BenchStore::generate(const QString& path, int goals, int steps, int categories) {
    using namespace DatabaseMethods;
    QFile::remove(path);
    static_cast<void>(DBcreateDatabase(path));
    DBcreateTables();
    DBclose();

    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    rawExec(db, "PRAGMA synchronous = OFF");
    rawExec(db, "BEGIN");
    sqlite3_stmt* cat = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO categories (description, myorder, mycolor, onview) VALUES (?1, ?2, ?3, 1)", -1, &cat,
        nullptr);
    for (int c = 1; c <= categories; ++c) {
        const QByteArray name = QStringLiteral("Category %1").arg(c).toUtf8();
        sqlite3_bind_text(cat, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(cat, 2, c);
        sqlite3_bind_text(cat, 3, "&h48BE78", -1, SQLITE_STATIC);
        sqlite3_step(cat);
        sqlite3_reset(cat);
    }
    sqlite3_finalize(cat);

    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO steps (description, creationdate, completiondate, uchild, myorder, parent_id, "
        "cat_id, views, bb, priority) VALUES (?1, '2026-01-01 10:00:00', ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8)",
        -1, &row, nullptr);
    QRandomGenerator rng(42);
    const int goalsPerCat = goals / categories;
    const int stepsPerGoal = steps / goals;
    for (int c = 1; c <= categories; ++c) {
        const int pending = goalsPerCat * 4 / 5;
        for (int i = 0; i < goalsPerCat; ++i) {
            const bool done = i >= pending;
            const int order = done ? -(i - pending) : i + 1;
            const QByteArray name = QStringLiteral("Goal %1 of %2").arg(i).arg(c).toUtf8();
            sqlite3_bind_text(row, 1, name.constData(), -1, SQLITE_TRANSIENT);
            if (done)
                sqlite3_bind_text(row, 2, "2026-02-01 10:00:00", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(row, 2);
            sqlite3_bind_int(row, 3, 1);
            sqlite3_bind_int(row, 4, order);
            sqlite3_bind_int(row, 5, 0);
            sqlite3_bind_int(row, 6, c);
            sqlite3_bind_int(row, 7, static_cast<int>(rng.bounded(50)));
            sqlite3_bind_int(row, 8, rng.bounded(10) == 0 ? 1 : 0);
            sqlite3_step(row);
            sqlite3_reset(row);
            const sqlite3_int64 goal = sqlite3_last_insert_rowid(db);
            for (int s = 0; s < stepsPerGoal; ++s) {
                const bool stepDone = done || s == 0;
                const int sorder = done ? -s : (s == 0 ? 0 : s);
                const QByteArray text = QStringLiteral("Step %1").arg(s).toUtf8();
                sqlite3_bind_text(row, 1, text.constData(), -1, SQLITE_TRANSIENT);
                if (stepDone)
                    sqlite3_bind_text(row, 2, "2026-02-01 10:00:00", -1, SQLITE_STATIC);
                else
                    sqlite3_bind_null(row, 2);
                sqlite3_bind_int(row, 3, 0);
                sqlite3_bind_int(row, 4, sorder);
                sqlite3_bind_int64(row, 5, goal);
                sqlite3_bind_int(row, 6, c);
                sqlite3_bind_int(row, 7, 0);
                sqlite3_bind_int(row, 8, 0);
                sqlite3_step(row);
                sqlite3_reset(row);
            }
        }
    }
    sqlite3_finalize(row);
    rawExec(db, "COMMIT");
    sqlite3_close(db);
}

QString BenchStore::cached(const StoreSize& size) {
    // The name says what the generator made, so that a change of it makes a new file.
    const QString path = QStringLiteral(QM_BENCH_STORES "/store-%1-goals-%2-steps-%3-categories-v1.rsd")
                             .arg(size.goals)
                             .arg(size.steps)
                             .arg(size.categories);
    if (QFileInfo::exists(path)) return path;
    QDir().mkpath(QStringLiteral(QM_BENCH_STORES));
    const QString part = path + QStringLiteral(".part");
    generate(part, size);
    QFile::rename(part, path);
    return path;
}

QString BenchStore::copy(const StoreSize& size, const QString& fileName) {
    const QString path = folder() + QLatin1Char('/') + fileName;
    QFile::remove(path);
    QFile::copy(cached(size), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

BenchFile::BenchFile(const StoreSize& size, const QString& fileName)
    : path(BenchStore::copy(size, fileName)) {
    // As the store opens its connection: one thread, no locking around every call.
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
}

BenchFile::~BenchFile() {
    sqlite3_close(raw);
}

void BenchFile::connectStore() {
    using namespace DatabaseMethods;
    if (DB && DB->isOpen() && DB->path() == path) return;
    static_cast<void>(DBconnect(path));
}

RawStatement::RawStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "cannot prepare %s: %s\n", sql, sqlite3_errmsg(db));
}
RawStatement::~RawStatement() {
    sqlite3_finalize(s);
}

int rawRun(const RawStatement& s, std::initializer_list<long long> args) {
    int i = 0;
    for (long long a : args)
        sqlite3_bind_int64(s.s, ++i, a);
    int out = 0;
    if (sqlite3_step(s.s) == SQLITE_ROW) out = sqlite3_column_int(s.s, 0);
    sqlite3_reset(s.s);
    return out;
}

void rawExec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "failed");
        sqlite3_free(error);
    }
}

void registerForEachSize(const std::string& name,
                         const std::function<void(benchmark::State&, const StoreSize&)>& fn,
                         const std::function<void(benchmark::internal::Benchmark*)>& tune) {
    for (const StoreSize& size : kStoreSizes) {
        const std::string full = name + " [" + size.label + "]";
        auto* b =
            benchmark::RegisterBenchmark(full.c_str(), [fn, size](benchmark::State& st) { fn(st, size); });
        b->Unit(benchmark::kMillisecond);
        if (tune) tune(b);
    }
}

double peakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The medians of a benchmark: the time it took on the wall clock and the processor time this process
    // spent (none for a benchmark that times another process).
    struct Medians {
        double wall = 0;
        double cpu = -1;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.run_name.str();
            for (const char* tail : {"/repeats:", "/manual_time", "/iterations:"})
                if (const auto cut = name.find(tail); cut != std::string::npos) name.erase(cut);
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            Medians m{r.GetAdjustedRealTime() / unit * 1e3, r.GetAdjustedCPUTime() / unit * 1e3};
            // A benchmark that times another process gives that process's processor time as a counter.
            if (r.run_name.time_type == "manual_time") {
                const auto processor = r.counters.find("processor ms");
                m.cpu = processor != r.counters.end() ? static_cast<double>(processor->second) : -1;
            }
            // A repeated benchmark is counted by its median, a single run by its own time.
            if (r.run_type == Run::RT_Iteration) times.try_emplace(name, m);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") times[name] = m;
            for (const char* counter : {"peak MB", "peak_MB"})
                if (const auto peak = r.counters.find(counter); peak != r.counters.end())
                    peaks[name] = std::max(peaks[name], static_cast<double>(peak->second));
        }
    }
    // The ratio is that of the processor times: on a machine shared with other work, the time a benchmark
    // waits for a processor falls on either side by chance, while the work each side does is its own.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nmedians, ms (processor time of this process; wall clock beside it)\n"
            "| work | store | by hand | ratio | store, wall | by hand, wall |\n|---|---|---|---|---|---|\n");
        for (const auto& [name, t] : times) {
            const bool store = name.rfind("Store/", 0) == 0;
            const std::string rest = name.substr(name.find('/') + 1);
            if (!store && name.rfind("Raw/", 0) == 0 && times.count("Store/" + rest)) continue;
            const auto raw = times.find("Raw/" + rest);
            if (store && raw != times.end() && raw->second.cpu > 0)
                std::printf("| %s | %s | %s | %.2f | %s | %s |\n", rest.c_str(), format(t.cpu).c_str(),
                            format(raw->second.cpu).c_str(), t.cpu / raw->second.cpu, format(t.wall).c_str(),
                            format(raw->second.wall).c_str());
            else
                std::printf("| %s | %s | | | %s | |\n", store ? rest.c_str() : name.c_str(),
                            t.cpu < 0 ? "" : format(t.cpu).c_str(), format(t.wall).c_str());
        }
        for (const auto& [name, mb] : peaks)
            std::printf("peak memory of %s: %.0f MB\n", name.c_str(), mb);
        std::printf("peak memory of this run: %.0f MB\n", peakMemoryMB());
    }
    static std::string format(double ms) {
        char text[32];
        if (ms < 1)
            std::snprintf(text, sizeof text, "%.3f", ms);
        else if (ms < 100)
            std::snprintf(text, sizeof text, "%.1f", ms);
        else
            std::snprintf(text, sizeof text, "%.0f", ms);
        return text;
    }
    std::map<std::string, Medians> times;
    std::map<std::string, double> peaks;
};

} // namespace

int runWithRatios(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    // Repetitions and their medians unless the command line asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    const auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::strstr(a, flag); });
    };
    static char repetitions[] = "--benchmark_repetitions=7";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.1";
    if (!given("benchmark_repetitions")) args.push_back(repetitions);
    if (!given("benchmark_report_aggregates_only")) args.push_back(aggregates);
    if (!given("benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!given("benchmark_min_time")) args.push_back(minTime);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

int runWithRatiosInWindow(int argc, char** argv, const std::function<void()>& prepare) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    services::setAlerts(nullptr);
    prepare();
    return runWithRatios(argc, argv);
}

BenchFile& windowOn(const StoreSize& size, const std::function<void(sqlite3*, const StoreSize&)>& seed) {
    static std::map<std::string, std::unique_ptr<BenchFile>> files;
    auto& f = files[size.label];
    if (!f) {
        f = std::make_unique<BenchFile>(size, QStringLiteral("window-%1.rsd").arg(size.label));
        if (seed) seed(f->raw, size);
    }
    using namespace DatabaseMethods;
    if (DB && DB->isOpen() && DB->path() == f->path) return *f;
    f->connectStore();
    winMain& w = winMain::get();
    w.viewdone->setChecked(true);
    w.goalLists().state.searchword.clear();
    w.boardView().state.gridstep = {};
    w.boardView().state.backburner_id = 0;
    winMain::get().DBpopulateCatsList();
    winMain::get().DBpopulateGoalsBox();
    w.show();
    QApplication::processEvents();
    return *f;
}
