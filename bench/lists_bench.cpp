// The goal list of every category of the store, show completed on, without and with a search word:
// - the fill alone (the rows the list gets, read by the store's queries and made by the fill, after a change
// of
//   the store so that nothing read before is used), beside the same rows read by hand-written statements
//   prepared once and made into the same cells;
// - the goal list in the window (those rows written into the emptied list, the selected goal's steps into
//   the step list, and the window repainted), beside the hand-read rows written into the same lists the same
//   way.
#include "benchstore.h"

#include "store/DatabaseMethods.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <map>
#include <sqlite3.h>
#include <vector>

using namespace DatabaseMethods;

namespace {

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
    RawStatement category, goals, goalsWithWord, everyGoal, everyGoalWithWord, steps;
    explicit RawGoalRows(sqlite3* db)
        : category(db, "SELECT description, mycolor FROM categories WHERE category_id = ?1"),
          goals(db, "SELECT myorder, description, step_id, completiondate, priority, uchild FROM steps WHERE "
                    "parent_id = 0 AND cat_id = ?1 ORDER BY myorder, step_id"),
          goalsWithWord(db,
                        "SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, g.uchild "
                        "FROM steps AS g WHERE g.parent_id = 0 AND g.cat_id = ?1 AND (g.description LIKE "
                        "'%' || ?2 || '%' OR EXISTS (SELECT 1 FROM steps AS s WHERE s.parent_id = g.step_id "
                        "AND s.description LIKE '%' || ?2 || '%')) ORDER BY g.myorder, g.step_id"),
          everyGoal(
              db, "SELECT myorder, description, step_id, completiondate, priority, uchild, cat_id FROM steps "
                  "WHERE parent_id = 0 ORDER BY cat_id, myorder, step_id"),
          everyGoalWithWord(
              db, "SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, "
                  "g.uchild, g.cat_id FROM steps AS g WHERE g.parent_id = 0 AND (g.description LIKE "
                  "'%' || ?1 || '%' OR EXISTS (SELECT 1 FROM steps AS s WHERE s.parent_id = "
                  "g.step_id AND s.description LIKE '%' || ?1 || '%')) ORDER BY g.cat_id, g.myorder, "
                  "g.step_id"),
          steps(db, "SELECT myorder, description, step_id, completiondate, description LIKE '%' || ?2 || '%' "
                    "FROM steps WHERE parent_id = ?1 ORDER BY myorder") {}

    // The step list's rows of one goal, as the step list shows them.
    QVector<QStringList> stepRows(const QString& goalId, const ViewInputs& view) {
        const QByteArray word = view.searchWord.toUtf8();
        sqlite3_bind_int64(steps.s, 1, goalId.toLongLong());
        sqlite3_bind_text(steps.s, 2, word.constData(), static_cast<int>(word.size()), SQLITE_STATIC);
        QVector<QStringList> rows;
        while (sqlite3_step(steps.s) == SQLITE_ROW) {
            if (!view.showCompleted && sqlite3_column_type(steps.s, 3) != SQLITE_NULL) continue;
            rows.append(QStringList{textOf(steps.s, 0), QString(), textOf(steps.s, 1), textOf(steps.s, 2),
                                    word.isEmpty() ? listtext::True : flagOf(steps.s, 4)});
        }
        sqlite3_reset(steps.s);
        return rows;
    }

    struct Category {
        QString name, color, id;
        QVector<QStringList> rows;
    };

    static void append(sqlite3_stmt* g, const ViewInputs& view, Category& c) {
        const bool completed = sqlite3_column_type(g, 3) != SQLITE_NULL;
        if (completed && !view.showCompleted) return;
        c.rows.append(QStringList{textOf(g, 0), QString(), QString(), textOf(g, 1), c.name, textOf(g, 2),
                                  c.id, c.color, completed ? listtext::True : listtext::False, flagOf(g, 4),
                                  flagOf(g, 5)});
    }

