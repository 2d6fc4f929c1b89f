// The goal list fill over all ten categories of the generated store (5,000 goals, 20,000 steps), widget work
// included, beside the same rows read by one hand-written query.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace DatabaseMethods;

namespace {

const QString kWord = QStringLiteral("Goal 1");

struct Fixture : BenchFile {
    Fixture() : BenchFile(QStringLiteral("lists.rsd")) {
        winMain& w = winMain::get();
        w.viewdone->setChecked(true); // completed goals listed too: every goal of the store
        DBpopulateCatsList();
        w.show(); // the lists as the user has them, so that the views do their share of the work
        QApplication::processEvents();
    }
};

Fixture& fx() {
    static Fixture f;
    return f;
}

void StoreFill(benchmark::State& st, const QString& word) {
    winMain& w = winMain::get();
    w.lists.searchword = word;
    for (auto _ : st) {
        DBpopulateGoalsBox();
        QApplication::processEvents(); // and the repaint that follows
        benchmark::DoNotOptimize(w.GoalsBox->listCount());
    }
    st.counters["rows"] = w.GoalsBox->listCount();
    w.lists.searchword.clear();
}

// The same rows by hand: every goal of the shown categories with its category, read as text.
void RawFill(benchmark::State& st, bool search) {
    const char* sql =
        search
            ? "SELECT g.*, c.description, c.mycolor FROM steps AS g JOIN categories AS c ON c.category_id = "
              "g.cat_id WHERE g.parent_id = 0 AND c.onview = 1 AND (g.description LIKE '%' || ?1 || '%' OR "
              "EXISTS (SELECT 1 FROM steps AS s WHERE s.parent_id = g.step_id AND s.description LIKE '%' || "
              "?1 "
              "|| '%')) ORDER BY c.myorder, g.myorder"
            : "SELECT g.*, c.description, c.mycolor FROM steps AS g JOIN categories AS c ON c.category_id = "
              "g.cat_id WHERE g.parent_id = 0 AND c.onview = 1 ORDER BY c.myorder, g.myorder";
    const QByteArray word = kWord.toUtf8();
    size_t rows = 0;
    for (auto _ : st) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(fx().raw, sql, -1, &s, nullptr);
        if (search) sqlite3_bind_text(s, 1, word.constData(), -1, SQLITE_STATIC);
        std::vector<std::vector<std::string>> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < 14; ++c) {
                const auto* t = sqlite3_column_text(s, c);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    st.counters["rows"] = static_cast<double>(rows);
}

} // namespace

BENCHMARK_CAPTURE(StoreFill, plain, QString())
    ->Name("Store/goal list, ten categories")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawFill, plain, false)
    ->Name("Raw/goal list, ten categories")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StoreFill, search, kWord)
    ->Name("Store/goal list, ten categories, search word")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawFill, search, true)
    ->Name("Raw/goal list, ten categories, search word")
    ->Unit(benchmark::kMillisecond);

// The board and the lists live in the main window.
int main(int argc, char** argv) {
    return runWithRatiosInWindow(argc, argv, [] { fx(); });
}
