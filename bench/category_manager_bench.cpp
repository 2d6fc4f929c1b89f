// OK in the category manager on each generated store grown by 15 categories, its first category holding the
// goals of the first four (2,000 goals with their 8,000 steps on the benchmark store, 5,000 with 20,000 on
// the ten-times one; the heavy shape's steps vary by goal, about as many in all): every category renamed and
// the order reversed, and that category deleted with its goals moved into another. Timed as the user meets it
// (the commit, the category list, the goal list of all shown categories, the board's update in place and the
// repaint), and the store's commit alone beside the same writes by hand-written SQLite statements in one
// transaction.
#include "benchstore.h"

#include "store/BoardQueries.h"
#include "store/CategoryManagerStore.h"
#include "store/DatabaseMethods.h"
#include "ui/categories/winEditCategories.h"
#include "ui/lists/ListFills.h"
#include "ui/main/winMain.h"
#include "ui/shared/ListRows.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace DatabaseMethods;

namespace {

constexpr int kAdded = 15;
constexpr int kDeleted = 1; // holds the goals of the first four categories
constexpr int kTarget = 5;  // receives them

int categoriesOf(const StoreSize& size) {
    return size.categories + kAdded;
}
QString templatePath(const StoreSize& size) {
    return BenchStore::folder() + QStringLiteral("/categories-template-%1.rsd").arg(size.label);
}
QString workPath(const StoreSize& size) {
    return BenchStore::folder() + QStringLiteral("/categories-%1.rsd").arg(size.label);
}

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The generated store, with the goals of categories 2 to 4 joined to category 1 in sibling order and 15
// more categories.
void buildTemplate(const StoreSize& size) {
    QFile::remove(templatePath(size));
    QFile::copy(BenchStore::cached(size), templatePath(size));
    QFile(templatePath(size)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(templatePath(size).toUtf8().constData(), &db);
    exec(db, "BEGIN");
    for (int c = 2; c <= 4; ++c) {
        // Category 1's goals as they stand: the joined ones follow its pending and its completed goals.
        RawStatement count(
            db, "SELECT COUNT(*) FROM steps WHERE parent_id = 0 AND cat_id = 1 AND (myorder > 0) = "
                "?1");
        const int pending = rawRun(count, {1}), completed = rawRun(count, {0});
        const QByteArray sql =
            QStringLiteral("UPDATE steps SET myorder = CASE WHEN parent_id <> 0 THEN myorder "
                           "WHEN myorder > 0 THEN myorder + %1 ELSE myorder - %2 END, cat_id = "
                           "1 WHERE cat_id = %3")
                .arg(pending)
                .arg(completed)
                .arg(c)
                .toUtf8();
        exec(db, sql.constData());
    }
    for (int c = size.categories + 1; c <= categoriesOf(size); ++c) {
        const QByteArray sql =
            QStringLiteral("INSERT INTO categories (description, myorder, mycolor, onview) "
                           "VALUES ('Category %1', %1, '&h7286EC', 1)")
                .arg(c)
                .toUtf8();
        exec(db, sql.constData());
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// A fresh copy of the template as the goal store's open file.
void restoreStore(const StoreSize& size) {
    DBclose();
    QFile::remove(workPath(size));
    QFile::copy(templatePath(size), workPath(size));
    static_cast<void>(DBconnect(workPath(size)));
}

// The manager opened on the store with its rows renamed and reversed and the deletion queued.
void prepareManager() {
    winEditCategories* m = winMain::get().categoryManager();
    m->openingSequence();
    ListBox* box = m->CatsBox;
    std::vector<QStringList> rows;
    for (int r = box->listCount() - 1; r >= 0; --r) {
        QStringList cells;
        for (int c = 0; c <= CatsBoxRow::Color; ++c)
            cells << box->cell(r, c);
        cells[CatsBoxRow::Name] = QStringLiteral("Renamed ") + cells[CatsBoxRow::Name];
        rows.push_back(cells);
    }
    box->deleteAllRows();
    int deleted = -1, target = -1;
    for (const QStringList& cells : rows) {
        box->addRow(cells);
        if (cells[CatsBoxRow::Id] == QString::number(kDeleted)) deleted = box->listCount() - 1;
        if (cells[CatsBoxRow::Id] == QString::number(kTarget)) target = box->listCount() - 1;
    }
    m->queueDeletion(deleted, target);
}

// The window on a fresh copy of the template of that size.
void useStore(const StoreSize& size) {
    static std::set<std::string> built;
    if (built.insert(size.label).second) buildTemplate(size);
    restoreStore(size);
    winMain& w = winMain::get();
    w.setCatCols();
    w.viewdone->setChecked(true);
    w.boardView().state.gridstep = {};
    winMain::get().DBpopulateCatsList();
    winMain::get().DBpopulateGoalsBox();
    w.show();
    QApplication::processEvents();
}

void StoreOk(benchmark::State& st, const StoreSize& size) {
    useStore(size);
    winEditCategories* m = winMain::get().categoryManager();
    for (auto _ : st) {
        st.PauseTiming();
        restoreStore(size);
        // The window showed the store's lists and board before the manager opened, as the user has them:
        // the goal rows and, after the board's refills, every shown category's candidates are kept.
        winMain::get().DBpopulateGoalsBox();
        for (int id : winMain::get().viewInputs().shownCategoryIds)
            benchmark::DoNotOptimize(BoardQuery::candidates(id, QString(), 0, false, 0));
        prepareManager();
        QApplication::processEvents();
        st.ResumeTiming();
        m->PushButton1_Action();
        QApplication::processEvents(); // and the repaint that follows
    }
    st.counters["goals listed"] = winMain::get().GoalsBox->listCount();
    // What OK left: one category less, the target with its own goals and those moved.
    st.counters["categories"] = DBreturnCount({QStringLiteral("SELECT category_id FROM categories")});
    st.counters["target goals"] = DBreturnCount(
        {QStringLiteral("SELECT step_id FROM steps WHERE parent_id = 0 AND cat_id = ?1"), {kTarget}});
}

void StoreCommit(benchmark::State& st, const StoreSize& size) {
    useStore(size);
    winEditCategories* m = winMain::get().categoryManager();
    for (auto _ : st) {
        st.PauseTiming();
        restoreStore(size);
        prepareManager();
        const CategoryEdits edits = m->edits();
        m->PushButton3_Action();
        st.ResumeTiming();
        benchmark::DoNotOptimize(DBcommitCategoryEdits(edits));
    }
}

// The same writes by hand: one transaction, statements prepared once per connection, the same rows.
void RawCommit(benchmark::State& st, const StoreSize& size) {
    useStore(size);
    for (auto _ : st) {
        st.PauseTiming();
        restoreStore(size);
        DBclose();
        sqlite3* db = nullptr;
        sqlite3_open_v2(workPath(size).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_stmt *orders = nullptr, *move = nullptr, *edit = nullptr, *removeSteps = nullptr,
                     *removeCategory = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT MAX(myorder), MIN(myorder) FROM steps WHERE parent_id = 0 AND cat_id = ?1",
                           -1, &orders, nullptr);
        sqlite3_prepare_v2(
            db,
            "UPDATE steps SET myorder = CASE WHEN parent_id = 0 THEN (CASE WHEN myorder > 0 THEN "
            "myorder + ?3 ELSE myorder - 1 + ?4 END) ELSE myorder END, cat_id = ?2 WHERE cat_id = "
            "?1",
            -1, &move, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE categories SET myorder = ?2, description = ?3, mycolor = ?4 WHERE "
                           "category_id = ?1",
                           -1, &edit, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM steps WHERE cat_id = ?1", -1, &removeSteps, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM categories WHERE category_id = ?1", -1, &removeCategory, nullptr);
        st.ResumeTiming();

        exec(db, "BEGIN");
        sqlite3_bind_int(orders, 1, kTarget);
        sqlite3_step(orders);
        const int last = std::max(0, sqlite3_column_int(orders, 0));
        const int first = std::min(1, sqlite3_column_int(orders, 1));
        sqlite3_reset(orders);
        sqlite3_bind_int(move, 1, kDeleted);
        sqlite3_bind_int(move, 2, kTarget);
        sqlite3_bind_int(move, 3, last);
        sqlite3_bind_int(move, 4, first);
        sqlite3_step(move);
        int position = 0;
        for (int id = categoriesOf(size); id >= 1; --id) {
            if (id == kDeleted) continue;
            const QByteArray name = QStringLiteral("Renamed Category %1").arg(id).toUtf8();
            sqlite3_bind_int(edit, 1, id);
            sqlite3_bind_int(edit, 2, ++position);
            sqlite3_bind_text(edit, 3, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(edit, 4, "&h48BE78", -1, SQLITE_STATIC);
            sqlite3_step(edit);
            sqlite3_reset(edit);
        }
        sqlite3_bind_int(removeSteps, 1, kDeleted);
        sqlite3_step(removeSteps);
        sqlite3_bind_int(removeCategory, 1, kDeleted);
        sqlite3_step(removeCategory);
        exec(db, "COMMIT");

        st.PauseTiming();
        for (sqlite3_stmt* s : {orders, move, edit, removeSteps, removeCategory})
            sqlite3_finalize(s);
        sqlite3_close(db);
        st.ResumeTiming();
    }
}

// --- OK after one change: category 1 renamed, on the window's store as the editing benchmarks have it -----

QString renamedCategory(int turn) {
    return turn % 2 == 0 ? QStringLiteral("Category 1, renamed") : QStringLiteral("Category 1");
}

// The manager opened on the store with category 1 (its first row) renamed.
void renameFirst(int turn) {
    winEditCategories* m = winMain::get().categoryManager();
    m->openingSequence();
    m->CatsBox->setCell(0, CatsBoxRow::Name, renamedCategory(turn));
}

void RenameOk(benchmark::State& st, const StoreSize& size) {
    editWindowOn(size);
    winEditCategories* m = winMain::get().categoryManager();
    int turn = 0;
    for (auto _ : st) {
        st.PauseTiming();
        renameFirst(turn++);
        QApplication::processEvents();
        st.ResumeTiming();
        m->PushButton1_Action();
        QApplication::processEvents(); // and the repaint that follows
    }
}

void StoreRenameCommit(benchmark::State& st, const StoreSize& size) {
    const EditGoals& g = editWindowOn(size);
    winEditCategories* m = winMain::get().categoryManager();
    refreshReads(g.solo);
    int turn = 0;
    for (auto _ : st) {
        st.PauseTiming();
        renameFirst(turn++);
        const CategoryEdits edits = m->edits();
        m->PushButton3_Action();
        st.ResumeTiming();
        benchmark::DoNotOptimize(DBcommitCategoryEdits(edits));
        benchmark::DoNotOptimize(listfill::categoryRows());
        refreshReads(g.solo);
    }
}

// By hand: the category's new name in one transaction, then the categories, the renamed category's goal rows
// (each shows its category's name), the selected goal's steps and the board's refill.
void RawRenameCommit(benchmark::State& st, const StoreSize& size) {
    const EditGoals& g = editWindowOn(size);
    sqlite3* db = windowOn(size).raw;
    RawRefresh refresh(db);
    RawStatement rename(db, "UPDATE categories SET description = ?2 WHERE category_id = ?1");
    RawStatement categories(db, "SELECT category_id, description, myorder, mycolor, onview FROM categories "
                                "ORDER BY myorder");
    int turn = 0;
    for (auto _ : st) {
        const QByteArray name = renamedCategory(turn++).toUtf8();
        rawExec(db, "BEGIN");
        sqlite3_bind_int(rename.s, 1, kEditCategory);
        sqlite3_bind_text(rename.s, 2, name.constData(), -1, SQLITE_STATIC);
        sqlite3_step(rename.s);
        sqlite3_reset(rename.s);
        rawExec(db, "COMMIT");
        QVector<QStringList> rows;
        while (sqlite3_step(categories.s) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(categories.s, c)));
            rows.append(row);
        }
        sqlite3_reset(categories.s);
        benchmark::DoNotOptimize(rows);
        refresh.run({kEditCategory}, g.solo);
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto tune = [](benchmark::internal::Benchmark* b) { b->Iterations(3); };
    registerForEachSize("OK after renaming a category, with the lists and the board", RenameOk,
                        [](benchmark::internal::Benchmark* b) { b->Iterations(10); });
    registerForEachSize("Store/category manager commit of a renamed category", StoreRenameCommit,
                        [](benchmark::internal::Benchmark* b) { b->Iterations(10); });
    registerForEachSize("Raw/category manager commit of a renamed category", RawRenameCommit,
                        [](benchmark::internal::Benchmark* b) { b->Iterations(10); });
    registerForEachSize("OK: commit, lists and board", StoreOk, tune);
    registerForEachSize("Store/category manager commit", StoreCommit, tune);
    registerForEachSize("Raw/category manager commit", RawCommit, tune);
    return runWithRatiosInWindow(argc, argv, [] {});
}
