// The search's own work: the rows whose name holds the store's search word ("Goal 1" and "Goal 12" on the
// even shape, "car" and "card" on the heavy one, in turn), with what the goal list and the board take of each
// row, beside the same rows selected by hand with SQLite's LIKE (a statement prepared once), which is what
// the search ran before it kept the names. Timed three ways: a keystroke among others (the names kept); the
// first search (the names read first, as after start-up); and a search right after a write that the goal list
// shows (a goal ticked done and reopened through the store, outside the timing), whose changed rows are read
// again.
#include "benchstore.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/GoalEditing.h"
#include "store/WordMatches.h"

#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kCategory = 1;

struct Fixture : BenchFile {
    int goal = 0; // a pending goal without steps of category 1, ticked done and reopened by the writes
    explicit Fixture(const StoreSize& size)
        : BenchFile(size, QStringLiteral("search-%1.rsd").arg(size.label)) {
        connectStore();
        goal = DatabaseMethods::DBreturnInteger(
            {QStringLiteral(
                 "SELECT MIN(step_id) FROM steps WHERE parent_id = 0 AND cat_id = ?1 AND myorder > 0 "
                 "AND uchild = 0"),
             {kCategory}});
    }
};

Fixture& fx(const StoreSize& size) {
    return connectedFixture<Fixture>(size);
}

QString wordOf(const StoreSize& size, bool longer) {
    return QString::fromUtf8(longer ? size.longerWord : size.word);
}

enum class Before { Nothing, Forget, Write };

void StoreMatches(benchmark::State& st, const StoreSize& size, Before before) {
    Fixture& f = fx(size);
    benchmark::DoNotOptimize(WordQuery::matches(wordOf(size, true))); // the names read
    bool longer = true;
    size_t rows = 0;
    for (auto _ : st) {
        if (before != Before::Nothing) {
            st.PauseTiming();
            if (before == Before::Forget) WordQuery::forget();
            if (before == Before::Write) {
                DatabaseMethods::DBtickGoal(f.goal);
                DatabaseMethods::DBtickGoal(f.goal);
            }
            st.ResumeTiming();
        }
        longer = !longer;
        const auto found = WordQuery::matches(wordOf(size, longer));
        rows = found ? found->size() : 0;
    }
    st.counters["rows"] = static_cast<double>(rows);
}

// The same rows by hand, each read as the search reads it.
void RawMatches(benchmark::State& st, const StoreSize& size) {
    RawStatement q(
        fx(size).raw,
        "SELECT step_id, parent_id, cat_id, parent_id = 0 AND myorder > 0 AND uchild = 0, myorder = 1 AND "
        "parent_id <> 0 FROM steps WHERE description LIKE '%' || ?1 || '%'");
    bool longer = true;
    size_t rows = 0;
    for (auto _ : st) {
        longer = !longer;
        const QByteArray word = wordOf(size, longer).toUtf8();
        sqlite3_bind_text(q.s, 1, word.constData(), static_cast<int>(word.size()), SQLITE_STATIC);
        std::vector<WordQuery::Match> found;
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            WordQuery::Match m;
            m.id = sqlite3_column_int64(q.s, 0);
            if (sqlite3_column_type(q.s, 1) == SQLITE_INTEGER) m.parent = sqlite3_column_int64(q.s, 1);
            if (sqlite3_column_type(q.s, 2) == SQLITE_INTEGER) m.category = sqlite3_column_int64(q.s, 2);
            m.goalItem = sqlite3_column_int(q.s, 3) != 0;
            m.actionItem = sqlite3_column_int(q.s, 4) != 0;
            found.push_back(m);
        }
        sqlite3_reset(q.s);
        rows = found.size();
    }
    st.counters["rows"] = static_cast<double>(rows);
}

} // namespace

int main(int argc, char** argv) {
    services::setAlerts(nullptr);
    using St = benchmark::State;
    using Size = const StoreSize&;
    // Paused work makes Google Benchmark's own choice of iterations slow: a fixed count instead.
    const auto fixed = [](benchmark::internal::Benchmark* b) { b->Iterations(10); };
    registerForEachSize("Store/rows holding a word",
                        [](St& st, Size s) { StoreMatches(st, s, Before::Nothing); });
    registerForEachSize("Raw/rows holding a word", RawMatches);
    registerForEachSize(
        "Store/rows holding a word, first search",
        [](St& st, Size s) { StoreMatches(st, s, Before::Forget); }, fixed);
    registerForEachSize(
        "Store/rows holding a word, right after a write",
        [](St& st, Size s) { StoreMatches(st, s, Before::Write); }, fixed);
    return runWithRatios(argc, argv);
}
