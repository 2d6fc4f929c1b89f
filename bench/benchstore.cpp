/*
 * Builds SQLite stores of a given size and shape for the benchmarks, keeps one cached file per
 * size, and hands each benchmark its own copy, with the helpers that register, run and report
 * those benchmarks. The route is cached() (generate() once: the schema through the store's own
 * DatabaseMethods, then categories and rows through a raw connection), then copy() into a
 * temporary folder, then BenchFile, which opens a raw connection, and connectStore(), which points
 * the store's DB at the copy. windowOn() keeps one BenchFile per size label, seeds it on first use
 * and resets the main window whenever the store changes files. RawRefresh and RawBoard repeat the
 * lists' and board's reads with hand-written statements, so that RatioReporter can print "Store/"
 * against "Raw/" medians. editStoresKept() checks at the end that the editing benchmarks left
 * their stores as seeded.
 */
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/GoalEditing.h"
#include "store/WordMatches.h"
#include "ui/grid/BoardChoice.h"
#include "ui/grid/GridPayload.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

// Made on the first call and kept for the whole process, so every copy() lands in one folder and
// is removed with it at exit.
QString BenchStore::folder() {
    static QTemporaryDir dir;
    return dir.path();
}

namespace {

// On failure the message goes to stderr and the statement sqlite3_prepare_v2 left is returned
// anyway, so callers carry on without a check.
sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "cannot prepare %s: %s\n", sql, sqlite3_errmsg(db));
    return s;
}

