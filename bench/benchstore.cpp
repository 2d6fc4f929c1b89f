#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <sqlite3.h>

QString BenchStore::folder() {
    static QTemporaryDir dir;
    return dir.path();
}

void BenchStore::generate(const QString& path, int goals, int steps) {
    using namespace DatabaseMethods;
    QFile::remove(path);
    DBcreateDatabase(path);
    DBconnect(path);
    DBcreateTables();
    DBclose();

    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* cat = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO categories (description, myorder, mycolor, onview) VALUES (?1, ?2, ?3, 1)", -1, &cat,
        nullptr);
    for (int c = 1; c <= kCategories; ++c) {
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
    const int goalsPerCat = goals / kCategories;
    const int stepsPerGoal = steps / goals;
    for (int c = 1; c <= kCategories; ++c) {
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
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

BenchFile::BenchFile(const QString& fileName) : path(BenchStore::folder() + QLatin1Char('/') + fileName) {
    BenchStore::generate(path);
    DatabaseMethods::DBconnect(path);
    sqlite3_open(path.toUtf8().constData(), &raw);
}

RawStatement::RawStatement(sqlite3* db, const char* sql) {
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
}
RawStatement::~RawStatement() {
    sqlite3_finalize(s);
}

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A repeated benchmark is counted by its median, a single run by its own time.
            if (r.run_type == Run::RT_Iteration) times.try_emplace(r.run_name.str(), r.GetAdjustedRealTime());
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[r.run_name.str()] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %12s %12s %8s\n", "work", "store", "by hand", "ratio");
        for (const auto& [name, t] : times) {
            if (name.rfind("Store/", 0) != 0) continue;
            const std::string rest = name.substr(6);
            const auto raw = times.find("Raw/" + rest);
            if (raw == times.end() || raw->second <= 0) continue;
            std::printf("%-44s %12.1f %12.1f %8.2f\n", rest.c_str(), t, raw->second, t / raw->second);
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int runWithRatios(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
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