    // One read per category, or, with eight categories or more shown, one read of every goal (as the store
    // decides).
    QVector<QStringList> read(const ViewInputs& view) {
        const QByteArray word = view.searchWord.toUtf8();
        std::vector<Category> shown;
        std::map<int, size_t> at;
        for (int id : view.shownCategoryIds) {
            sqlite3_bind_int(category.s, 1, id);
            if (sqlite3_step(category.s) == SQLITE_ROW) {
                at[id] = shown.size();
                shown.push_back({textOf(category.s, 0), textOf(category.s, 1), QString::number(id), {}});
            }
            sqlite3_reset(category.s);
        }
        if (shown.size() < 8) {
            sqlite3_stmt* g = word.isEmpty() ? goals.s : goalsWithWord.s;
            for (Category& c : shown) {
                sqlite3_bind_int(g, 1, c.id.toInt());
                if (!word.isEmpty())
                    sqlite3_bind_text(g, 2, word.constData(), static_cast<int>(word.size()), SQLITE_STATIC);
                while (sqlite3_step(g) == SQLITE_ROW)
                    append(g, view, c);
                sqlite3_reset(g);
            }
        } else {
            sqlite3_stmt* g = word.isEmpty() ? everyGoal.s : everyGoalWithWord.s;
            if (!word.isEmpty())
                sqlite3_bind_text(g, 1, word.constData(), static_cast<int>(word.size()), SQLITE_STATIC);
            while (sqlite3_step(g) == SQLITE_ROW) {
                const auto found = at.find(sqlite3_column_int(g, 6));
                if (found != at.end()) append(g, view, shown[found->second]);
            }
            sqlite3_reset(g);
        }
        QVector<QStringList> rows;
        for (Category& c : shown)
            rows.append(std::move(c.rows));
        return rows;
    }
};

RawGoalRows& rawRows(const StoreSize& size) {
    return onWindowStore<RawGoalRows>(size);
}

ViewInputs viewWith(const QString& word) {
    ViewInputs view = winMain::get().viewInputs();
    view.searchWord = word;
    return view;
}

// A change of the store, so that the fill reads its rows again: the store keeps the rows it read while
// nothing changes.
void changeStore(benchmark::State& st) {
    st.PauseTiming();
    static_cast<void>(
        DB->execute(QStringLiteral("UPDATE categories SET mycolor = mycolor WHERE category_id = 1")));
    st.ResumeTiming();
}

void StoreFill(benchmark::State& st, const StoreSize& size, const QString& word) {
    windowOn(size);
    const ViewInputs view = viewWith(word);
    qsizetype rows = 0;
    for (auto _ : st) {
        changeStore(st);
        rows = listfill::goalRows(view).size();
    }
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
    w.goalLists().state.searchword = word;
    for (auto _ : st) {
        emptyList(st); // so that the fill has something to do: a refill of what the list shows is left out
        changeStore(st);
        winMain::get().DBpopulateGoalsBox();
        QApplication::processEvents(); // and the repaint that follows
    }
    st.counters["rows"] = w.GoalsBox->listCount();
    w.goalLists().state.searchword.clear();
}
void RawWindow(benchmark::State& st, const StoreSize& size, const QString& word) {
    RawGoalRows& raw = rawRows(size);
    winMain& w = winMain::get();
    const ViewInputs view = viewWith(word);
    for (auto _ : st) {
        emptyList(st);
        w.GoalsBox->setRows(raw.read(view));
        w.GoalsBox->setListIndex(0);
        w.StepsBox->setRows(raw.stepRows(w.GoalsBox->cell(0, GoalsBoxRow::Id), view));
        QApplication::processEvents();
    }
    st.counters["rows"] = w.GoalsBox->listCount();
}

} // namespace

int main(int argc, char** argv) {
    // The store's own search word ("Goal 1", "car"), or none.
    for (const auto& [label, withWord] : {std::pair{"", false}, std::pair{", search word", true}}) {
        const std::string suffix = label;
        const auto word = [withWord = withWord](const StoreSize& s) {
            return withWord ? QString::fromUtf8(s.word) : QString();
        };
        registerForEachSize("Store/goal list fill" + suffix,
                            [word](benchmark::State& st, const StoreSize& s) { StoreFill(st, s, word(s)); });
        registerForEachSize("Raw/goal list fill" + suffix,
                            [word](benchmark::State& st, const StoreSize& s) { RawFill(st, s, word(s)); });
        registerForEachSize(
            "Store/goal list in the window" + suffix,
            [word](benchmark::State& st, const StoreSize& s) { StoreWindow(st, s, word(s)); });
        registerForEachSize("Raw/goal list in the window" + suffix,
                            [word](benchmark::State& st, const StoreSize& s) { RawWindow(st, s, word(s)); });
    }
    return runWithRatiosInWindow(argc, argv, [] {});
}