// The loop counter is both the number in the name and myorder, so the categories are listed 1 to
// `categories` in that order, each with onview 1, so all start shown.
void addCategories(sqlite3* db, int categories) {
    sqlite3_stmt* cat =
        prepare(db, "INSERT INTO categories (description, myorder, mycolor, onview) VALUES (?1, ?2, ?3, 1)");
    for (int c = 1; c <= categories; ++c) {
        // The name is bound SQLITE_TRANSIENT because this QByteArray dies at the end of each
        // round; the constant colour text can stay SQLITE_STATIC.
        const QByteArray name = QStringLiteral("Category %1").arg(c).toUtf8();
        sqlite3_bind_text(cat, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(cat, 2, c);
        sqlite3_bind_text(cat, 3, "&h48BE78", -1, SQLITE_STATIC);
        // The step's result goes unchecked; the reset lets the same statement be bound again in
        // the next round.
        sqlite3_step(cat);
        sqlite3_reset(cat);
    }
    sqlite3_finalize(cat);
}

// Shared by both generators: nine parameters, with bb always 0.
const char* const kInsertRow = "INSERT INTO steps (description, creationdate, completiondate, uchild, "
                               "myorder, parent_id, cat_id, views, "
                               "bb, priority) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, ?9)";

// One row of the steps table; a NULL completion date when `done` is empty.
struct NewRow {
    // The texts are bound SQLITE_STATIC with their sizes, so a NewRow must live until insert() has
    // stepped.
    QByteArray name, created, done;
    bool uchild = false;
    // A parent of 0 marks a goal; a step's parent is its goal's step_id. The generators give
    // pending rows orders from 1 upward, and done rows 0 or below.
    qint64 order = 0, parent = 0;
    int category = 0, views = 0;
    bool priority = false;
};

// Binds all nine parameters afresh on each call, so nothing carries over from the row before, and
// returns the new rowid, which the generators use as the parent of the goal's steps.
sqlite3_int64 insert(sqlite3* db, sqlite3_stmt* s, const NewRow& r) {
    sqlite3_bind_text(s, 1, r.name.constData(), static_cast<int>(r.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, r.created.constData(), static_cast<int>(r.created.size()), SQLITE_STATIC);
    // An empty `done` makes the row pending.
    if (r.done.isEmpty())
        sqlite3_bind_null(s, 3);
    else
        sqlite3_bind_text(s, 3, r.done.constData(), static_cast<int>(r.done.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 4, r.uchild ? 1 : 0);
    sqlite3_bind_int64(s, 5, r.order);
    sqlite3_bind_int64(s, 6, r.parent);
    sqlite3_bind_int(s, 7, r.category);
    sqlite3_bind_int(s, 8, r.views);
    sqlite3_bind_int(s, 9, r.priority ? 1 : 0);
    sqlite3_step(s);
    sqlite3_reset(s);
    return sqlite3_last_insert_rowid(db);
}

// Fixed seed, so views and priorities come out the same on each run. Integer division drops
// remainders: 10 goals over 3 categories give 3 each, 9 in all.
void generateEven(sqlite3* db, const StoreSize& size) {
    sqlite3_stmt* row = prepare(db, kInsertRow);
    QRandomGenerator rng(42);
    const int goalsPerCat = size.goals / size.categories;
    const int stepsPerGoal = size.steps / size.goals;
    const QByteArray created = "2026-01-01 10:00:00", completed = "2026-02-01 10:00:00";
    for (int c = 1; c <= size.categories; ++c) {
        // Four fifths rounded down are pending: with 10 goals per category, i 0 to 7 are pending
        // and 8 and 9 done.
        const int pending = goalsPerCat * 4 / 5;
        for (int i = 0; i < goalsPerCat; ++i) {
            const bool done = i >= pending;
            NewRow goal{.name = QStringLiteral("Goal %1 of %2").arg(i).arg(c).toUtf8(),
                        .created = created,
                        .done = done ? completed : QByteArray(),
                        .uchild = true,
                        .order = done ? -(i - pending) : i + 1,
                        .category = c};
            // Views from 0 to 49; priority for about one goal in ten.
            goal.views = static_cast<int>(rng.bounded(50));
            goal.priority = rng.bounded(10) == 0;
            const sqlite3_int64 id = insert(db, row, goal);
            for (int s = 0; s < stepsPerGoal; ++s) {
                // A pending goal's step 0 is done at order 0 and its others pending at 1, 2, …; a
                // done goal's steps are all done at 0, -1, -2, …, which keeps the pending orders
                // 1..k that editStoresKept() checks.
                const bool stepDone = done || s == 0;
                insert(db, row,
                       NewRow{.name = QStringLiteral("Step %1").arg(s).toUtf8(),
                              .created = created,
                              .done = stepDone ? completed : QByteArray(),
                              .order = done ? -s : (s == 0 ? 0 : s),
                              .parent = id,
                              .category = c});
            }
        }
    }
    sqlite3_finalize(row);
}

// The words of the heavy shape's names, the most common first: the k-th is drawn about 1/(k + 8) as often as
// any, so that the common words fill most names and a word in the middle of the list is found in a few in a
// hundred. A few carry letters outside ASCII, which LIKE compares exactly.
const char* const kVocabulary[] = {
    "the",         "and",      "for",         "to",           "a",          "of",       "with",
    "new",         "call",     "write",       "plan",         "buy",        "check",    "book",
    "clean",       "email",    "fix",         "read",         "finish",     "send",     "list",
    "order",       "update",   "meeting",     "review",       "pay",        "garden",   "kitchen",
    "car",         "taxes",    "report",      "budget",       "paint",      "trip",     "gift",
    "doctor",      "school",   "house",       "office",       "project",    "notes",    "bills",
    "photos",      "friends",  "family",      "mum",          "dad",        "team",     "week",
    "month",       "summer",   "winter",      "weekend",      "morning",    "garage",   "bike",
    "run",         "walk",     "learn",       "practice",     "piano",      "guitar",   "Spanish",
    "French",      "recipe",   "dinner",      "lunch",        "party",      "birthday", "wedding",
    "insurance",   "bank",     "account",     "passport",     "visa",       "ticket",   "hotel",
    "flight",      "train",    "shelves",     "window",       "door",       "roof",     "fence",
    "lawn",        "tree",     "flowers",     "seeds",        "tomatoes",   "compost",  "website",
    "blog",        "article",  "chapter",     "draft",        "slides",     "talk",     "course",
    "exam",        "thesis",   "invoice",     "client",       "contract",   "proposal", "interview",
    "resume",      "letter",   "card",        "present",      "clothes",    "shoes",    "jacket",
    "repair",      "replace",  "sort",        "archive",      "backup",     "laptop",   "phone",
    "printer",     "cables",   "desk",        "chair",        "lamp",       "curtains", "bathroom",
    "bedroom",     "attic",    "basement",    "paperwork",    "receipts",   "pension",  "savings",
    "loan",        "rent",     "lease",       "landlord",     "neighbours", "vet",      "dog",
    "cat",         "walks",    "food",        "groceries",    "market",     "bakery",   "café",
    "crème",       "brûlée",   "Zürich",      "Köln",         "naïve",      "résumé",   "fiancé",
    "jalapeño",    "Ångström", "ideas",       "goals",        "habits",     "journal",  "sketch",
    "painting",    "painter",  "canvas",      "frame",        "gallery",    "museum",   "concert",
    "tickets",     "camping",  "tent",        "boots",        "hike",       "mountain", "lake",
    "beach",       "swim",     "yoga",        "gym",          "stretch",    "sleep",    "water",
    "vitamins",    "dentist",  "appointment", "prescription", "glasses",    "haircut",  "tailor",
    "volunteer",   "donate",   "charity",     "club",         "board",      "minutes",  "agenda",
    "quarterly",   "annual",   "plans",       "Q3",           "2024",       "v2",       "50%",
    "under_score", "it's",     "\"quoted\"",  "O'Brien",      "C++",        "R&D",      "A/B",
    "first",       "second",   "final",       "big",          "small",      "quick",    "long",
    "old",         "spare",    "extra",       "main",         "back",
};

// The k-th word is weighted 1/(k + 8), and `cumulative` holds the running sums of those weights:
// 0.125 for the first word, 0.125 + 0.111 = 0.236 for the second, and so on.
struct Vocabulary {
    std::vector<double> cumulative;
    Vocabulary() {
        double sum = 0;
        for (size_t k = 0; k < std::size(kVocabulary); ++k)
            cumulative.push_back(sum += 1.0 / static_cast<double>(k + 8));
    }
    // A uniform u below the total is matched to the first running sum above it: u = 0.2 lies
    // between 0.125 and 0.236, so the second word, "and", is drawn.
    const char* draw(QRandomGenerator& rng) const {
        const double u = rng.generateDouble() * cumulative.back();
        const auto at = std::upper_bound(cumulative.begin(), cumulative.end(), u) - cumulative.begin();
        // Clamps to the last word for the case where upper_bound finds no sum above u.
        return kVocabulary[std::min<size_t>(static_cast<size_t>(at), std::size(kVocabulary) - 1)];
    }
    // 2 to 9 words, short names more often than long ones; a goal's begins with a capital.
    QByteArray name(QRandomGenerator& rng, bool capital) const {
        // 2 + min(a, b + c), where a and b lie in 0..7 and c in 0..2; the minimum leans towards
        // short names, and at most min(7, 9) = 7 gives 9 words.
        const int words = 2 + static_cast<int>(std::min(rng.bounded(8), rng.bounded(8) + rng.bounded(3)));
        QByteArray text;
        for (int w = 0; w < words; ++w) {
            if (w > 0) text += ' ';
            text += draw(rng);
        }
        // Only the first byte is raised.
        if (capital && !text.isEmpty())
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return text;
    }
};

// Zero-padded fields, the largest first, so comparing two stamps as text orders them in time; the
// sorts on created and done rely on this.
const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QByteArray stamp(const QDateTime& t) {
    return t.toString(kStamp).toUtf8();
}

// Fixed seed 1234; every time falls within `span` seconds of `first` unless it is moved back from
// a completion.
void generateHeavy(sqlite3* db, const StoreSize& size) {
    QRandomGenerator rng(1234);
    const Vocabulary words;
    const QDateTime first(QDate(2019, 3, 1), QTime(8, 0));
    const qint64 span = first.secsTo(QDateTime(QDate(2026, 2, 28), QTime(20, 0)));
    // A uniform time in [from, from + within) seconds.
    const auto someTime = [&](const QDateTime& from, qint64 within) {
        return from.addSecs(static_cast<qint64>(rng.generateDouble() * static_cast<double>(within)));
    };

    // Steps per goal: mostly few (a geometric spread), at most 25, exactly `steps` in all.
    std::vector<int> stepCounts(static_cast<size_t>(size.goals));
    // Rounding log(1 - u) / log(q) down gives a geometric count with P(n ≥ k) = q^k, whose mean q
    // / (1 - q) is `mean`: with mean 4, q = 0.8 and u = 0.5 gives 0.693 / 0.223 = 3.1, so 3 steps.
    const double mean = static_cast<double>(size.steps) / size.goals, q = mean / (mean + 1);
    qint64 total = 0;
    for (int& n : stepCounts) {
        n = std::min(25, static_cast<int>(std::log(1 - rng.generateDouble()) / std::log(q)));
        total += n;
    }
    // Moves a random goal's count by one until the total matches, growing only counts below 25 and
    // shrinking only counts above 0; the loop needs `steps` to be at most 25 times `goals` to end.
    while (total != size.steps) {
        int& n = stepCounts[rng.bounded(static_cast<quint32>(stepCounts.size()))];
        if (total < size.steps && n < 25)
            ++n, ++total;
        else if (total > size.steps && n > 0)
            --n, --total;
    }

    struct Goal {
        NewRow row;
        int steps = 0;
        bool done = false;
    };
    std::vector<Goal> goals;
    goals.reserve(stepCounts.size());
    // Only perCategory × categories entries of stepCounts are used, taken in order through `next`.
    const int perCategory = size.goals / size.categories;
    size_t next = 0;
    // Each category's pending count varies: with 100 goals per category, 20 + (0 to 10) - 5 gives
    // 15 to 25.
    for (int c = 1; c <= size.categories; ++c) {
        // A fifth pending, give or take a fifth of that: 200 to 300 of 1,250.
        const int pending =
            perCategory / 5 + static_cast<int>(rng.bounded(perCategory / 10 + 1)) - perCategory / 20;
        // The first `pending` goals of the category are pending, the rest done.
        std::vector<Goal> cat(static_cast<size_t>(perCategory));
        for (int i = 0; i < perCategory; ++i) {
            Goal& g = cat[static_cast<size_t>(i)];
            g.done = i >= pending;
            g.steps = stepCounts[next++];
            g.row.name = words.name(rng, true);
            g.row.category = c;
            // uchild is set only when the goal has steps.
            g.row.uchild = g.steps > 0;
            // Most goals were looked at a few times, a few very often.
            g.row.views = static_cast<int>(std::pow(rng.generateDouble(), 4) * 300);
            // A done goal gets a completion date, a creation date up to 400 days earlier (which
            // may fall before `first`), no priority, and an order set below; a pending goal gets
            // an order i + 1 and perhaps a priority.
            if (g.done) {
                const QDateTime done = someTime(first, span);
                g.row.done = stamp(done);
                g.row.created = stamp(done.addSecs(-static_cast<qint64>(rng.bounded(400 * 86400))));
            } else {
                g.row.created = stamp(someTime(first, span));
                g.row.priority = rng.bounded(10) == 0;
                g.row.order = i + 1;
            }
        }
        // The most recently completed goal at 0, the older ones below it.
        std::vector<Goal*> done;
        // Sorted on the stamp text, newest first, so the done goals get orders 0, -1, -2, … by
        // recency.
        for (Goal& g : cat)
            if (g.done) done.push_back(&g);
        std::sort(done.begin(), done.end(),
                  [](const Goal* a, const Goal* b) { return a->row.done > b->row.done; });
        for (size_t k = 0; k < done.size(); ++k)
            done[k]->row.order = -static_cast<qint64>(k);
        // The `done` pointers are not used after this move.
        goals.insert(goals.end(), std::make_move_iterator(cat.begin()), std::make_move_iterator(cat.end()));
    }
    // Made over the years: the rows of the categories interleave in the file.
    std::stable_sort(goals.begin(), goals.end(),
                     [](const Goal& a, const Goal& b) { return a.row.created < b.row.created; });

    sqlite3_stmt* row = prepare(db, kInsertRow);
    // The rows are written in creation order, each goal directly followed by its steps, so a
    // goal's steps always have higher step_ids than the goal itself.
    for (Goal& g : goals) {
        const sqlite3_int64 id = insert(db, row, g.row);
        // A completed goal's steps are all done; a pending goal with steps has one pending at least.
        const int doneSteps = g.done ? g.steps : g.steps > 0 ? static_cast<int>(rng.bounded(g.steps)) : 0;
        // The stamp is parsed back, since only its text was kept.
        const QDateTime created = QDateTime::fromString(QString::fromUtf8(g.row.created), kStamp);
        // Done between the goal's creation and its completion (a month on for a pending goal), the most
        // recent at order 0.
        const qint64 within =
            g.done ? created.secsTo(QDateTime::fromString(QString::fromUtf8(g.row.done), kStamp))
                   : 30 * 86400;
        // For a done goal `within` is the seconds from creation to completion, never negative
        // because the creation date was set back from the completion; for a pending goal it is 30
        // days. A pending goal with steps gets from 0 to steps - 1 done ones.
        std::vector<QByteArray> doneAt;
        for (int s = 0; s < doneSteps; ++s)
            doneAt.push_back(stamp(someTime(created, within)));
        // Newest first, so step 0 has the newest completion and order 0.
        std::sort(doneAt.begin(), doneAt.end(), std::greater<>());
        // Done steps take orders 0, -1, …, pending ones 1 upward: 5 steps with 2 done give 0, -1,
        // 1, 2, 3.
        for (int s = 0; s < g.steps; ++s) {
            // A step shares its goal's creation stamp and category.
            NewRow step{.name = words.name(rng, false),
                        .created = g.row.created,
                        .done = {},
                        .parent = id,
                        .category = g.row.category};
            if (s < doneSteps) {
                step.order = -s;
                step.done = doneAt[static_cast<size_t>(s)];
            } else {
                step.order = s - doneSteps + 1;
            }
            insert(db, row, step);
        }
    }
    sqlite3_finalize(row);
}

} // namespace

// The schema comes from the store's own code, so the tables match the application's; the rows then
// go in through a raw connection.
void BenchStore::generate(const QString& path, const StoreSize& size) {
    using namespace DatabaseMethods;
    // Clears a file left by an earlier, unfinished run.
    QFile::remove(path);
    static_cast<void>(DBcreateDatabase(path));
    DBcreateTables();
    DBclose();

    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // With synchronous off and a single transaction, the bulk inserts are not synced to disk one
    // by one.
    rawExec(db, "PRAGMA synchronous = OFF");
    rawExec(db, "BEGIN");
    addCategories(db, size.categories);
    if (size.shape == StoreShape::Heavy)
        generateHeavy(db, size);
    else
        generateEven(db, size);
    rawExec(db, "COMMIT");
    sqlite3_close(db);
}

// Reuses the file when it exists; otherwise it is generated under a ".part" name and renamed, so
// an unfinished generation never leaves a file under the final name and the next run generates it
// again.
QString BenchStore::cached(const StoreSize& size) {
    // The name says what the generator made, so that a change of it makes a new file.
    const QString path = QStringLiteral(QM_BENCH_STORES "/store-%1%2-goals-%3-steps-%4-categories-v1.rsd")
                             .arg(size.shape == StoreShape::Heavy ? QStringLiteral("heavy-") : QString())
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

// Each caller works on its own copy in the temporary folder, so no write reaches the cached file.
QString BenchStore::copy(const StoreSize& size, const QString& fileName) {
    const QString path = folder() + QLatin1Char('/') + fileName;
    // QFile::copy does not overwrite, so an earlier copy of the same name is removed first.
    QFile::remove(path);
    QFile::copy(cached(size), path);
    // Makes the copy readable and writable by its owner, whatever permissions the cached file has.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// `path` is set first, as the copy's path; `raw` is a connection of the benchmark's own, apart
// from the store's DB.
BenchFile::BenchFile(const StoreSize& size, const QString& fileName)
    : path(BenchStore::copy(size, fileName)) {
    // As the store opens its connection: one thread, no locking around every call.
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
}

// Closes only the raw connection; the store's connection is left open.
BenchFile::~BenchFile() {
    sqlite3_close(raw);
}

// Does nothing when the store is already open on this copy; otherwise DBconnect switches the store
// to it.
void BenchFile::connectStore() {
    using namespace DatabaseMethods;
    if (DB && DB->isOpen() && DB->path() == path) return;
    static_cast<void>(DBconnect(path));
}

// Like prepare(), it prints failures and keeps going; the destructor finalizes the statement.
RawStatement::RawStatement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "cannot prepare %s: %s\n", sql, sqlite3_errmsg(db));
}
RawStatement::~RawStatement() {
    sqlite3_finalize(s);
}

// Binds each argument as a 64-bit integer to ?1, ?2, … in order ({5, 7} gives ?1 = 5 and ?2 = 7),
// steps once and returns the first column of the first row, or 0 when there is none; the reset
// readies the statement for the next call.
int rawRun(const RawStatement& s, std::initializer_list<long long> args) {
    int i = 0;
    for (long long a : args)
        sqlite3_bind_int64(s.s, ++i, a);
    int out = 0;
    if (sqlite3_step(s.s) == SQLITE_ROW) out = sqlite3_column_int(s.s, 0);
    sqlite3_reset(s.s);
    return out;
}

// A failure is printed, not raised, and the message SQLite allocated is freed.
void rawExec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "failed");
        sqlite3_free(error);
    }
}

