// The goal list of every category of the store, show completed on, without and with a search word:
// - the fill alone (the rows the list gets, read by the store's queries and made by the fill), beside the
//   same rows read by hand-written statements prepared once and made into the same cells;
// - the goal list in the window (those rows written into the emptied list and the window repainted), beside
//   the hand-read rows written into the same list the same way.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/lists/ListRows.h"
#include "ui/main/winMain.h"

#include <QApplication>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

const QString kWord = QStringLiteral("Goal 1");

QString textOf(sqlite3_stmt* s, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                             sqlite3_column_bytes(s, c));
}
const QString& flagOf(sqlite3_stmt* s, int c) {
    return sqlite3_column_int(s, c) != 0 ? listtext::True : listtext::False;
}

// The goal list's rows by hand: for each shown category its name and colour, then its goals in order (those
// whose name or one of whose steps' names holds the word, with a word), completed ones only with show
// completed.
struct RawGoalRows {
    RawStatement category, goals, goalsWithWord;
    explicit RawGoalRows(sqlite3* db)
        : category(db, "SELECT description, mycolor FROM categories WHERE category_id = ?1"),
          goals(db, "SELECT myorder, description, step_id, completiondate, priority, uchild FROM steps WHERE "
                    "parent_id = 0 AND cat_id = ?1 ORDER BY myorder"),
          goalsWithWord(db,
                        "SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, g.uchild "
                        "FROM steps AS g WHERE g.parent_id = 0 AND g.cat_id = ?1 AND (g.description LIKE "
                        "'%' || ?2 || '%' OR EXISTS (SELECT 1 FROM steps AS s WHERE s.parent_id = g.step_id "
                        "AND s.description LIKE '%' || ?2 || '%')) ORDER BY g.myorder") {}

    QVector<QStringList> read(const ViewInputs& view) {
        QVector<QStringList> rows;
        const QByteArray word = view.searchWord.toUtf8();
        sqlite3_stmt* g = word.isEmpty() ? goals.s : goalsWithWord.s;
        for (int id : view.shownCategoryIds) {
            sqlite3_bind_int(category.s, 1, id);
            if (sqlite3_step(category.s) != SQLITE_ROW) {
                sqlite3_reset(category.s);
                continue;
            }
            const QString name = textOf(category.s, 0), color = textOf(category.s, 1),
                          catId = QString::number(id);
            sqlite3_reset(category.s);
            sqlite3_bind_int(g, 1, id);
            if (!word.isEmpty())
                sqlite3_bind_text(g, 2, word.constData(), static_cast<int>(word.size()), SQLITE_STATIC);
            while (sqlite3_step(g) == SQLITE_ROW) {
                const bool completed = sqlite3_column_type(g, 3) != SQLITE_NULL;
                if (completed && !view.showCompleted) continue;
                rows.append(QStringList{textOf(g, 0), QString(), QString(), textOf(g, 1), name, textOf(g, 2),
                                        catId, color, completed ? listtext::True : listtext::False,
                                        flagOf(g, 4), flagOf(g, 5)});
            }
            sqlite3_reset(g);
        }
        return rows;
    }
};

RawGoalRows& rawRows(const StoreSize& size) {
    static std::map<std::string, std::unique_ptr<RawGoalRows>> statements;
    BenchFile& file = windowOn(size); // the window shows that store: its categories are the view's
    auto& r = statements[size.label];
    if (!r) r = std::make_unique<RawGoalRows>(file.raw);
    return *r;
}

ViewInputs viewWith(const QString& word) {
    ViewInputs view = winMain::get().viewInputs();
    view.searchWord = word;
    return view;
}

void StoreFill(benchmark::State& st, const StoreSize& size, const QString& word) {
    windowOn(size);
    const ViewInputs view = viewWith(word);
    qsizetype rows = 0;
    for (auto _ : st)
        rows = listfill::goalRows(view).size();
    st.counters["rows"] = static_cast<double>(rows);
}
void RawFill(benchmark::State& st, const StoreSize& size, const QString& word) {
    RawGoalRows& raw = rawRows(size);
    const ViewInputs view = viewWith(word);
    qsizetype rows = 0;
    for (auto _ : st)
        rows = raw.read(view).size();
    st.counters["rows"] = static_cast<double>(rows);
}

void emptyList(benchmark::State& st) {
    st.PauseTiming();
    winMain::get().GoalsBox->deleteAllRows();
    QApplication::processEvents();
    st.ResumeTiming();
}

void StoreWindow(benchmark::State& st, const StoreSize& size, const QString& word) {
    windowOn(size);
    winMain& w = winMain::get();
    w.lists.searchword = word;
    for (auto _ : st) {
        emptyList(st); // so that the fill has something to do: a refill of what the list shows is left out
        DBpopulateGoalsBox();
        QApplication::processEvents(); // and the repaint that follows
    }
    st.counters["rows"] = w.GoalsBox->listCount();
    w.lists.searchword.clear();
}
void RawWindow(benchmark::State& st, const StoreSize& size, const QString& word) {
    RawGoalRows& raw = rawRows(size);
    winMain& w = winMain::get();
    const ViewInputs view = viewWith(word);
    for (auto _ : st) {
        emptyList(st);
        w.GoalsBox->setRows(raw.read(view));
        QApplication::processEvents();
    }
    st.counters["rows"] = w.GoalsBox->listCount();
}

} // namespace

int main(int argc, char** argv) {
    for (const auto& [label, word] : {std::pair{"", QString()}, std::pair{", search word", kWord}}) {
        const std::string suffix = label;
        registerForEachSize("Store/goal list fill" + suffix,
                            [word](benchmark::State& st, const StoreSize& s) { StoreFill(st, s, word); });
        registerForEachSize("Raw/goal list fill" + suffix,
                            [word](benchmark::State& st, const StoreSize& s) { RawFill(st, s, word); });
        registerForEachSize("Store/goal list in the window" + suffix,
                            [word](benchmark::State& st, const StoreSize& s) { StoreWindow(st, s, word); });
        registerForEachSize("Raw/goal list in the window" + suffix,
                            [word](benchmark::State& st, const StoreSize& s) { RawWindow(st, s, word); });
    }
    return runWithRatiosInWindow(argc, argv, [] {});
}