// Registers one benchmark per entry of kStoreSizes, named "name [label]". The lambda holds copies
// of fn and size, so both outlive this call.
void registerForEachSize(const std::string& name,
                         const std::function<void(benchmark::State&, const StoreSize&)>& fn,
                         const std::function<void(benchmark::internal::Benchmark*)>& tune) {
    for (const StoreSize& size : kStoreSizes) {
        const std::string full = name + " [" + size.label + "]";
        auto* b =
            benchmark::RegisterBenchmark(full.c_str(), [fn, size](benchmark::State& st) { fn(st, size); });
        // Times are reported in milliseconds and measure the whole process's processor time;
        // `tune` runs last, so it can override these.
        b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
        if (tune) tune(b);
    }
}

// ru_maxrss is taken as kilobytes and divided by 1024 to give megabytes.
double peakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

namespace {

// Prints the usual console report and also collects, for each benchmark name, its median times and
// peak memory counters; Finalize() then prints the comparison table from them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The medians of a benchmark: the time it took on the wall clock and the processor time this process
    // spent (none for a benchmark that times another process).
    struct Medians {
        // A cpu of -1 means no processor time is known, and the table leaves its cell empty.
        double wall = 0;
        double cpu = -1;
    };

    // Stripping the option suffixes gives a "Store/" benchmark and its "Raw/" twin the same name
    // after their prefixes.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.run_name.str();
            for (const char* tail :
                 {"/repeats:", "/manual_time", "/iterations:", "/process_time", "/real_time"})
                if (const auto cut = name.find(tail); cut != std::string::npos) name.erase(cut);
            // The adjusted times are in the run's unit: dividing by the unit's multiplier gives
            // seconds, and × 1e3 gives milliseconds, so 5000 µs / 1e6 × 1e3 = 5 ms.
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            Medians m{r.GetAdjustedRealTime() / unit * 1e3, r.GetAdjustedCPUTime() / unit * 1e3};
            // A benchmark that times another process gives that process's processor time as a counter.
            if (r.run_name.time_type.find("manual_time") != std::string::npos) {
                const auto processor = r.counters.find("processor ms");
                m.cpu = processor != r.counters.end() ? static_cast<double>(processor->second) : -1;
            }
            // A repeated benchmark is counted by its median, a single run by its own time.
            if (r.run_type == Run::RT_Iteration) times.try_emplace(name, m);
            // try_emplace keeps only the first iteration run's times, and a median aggregate
            // replaces them.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") times[name] = m;
            // Either spelling of the counter counts; the largest value over all runs is kept.
            for (const char* counter : {"peak MB", "peak_MB"})
                if (const auto peak = r.counters.find(counter); peak != r.counters.end())
                    peaks[name] = std::max(peaks[name], static_cast<double>(peak->second));
            if (const auto after = r.counters.find("settled MB"); after != r.counters.end())
                settled[name] = std::max(settled[name], static_cast<double>(after->second));
        }
    }
    // The ratio is that of the processor times: on a machine shared with other work, the time a benchmark
    // waits for a processor falls on either side by chance, while the work each side does is its own.
    void Finalize() override {
        // The maps iterate in name order, so each "Raw/" row is seen before its "Store/" twin.
        ConsoleReporter::Finalize();
        std::printf(
            "\nmedians, ms (processor time of this process; wall clock beside it)\n"
            "| work | store | by hand | ratio | store, wall | by hand, wall |\n|---|---|---|---|---|---|\n");
        // A "Raw/" row with a "Store/" twin is skipped and shown in the twin's row instead, with
        // the ratio of store to raw processor time: 6 ms against 4 ms gives 1.50. Every other row
        // is printed alone, its unknown processor time left empty.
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
        for (const auto& [name, mb] : settled)
            std::printf("peak memory of %s, settled: %.0f MB\n", name.c_str(), mb);
        std::printf("peak memory of this run: %.0f MB\n", peakMemoryMB());
    }
    // Precision goes by size: 0.1234 gives "0.123", 12.34 gives "12.3", 345.6 gives "346".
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
    // Keyed by the stripped name.
    std::map<std::string, Medians> times;
    std::map<std::string, double> peaks;
    std::map<std::string, double> settled;
};

} // namespace

// Makes a QCoreApplication only when no application exists, such as the QApplication
// runWithRatiosInWindow() makes. Returns 0 whatever the benchmarks did.
int runWithRatios(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    // Repetitions and their medians unless the command line asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    // A flag counts as given when any argument contains its text.
    const auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::strstr(a, flag); });
    };
    // The defaults are static, mutable arrays because Initialize takes char** and keeps using the
    // pointers beyond this function's own variables.
    static char repetitions[] = "--benchmark_repetitions=7";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.1";
    if (!given("benchmark_repetitions")) args.push_back(repetitions);
    if (!given("benchmark_report_aggregates_only")) args.push_back(aggregates);
    if (!given("benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!given("benchmark_min_time")) args.push_back(minTime);
    // Initialize may remove the arguments it recognizes, so it gets its own count.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

namespace {
// The editing benchmarks undo each write: their stores end as they began, the goals and steps the seed added
// included, with consistent orders (per category, pending goals 1..k and completed ones distinct and at most
// 0; the same for each goal's steps). False, with a line saying what is off, when one does not.
bool editStoresKept();
} // namespace

int runWithRatiosInWindow(int argc, char** argv, const std::function<void()>& prepare) {
    // An offscreen platform unless the environment names another, so the benchmarks run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    services::setAlerts(nullptr);
    // `prepare` runs after the application exists and before any benchmark.
    prepare();
    const int result = runWithRatios(argc, argv);
    // A store the editing benchmarks left altered turns the exit code into 1.
    return editStoresKept() ? result : 1;
}

// One BenchFile per size label, kept for the whole process; `seed` runs only when the file is
// first made, on the raw connection, before the store connects to it.
BenchFile& windowOn(const StoreSize& size, const std::function<void(sqlite3*, const StoreSize&)>& seed) {
    static std::map<std::string, std::unique_ptr<BenchFile>> files;
    auto& f = files[size.label];
    if (!f) {
        f = std::make_unique<BenchFile>(size, QStringLiteral("window-%1.rsd").arg(size.label));
        if (seed) seed(f->raw, size);
    }
    using namespace DatabaseMethods;
    // When the store is already on this file, the window is left as the last benchmark left it.
    if (DB && DB->isOpen() && DB->path() == f->path) return *f;
    f->connectStore();
    winMain& w = winMain::get();
    // When the store switches files, the window's view state is reset (show completed on, no
    // search word, empty board cells, backburner 0) before the lists are filled again and the
    // window is shown.
    w.viewdone->setChecked(true);
    w.goalLists().state.searchword.clear();
    w.boardView().state.gridstep = {};
    w.boardView().state.backburner_id = 0;
    winMain::get().DBpopulateCatsList();
    winMain::get().DBpopulateGoalsBox();
    w.show();
    QApplication::processEvents();
    // As start-up does right after its first paint: a benchmark that switched stores would otherwise time the
    // reading of the search's names in its first search.
    WordQuery::prepare();
    return *f;
}

namespace {

// An entry here marks that a size was seeded for editing; editStoresKept() checks only those
// sizes.
std::map<std::string, EditGoals>& editGoals() {
    static std::map<std::string, EditGoals> made;
    return made;
}

// For each seeded size, switches the window back to that store and compares its counts with the
// seeded ones.
bool editStoresKept() {
    using DatabaseMethods::DBreturnInteger;
    bool kept = true;
    for (const StoreSize& size : kStoreSizes) {
        if (!editGoals().count(size.label)) continue;
        windowOn(size);
        // Goals are the rows with parent 0, steps all others. In the order check, goals form one
        // sibling set per category, steps one per parent; orders {1, 2, 3, 0, -1} pass (5 distinct
        // of 5, highest positive 3 equals 3 positives), while {1, 3, 0} fail (highest 3 but only 2
        // positives).
        const int goals =
            DBreturnInteger({QStringLiteral("SELECT COUNT(*) FROM steps WHERE parent_id = 0"), {}});
        const int steps =
            DBreturnInteger({QStringLiteral("SELECT COUNT(*) FROM steps WHERE parent_id <> 0"), {}});
        // Sibling sets whose pending orders are not 1..k or whose orders repeat.
        const int broken = DBreturnInteger(
            {QStringLiteral(
                 "SELECT COUNT(*) FROM (SELECT 1 FROM steps GROUP BY parent_id, CASE WHEN parent_id = 0 "
                 "THEN cat_id ELSE 0 END HAVING COUNT(DISTINCT myorder) <> COUNT(*) OR "
                 "IFNULL(MAX(CASE WHEN myorder > 0 THEN myorder END), 0) <> SUM(myorder > 0))"),
             {}});
        // The seed adds three goals, and kHeavySteps + kFiftyPending + kFiftyDone steps.
        const int wantGoals = size.goals + 3,
                  wantSteps = size.steps + kHeavySteps + kFiftyPending + kFiftyDone;
        std::printf("store after the editing benchmarks [%s]: %d goals (%d before), %d steps (%d before), %d "
                    "sibling sets with broken orders\n",
                    size.label, goals, wantGoals, steps, wantSteps, broken);
        if (goals != wantGoals || steps != wantSteps || broken != 0) kept = false;
    }
    return kept;
}

// Adds the goals of EditGoals ahead of category 1's pending goals.
void seedEditGoals(sqlite3* raw, const StoreSize& size) {
    // Taking the entry with operator[] creates it, and so marks this size for editStoresKept().
    EditGoals& made = editGoals()[size.label];
    rawExec(raw, "BEGIN");
    // Moves category 1's pending goals up by 3, freeing orders 1 to 3 for the three goals added
    // below, so pending orders stay 1..k.
    rawExec(raw, "UPDATE steps SET myorder = myorder + 3 WHERE parent_id = 0 AND cat_id = 1 AND myorder > 0");
    RawStatement row(raw, "INSERT INTO steps (description, creationdate, completiondate, uchild, myorder, "
                          "parent_id, cat_id, views, bb, priority) VALUES (?1, '2026-01-01 10:00:00', ?2, "
                          "?3, ?4, ?5, ?6, 10, 0, 0)");
    // Each row gets the same creation date, 10 views, no backburner and no priority; the name is
    // bound SQLITE_TRANSIENT because its bytes are local. Returns the new id.
    const auto insert = [&](const QString& name, int order, int parent, bool uchild, bool done) {
        const QByteArray text = name.toUtf8();
        sqlite3_bind_text(row.s, 1, text.constData(), -1, SQLITE_TRANSIENT);
        if (done)
            sqlite3_bind_text(row.s, 2, "2026-02-01 10:00:00", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(row.s, 2);
        sqlite3_bind_int(row.s, 3, uchild ? 1 : 0);
        sqlite3_bind_int(row.s, 4, order);
        sqlite3_bind_int(row.s, 5, parent);
        sqlite3_bind_int(row.s, 6, kEditCategory);
        sqlite3_step(row.s);
        sqlite3_reset(row.s);
        return static_cast<int>(sqlite3_last_insert_rowid(raw));
    };
    // The goal without steps, at order 1; writeBefore ticks it done and back.
    made.solo = insert(QStringLiteral("No steps"), 1, 0, false, false);
    made.heavy = insert(QStringLiteral("Twenty steps"), 2, 0, true, false);
    // Its steps are all pending, at orders 1 to kHeavySteps.
    for (int k = 1; k <= kHeavySteps; ++k)
        insert(QStringLiteral("A step"), k, made.heavy, false, false);
    made.fifty = insert(QStringLiteral("Fifty steps"), 3, 0, true, false);
    // Pending steps at orders 1 to kFiftyPending; the ids of the first and the last are kept.
    for (int k = 1; k <= kFiftyPending; ++k) {
        const int id = insert(QStringLiteral("Pending %1").arg(k), k, made.fifty, false, false);
        if (k == 1) made.firstStep = id;
        if (k == kFiftyPending) made.lastStep = id;
    }
    // Done steps at orders 0, -1, …, each with a completion date.
    for (int k = 0; k < kFiftyDone; ++k)
        insert(QStringLiteral("Done %1").arg(k), -k, made.fifty, false, true);
    rawExec(raw, "COMMIT");
}

} // namespace

// Seeds the store on first use, then draws the board when cells 1 to 9 are all empty, so editing
// benchmarks start with a filled board.
EditGoals& editWindowOn(const StoreSize& size) {
    windowOn(size, seedEditGoals);
    winMain& w = winMain::get();
    const auto& cells = w.boardView().state.gridstep;
    if (std::all_of(cells.begin() + 1, cells.end(), [](int id) { return id == 0; })) {
        w.updateGrid(true);
        QApplication::processEvents();
    }
    return editGoals()[size.label];
}

// Adds the goal with steps again at order 2 through the store's own calls, looks up its id by that
// order, and gives it steps at orders 1 to kHeavySteps.
void remakeHeavy(EditGoals& goals) {
    using namespace DatabaseMethods;
    DBaddGoal(kEditCategory, QStringLiteral("Twenty steps"), 2);
    goals.heavy = goalAtOrder(kEditCategory, 2);
    for (int k = 1; k <= kHeavySteps; ++k)
        DBaddStep(goals.heavy, QStringLiteral("A step"), k);
}

// Refills the goal list, then selects the row whose id cell matches as text, or none (-1) when no
// row does; the step list's selection is cleared. Returns the row.
int selectGoalRow(int goalId) {
    winMain& w = winMain::get();
    w.DBpopulateGoalsBox();
    ListBox* goals = w.GoalsBox;
    int at = -1;
    for (int r = 0; r < goals->listCount() && at < 0; ++r)
        if (goals->cell(r, GoalsBoxRow::Id) == QString::number(goalId)) at = r;
    goals->setListIndex(at);
    w.StepsBox->setListIndex(-1);
    return at;
}

// Searches the step list as last filled, without refilling it; -1 when no row matches.
int stepRowOf(int stepId) {
    ListBox* steps = winMain::get().StepsBox;
    for (int r = 0; r < steps->listCount(); ++r)
        if (steps->cell(r, StepsBoxRow::Id) == QString::number(stepId)) return r;
    return -1;
}

// The id of the goal with that order in that category.
int goalAtOrder(int categoryId, int order) {
    return DatabaseMethods::DBreturnInteger(
        {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND myorder = ?2"),
         {categoryId, order}});
}

// Cell 1 is overwritten whatever it held; its item is then read again and composed into the
// board's payload.
QString putOnBoard(int id) {
    BoardView& board = winMain::get().boardView();
    board.state.gridstep[1] = id;
    board.DBpopulateGridStep();
    return gridpayload::compose(board.state.gs[1]);
}

// The reads of a window refresh without any painting; DoNotOptimize keeps their results from being
// thrown away.
void refreshReads(int goalId, bool board) {
    const ViewInputs view = winMain::get().viewInputs();
    benchmark::DoNotOptimize(listfill::goalRows(view));
    benchmark::DoNotOptimize(listfill::stepRows(QString::number(goalId), view));
    if (board) benchmark::DoNotOptimize(boardchoice::refill(view));
}

// The statements are prepared once on the given connection and reused by each run().
RawRefresh::RawRefresh(sqlite3* connection)
    : db(connection),
      goals(std::make_unique<RawStatement>(
          db, "SELECT myorder, description, step_id, completiondate, priority, uchild FROM steps WHERE "
              "parent_id = 0 AND cat_id = ?1 ORDER BY myorder, step_id")),
      steps(std::make_unique<RawStatement>(
          db, "SELECT myorder, description, step_id, completiondate FROM steps WHERE parent_id = ?1 ORDER BY "
              "myorder")),
      board(std::make_unique<RawBoard>(db)) {}
RawRefresh::~RawRefresh() = default;

// Reads each listed category's goals and goalId's steps as text rows; a refill takes the shown
// categories and the cells from the window, not from `categories`.
void RawRefresh::run(std::initializer_list<int> categories, int goalId, bool refill, bool vacated) {
    // Each row as the lists keep it: its texts.
    const auto read = [](sqlite3_stmt* s, int columns) {
        QVector<QStringList> rows;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            rows.append(row);
        }
        sqlite3_reset(s);
        return rows;
    };
    // Each round rebinds the category; the reset inside `read` lets the same statement be stepped
    // again.
    for (int c : categories) {
        sqlite3_bind_int(goals->s, 1, c);
        benchmark::DoNotOptimize(read(goals->s, 6));
    }
    sqlite3_bind_int(steps->s, 1, goalId);
    benchmark::DoNotOptimize(read(steps->s, 4));
    if (!refill) return;
    const ViewInputs view = winMain::get().viewInputs();
    benchmark::DoNotOptimize(board->refill(view.shownCategoryIds, view.cells, vacated));
}

// countUpTo counts a category's pending goals up to a limit; candidates lists them with the least
// viewed first; shownOf gives a goal with steps its step at order 1 (the highest id if there are
// several, 0 if none) and gives any other row itself. The unary + on myorder keeps SQLite from
// using an index for that term.
RawBoard::RawBoard(sqlite3* db)
    : countUpTo(db, "SELECT COUNT(*) FROM (SELECT 1 FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND "
                    "myorder > 0 LIMIT ?2)"),
      candidates(db,
                 "SELECT step_id, priority FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 "
                 "ORDER BY views, step_id"),
      shownOf(db, "SELECT CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM steps n "
                  "WHERE n.parent_id = steps.step_id AND +n.myorder = 1), 0) ELSE step_id END FROM "
                  "steps WHERE step_id = ?1"),
      isGoalWithSteps(db, "SELECT step_id FROM steps WHERE step_id = ?1 AND uchild = 1"),
      nextAction(db, "SELECT step_id FROM steps WHERE parent_id = ?1 AND +myorder = 1"),
      parent(db, "SELECT parent_id FROM steps WHERE step_id = ?1"),
      view(db, "UPDATE steps SET views = views + 1 WHERE step_id = ?1"), begin(db, "BEGIN"),
      commit(db, "COMMIT") {}

namespace {
// For statements without results; whatever the step returns is ignored.
void runOnce(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
}
// Binds id to ?1 and returns the first column of the first row, or 0 when there is no row.
int single(sqlite3_stmt* s, int id) {
    sqlite3_bind_int(s, 1, id);
    const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_reset(s);
    return v;
}
} // namespace

// Counts every view in one transaction: a step's view goes to its goal (step 57 of goal 12 adds
// one to goal 12's views), a goal's view to itself. Empty cells (0) are skipped; an empty list
// opens no transaction.
void RawBoard::countViews(const std::vector<int>& shown) {
    if (shown.empty()) return;
    runOnce(begin.s);
    for (int id : shown) {
        if (id == 0) continue;
        const int p = single(parent.s, id);
        sqlite3_bind_int(view.s, 1, p == 0 ? id : p);
        runOnce(view.s);
    }
    runOnce(commit.s);
}

// With nine categories or more, each is given one cell, and nine of them are drawn: whether a category has a
// pending goal is all that counts.
std::vector<int> RawBoard::drawCategories(const std::vector<int>& categories) {
    // LIMIT 1 stops the count at the first pending goal, so it is 0 or 1.
    std::vector<int> drawn;
    for (int c : categories) {
        sqlite3_bind_int(countUpTo.s, 1, c);
        sqlite3_bind_int(countUpTo.s, 2, 1);
        if (sqlite3_step(countUpTo.s) == SQLITE_ROW && sqlite3_column_int(countUpTo.s, 0) > 0)
            drawn.push_back(c);
        sqlite3_reset(countUpTo.s);
    }
    // With 12 categories holding pending goals, three are removed at random; the global generator
    // makes the draw differ from run to run.
    while (drawn.size() > 9)
        drawn.erase(drawn.begin() + QRandomGenerator::global()->bounded(static_cast<int>(drawn.size())));
    return drawn;
}

// The drawn categories in the order drawCategories returned them.
std::vector<int> RawBoard::newDraw(const std::vector<int>& categories) {
    const std::vector<int> drawn = drawCategories(categories);
    std::vector<int> shown;
    for (int c : drawn) {
        int first = 0, firstPriority = 0;
        sqlite3_bind_int(candidates.s, 1, c);
        // Stops reading once it has both the least viewed goal and the least viewed goal with
        // priority.
        while ((first == 0 || firstPriority == 0) && sqlite3_step(candidates.s) == SQLITE_ROW) {
            const int id = sqlite3_column_int(candidates.s, 0);
            if (first == 0) first = id;
            if (firstPriority == 0 && sqlite3_column_int(candidates.s, 1) != 0) firstPriority = id;
        }
        sqlite3_reset(candidates.s);
        // A goal with priority wins over the least viewed one.
        const int goal = firstPriority != 0 ? firstPriority : first;
        // A goal with steps shows its step at order 1, or 0 when it has none, and countViews skips
        // that 0.
        shown.push_back(single(isGoalWithSteps.s, goal) != 0 ? single(nextAction.s, goal) : goal);
    }
    // Every draw counts its views, inside the timing.
    countViews(shown);
    return shown;
}

// Nine categories drawn as for a new draw; each one's candidates read: a candidate that is a cell's item or
// its goal, when it shows a cell's item, is kept, else its least shown one is chosen; the chosen item not on
// the board fills the vacated cell, when there is one (its view counted).
int RawBoard::refill(const std::vector<int>& categories, const std::array<int, 10>& cells, bool vacated) {
    // Cells are indexed 1 to 9; `related` holds each cell's item and, when that item is a step,
    // its goal (an empty cell adds 0).
    const std::vector<int> drawn = drawCategories(categories);
    std::vector<int> related;
    for (int p = 1; p <= 9; ++p) {
        related.push_back(cells[p]);
        if (const int goal = single(parent.s, cells[p]); goal != 0) related.push_back(goal);
    }
    const auto onBoard = [&](int shown) {
        return std::find(cells.begin() + 1, cells.end(), shown) != cells.end();
    };
    int placed = 0;
    // Only the first category without a kept item sets `placed`; later ones leave it as it is.
    for (int c : drawn) {
        int kept = 0, least = -1;
        sqlite3_bind_int(candidates.s, 1, c);
        while (sqlite3_step(candidates.s) == SQLITE_ROW) {
            const int id = sqlite3_column_int(candidates.s, 0);
            // The first candidate is the least viewed, so only its shown item is looked up for
            // `least`.
            if (least < 0) least = single(shownOf.s, id);
            if (kept == 0 && std::find(related.begin(), related.end(), id) != related.end()) {
                const int shown = single(shownOf.s, id);
                if (onBoard(shown)) kept = shown;
            }
        }
        sqlite3_reset(candidates.s);
        // A category without candidates leaves `least` at -1, which becomes 0.
        if (kept == 0 && placed == 0) placed = std::max(least, 0);
    }
    // Only a vacated cell counts a view and returns the placed item; otherwise the result is 0.
    if (vacated) countViews({placed});
    return vacated ? placed : 0;
}
