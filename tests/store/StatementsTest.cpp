// Every statement the program runs on the goal store, caught as SQLite runs it while the store's operations
// do their work (opening, the lists, the board, the print list, the record operations, the step edits, the
// repairs and the removal), is listed below and uses the indexes: only the opening's single pass over the
// orders, the opening's counts of its rows and index entries and the search's reads of every name (SQLite's
// LIKE, or the names it keeps) walk the whole of `steps`, and only the reads that want every category walk
// `categories`.
#include "store/BoardDrops.h"
#include "store/BoardQueries.h"
#include "store/FontListTable.h"
#include "store/GoalEditing.h"
#include "store/GoalMoving.h"
#include "store/ListQueries.h"
#include "store/PrintQueries.h"
#include "store/StepEditing.h"
#include "store/StoreOpening.h"
#include "store/WordMatches.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

// How a listed statement may use the tables.
enum class Reads {
    Rows,          // chosen rows through an index or the rowid: never a walk of steps or categories
    AllCategories, // every category, on purpose (a handful of rows)
    AllSteps,      // every goal and step, on purpose: one pass instead of a lookup per row
};

struct Listed {
    const char* sql;
    Reads reads = Reads::Rows;
};

// The store's statements, as it writes them (the wrapper adds "rowid, " to a select whose rows it edits).
const Listed kStatements[] = {
    // Opening: the page check, the schema check, the one-pass order repair; a failed action's writes stop.
    {"PRAGMA quick_check"},
    // What the page check does not see: the file's size against its pages, each index's entries against its
    // table's rows (both counts walk every entry, without reading the rows).
    {"PRAGMA page_count"},
    {"PRAGMA page_size"},
    {"PRAGMA journal_mode"},
    {"SELECT ii.name FROM pragma_index_list(?2) AS il JOIN pragma_index_info(?1) AS ii WHERE il.name = ?1 "
     "AND il.partial = 0 AND ii.seqno = 0"},
    {"SELECT count(*) FROM steps NOT INDEXED", Reads::AllSteps},
    {"SELECT count(*) FROM categories NOT INDEXED", Reads::AllCategories},
#define QM_INDEX_COUNT(table, column)                                                                        \
    "SELECT (SELECT count(*) FROM " table " INDEXED BY " column "_" table "_Index WHERE " column             \
    " IS NULL) + (SELECT count(*) FROM " table " INDEXED BY " column "_" table "_Index WHERE " column        \
    " IS NOT NULL)"
    {QM_INDEX_COUNT("steps", "step_id"), Reads::AllSteps},
    {QM_INDEX_COUNT("steps", "parent_id"), Reads::AllSteps},
    {QM_INDEX_COUNT("steps", "cat_id"), Reads::AllSteps},
    {QM_INDEX_COUNT("steps", "myorder"), Reads::AllSteps},
    {QM_INDEX_COUNT("steps", "description"), Reads::AllSteps},
    {QM_INDEX_COUNT("steps", "uchild"), Reads::AllSteps},
    {QM_INDEX_COUNT("categories", "category_id"), Reads::AllCategories},
    {QM_INDEX_COUNT("categories", "myorder"), Reads::AllCategories},
#undef QM_INDEX_COUNT
    {"SELECT name FROM pragma_table_info(?1)"},
    {"SELECT category_id FROM categories", Reads::AllCategories},
    {"SELECT category_id, description, myorder, mycolor, onview FROM categories WHERE myorder = ?1"},
    {"SELECT step_id, myorder FROM steps WHERE parent_id = 0 AND cat_id = ?1 ORDER BY myorder, step_id"},
    {"SELECT parent_id, cat_id, step_id, myorder FROM steps", Reads::AllSteps},
    // (a store whose orders are not all whole numbers is read set by set, as the repeated repair reads it)
    {"SELECT parent_id, step_id, myorder FROM steps WHERE parent_id > 0 ORDER BY parent_id, myorder, "
     "step_id"},
    {"UPDATE steps SET myorder = ?1 WHERE step_id = ?2"},
    {"PRAGMA query_only = 0"},
    {"PRAGMA query_only = 1"},
    // Removal of old completed goals and steps.
    {"SELECT step_id, completiondate, parent_id FROM steps WHERE completiondate <> '' AND myorder <= 0"},
    {"SELECT step_id FROM steps WHERE parent_id = ?1"},
    {"SELECT step_id FROM steps WHERE parent_id = ?1 LIMIT 1"},
    {"SELECT uchild FROM steps WHERE step_id = ?1"},
    // The category, goal and step lists.
    {"SELECT category_id, description, myorder, mycolor, onview FROM categories ORDER BY myorder",
     Reads::AllCategories},
    {"SELECT category_id, description, myorder, mycolor, onview FROM categories WHERE category_id = ?1"},
    {"SELECT myorder, description, step_id, completiondate, priority, uchild FROM steps WHERE parent_id = "
     "0 AND cat_id = ?1 ORDER BY myorder, step_id"},
    {"SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, g.uchild FROM steps AS g "
     "WHERE g.parent_id = 0 AND g.cat_id = ?1 AND (g.description LIKE '%' || ?2 || '%' OR EXISTS (SELECT "
     "1 FROM steps AS s WHERE s.parent_id = g.step_id AND s.description LIKE '%' || ?2 || '%')) ORDER BY "
     "g.myorder, g.step_id"},
    {"SELECT myorder, description, step_id, completiondate, priority, uchild, cat_id FROM steps WHERE "
     "parent_id = 0 ORDER BY cat_id, myorder, step_id"},
    {"SELECT g.myorder, g.description, g.step_id, g.completiondate, g.priority, g.uchild, g.cat_id FROM "
     "steps "
     "AS g WHERE g.parent_id = 0 AND (g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 FROM steps AS "
     "s WHERE s.parent_id = g.step_id AND s.description LIKE '%' || ?1 || '%')) ORDER BY g.cat_id, "
     "g.myorder, g.step_id"},
    // What the lists show changed or not since they were filled; the names that hold the search word.
    {"PRAGMA data_version"},
    {"PRAGMA schema_version"},
    {"SELECT step_id, parent_id, cat_id, parent_id = 0 AND myorder > 0 AND uchild = 0, myorder = 1 AND "
     "parent_id <> 0 FROM steps WHERE description LIKE '%' || ?1 || '%'",
     Reads::AllSteps},
    // (the names the search keeps: read whole once, and afterwards the rows changed since)
    {"SELECT 'A' LIKE 'a' AND (SELECT encoding = 'UTF-8' FROM pragma_encoding), CAST('a' AS BLOB) LIKE 'a'"},
    {"PRAGMA encoding"},
    {"SELECT cid, name FROM pragma_table_info('steps')"},
    {"SELECT (SELECT max(rowid) FROM steps) - (SELECT min(rowid) FROM steps) + 1"},
    {"SELECT CAST(description AS BLOB), rowid, parent_id, cat_id, (step_id IS rowid) + 8 * "
     "(typeof(description) = 'blob') + CASE WHEN myorder > 0 THEN 2 * ((parent_id = 0 AND myorder > 0 AND "
     "uchild = 0) IS 1) + 4 * ((myorder = 1 AND parent_id <> 0) IS 1) ELSE 0 END FROM steps ORDER BY rowid",
     Reads::AllSteps},
    {"SELECT CAST(description AS BLOB), rowid, parent_id, cat_id, (step_id IS rowid) + 8 * "
     "(typeof(description) = 'blob') + CASE WHEN myorder > 0 THEN 2 * ((parent_id = 0 AND myorder > 0 AND "
     "uchild = 0) IS 1) + 4 * ((myorder = 1 AND parent_id <> 0) IS 1) ELSE 0 END FROM steps WHERE rowid IN "
     "(SELECT value FROM json_each(?1)) ORDER BY rowid"},
    // (the goals with the search word, by the ids the search found among its names)
    {"SELECT myorder, description, step_id, completiondate, priority, uchild FROM steps WHERE step_id IN "
     "(SELECT value FROM json_each(?2)) AND parent_id = 0 AND cat_id = ?1 ORDER BY myorder, step_id"},
    {"SELECT myorder, description, step_id, completiondate, priority, uchild, cat_id FROM steps WHERE "
     "step_id "
     "IN (SELECT value FROM json_each(?1)) AND parent_id = 0 ORDER BY cat_id, myorder, step_id"},
    {"SELECT myorder, description, step_id, completiondate, description LIKE '%' || ?2 || '%' FROM steps "
     "WHERE parent_id = ?1 ORDER BY myorder"},
    {"SELECT onview FROM categories WHERE category_id = ?1"},
    // The board: counts and candidates with and without a search word and a goal set aside, next actions, the
    // views of a draw, the cell records and what a cell reads at each paint.
    {"SELECT COUNT(*) FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0"},
    {"SELECT COUNT(*) FROM (SELECT 1 FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 LIMIT "
     "?2)"},
    {"SELECT COUNT(*) FROM (SELECT 1 FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND "
     "step_id "
     "<> ?2 LIMIT ?3)"},
    {"SELECT step_id, views, priority FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 ORDER "
     "BY "
     "views, step_id"},
    {"SELECT step_id, views, priority FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND "
     "step_id <> ?2 ORDER BY views, step_id"},
    {"SELECT step_id, views, priority FROM steps WHERE step_id IN (SELECT value FROM json_each(?3)) AND "
     "((cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND uchild = 0 AND description LIKE '%' || ?2 || '%') "
     "OR (cat_id = ?1 AND myorder = 1 AND parent_id <> 0 AND description LIKE '%' || ?2 || '%')) ORDER BY "
     "views, step_id"},
    {"SELECT step_id, views, priority FROM steps WHERE step_id IN (SELECT value FROM json_each(?4)) AND "
     "((cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND uchild = 0 AND step_id <> ?3 AND description LIKE "
     "'%' || ?2 || '%') OR (cat_id = ?1 AND myorder = 1 AND parent_id <> 0 AND parent_id <> ?3 AND "
     "description LIKE '%' || ?2 || '%')) ORDER BY views, step_id"},
    {"SELECT COUNT(*) FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND step_id <> ?2"},
    {"SELECT COUNT(*) FROM steps WHERE (cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND uchild = 0 AND "
     "description LIKE '%' || ?2 || '%') OR (cat_id = ?1 AND myorder = 1 AND parent_id <> 0 AND "
     "description LIKE '%' || ?2 || '%')"},
    {"SELECT COUNT(*) FROM steps WHERE (cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND uchild = 0 AND "
     "step_id <> ?3 AND description LIKE '%' || ?2 || '%') OR (cat_id = ?1 AND myorder = 1 AND parent_id "
     "<> 0 AND parent_id <> ?3 AND description LIKE '%' || ?2 || '%')"},
    {"SELECT step_id, views, priority, CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM "
     "steps n WHERE n.parent_id = steps.step_id AND +n.myorder = 1), 0) ELSE step_id END FROM steps WHERE "
     "cat_id = ?1 AND parent_id = 0 AND myorder > 0 ORDER BY views, step_id"},
    {"SELECT step_id, views, priority, CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM "
     "steps n WHERE n.parent_id = steps.step_id AND +n.myorder = 1), 0) ELSE step_id END FROM steps WHERE "
     "cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND step_id <> ?2 ORDER BY views, step_id"},
    {"SELECT step_id, views, priority, CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM "
     "steps n WHERE n.parent_id = steps.step_id AND +n.myorder = 1), 0) ELSE step_id END FROM steps WHERE "
     "step_id IN (SELECT value FROM json_each(?3)) AND ((cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND "
     "uchild = 0 AND description LIKE '%' || ?2 || '%') OR (cat_id = ?1 AND myorder = 1 AND parent_id <> 0 "
     "AND description LIKE '%' || ?2 || '%')) ORDER BY views, step_id"},
    {"SELECT step_id, views, priority, CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM "
     "steps n WHERE n.parent_id = steps.step_id AND +n.myorder = 1), 0) ELSE step_id END FROM steps WHERE "
     "step_id IN (SELECT value FROM json_each(?4)) AND ((cat_id = ?1 AND parent_id = 0 AND myorder > 0 AND "
     "uchild = 0 AND step_id <> ?3 AND description LIKE '%' || ?2 || '%') OR (cat_id = ?1 AND myorder = 1 "
     "AND parent_id <> 0 AND parent_id <> ?3 AND description LIKE '%' || ?2 || '%')) ORDER BY views, "
     "step_id"},
    {"SELECT step_id FROM steps WHERE step_id = ?1 AND uchild = 1"},
    {"SELECT CASE WHEN uchild = 1 THEN COALESCE((SELECT MAX(n.step_id) FROM steps n WHERE n.parent_id = "
     "steps.step_id AND +n.myorder = 1), 0) ELSE step_id END FROM steps WHERE step_id = ?1"},
    {"SELECT step_id FROM steps WHERE parent_id = ?1 AND +myorder = 1"},
    {"SELECT parent_id FROM steps WHERE step_id = ?1"},
    {"SELECT views, cat_id, step_id FROM steps WHERE step_id = ?1"},
    {"SELECT step_id, description, myorder, parent_id, cat_id FROM steps WHERE step_id = ?1"},
    {"SELECT mycolor FROM categories WHERE category_id = ?1"},
    {"SELECT myorder FROM steps WHERE parent_id = ?1"},
    {"SELECT priority FROM steps WHERE step_id = ?1"},
    {"SELECT description FROM steps WHERE step_id = ?1"},
    // The booklet's print list: a category's pending goals (or every category's) with their steps as asked,
    // with and without a search word.
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder = 1 WHERE g.parent_id = 0 "
     "AND g.cat_id = ?2 AND IFNULL(g.completiondate, '') = '' ORDER BY g.cat_id, g.myorder, g.step_id, s.m"
     "yorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder = 1 WHERE g.parent_id = 0 "
     "AND g.cat_id = ?2 AND IFNULL(g.completiondate, '') = '' AND (g.description LIKE '%' || ?1 || '%' OR "
     "EXISTS (SELECT 1 FROM steps AS w WHERE w.parent_id = g.step_id AND w.description LIKE '%' || ?1 || '"
     "%')) ORDER BY g.cat_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder < 4 WHERE g.parent_id = 0 "
     "AND g.cat_id = ?2 AND IFNULL(g.completiondate, '') = '' ORDER BY g.cat_id, g.myorder, g.step_id, s.m"
     "yorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder < 4 WHERE g.parent_id = 0 "
     "AND g.cat_id = ?2 AND IFNULL(g.completiondate, '') = '' AND (g.description LIKE '%' || ?1 || '%' OR "
     "EXISTS (SELECT 1 FROM steps AS w WHERE w.parent_id = g.step_id AND w.description LIKE '%' || ?1 || '"
     "%')) ORDER BY g.cat_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' WHERE g.parent_id = 0 AND g.cat_id = ?2 A"
     "ND IFNULL(g.completiondate, '') = '' ORDER BY g.cat_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' WHERE g.parent_id = 0 AND g.cat_id = ?2 A"
     "ND IFNULL(g.completiondate, '') = '' AND (g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 FR"
     "OM steps AS w WHERE w.parent_id = g.step_id AND w.description LIKE '%' || ?1 || '%')) ORDER BY g.cat"
     "_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder = 1 WHERE g.parent_id = 0 "
     "AND IFNULL(g.completiondate, '') = '' ORDER BY g.cat_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder = 1 WHERE g.parent_id = 0 "
     "AND IFNULL(g.completiondate, '') = '' AND (g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 F"
     "ROM steps AS w WHERE w.parent_id = g.step_id AND w.description LIKE '%' || ?1 || '%')) ORDER BY g.ca"
     "t_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder < 4 WHERE g.parent_id = 0 "
     "AND IFNULL(g.completiondate, '') = '' ORDER BY g.cat_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' AND +s.myorder < 4 WHERE g.parent_id = 0 "
     "AND IFNULL(g.completiondate, '') = '' AND (g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 F"
     "ROM steps AS w WHERE w.parent_id = g.step_id AND w.description LIKE '%' || ?1 || '%')) ORDER BY g.ca"
     "t_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' WHERE g.parent_id = 0 AND IFNULL(g.comple"
     "tiondate, '') = '' ORDER BY g.cat_id, g.myorder, g.step_id, s.myorder"},
    {"SELECT g.step_id, g.description, s.description, g.cat_id FROM steps AS g LEFT JOIN steps AS s ON s.p"
     "arent_id = g.step_id AND IFNULL(s.completiondate, '') = '' WHERE g.parent_id = 0 AND IFNULL(g.comple"
     "tiondate, '') = '' AND (g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 FROM steps AS w WHER"
     "E w.parent_id = g.step_id AND w.description LIKE '%' || ?1 || '%')) ORDER BY g.cat_id, g.myorder, g."
     "step_id, s.myorder"},
    // The record operations.
    {"SELECT completiondate, views FROM steps WHERE cat_id = ?1 AND parent_id = 0 AND priority = ?2 ORDER "
     "BY step_id"},
    {"SELECT step_id FROM steps WHERE step_id = ?1 AND description LIKE '%' || ?2 || '%' LIMIT 1"},
    {"SELECT step_id FROM steps WHERE parent_id = ?1 AND description LIKE '%' || ?2 || '%' LIMIT 1"},
    {"SELECT step_id, myorder, parent_id, cat_id FROM steps WHERE cat_id = ?1"},
    {"SELECT step_id, parent_id FROM steps WHERE step_id = ?1"},
    {"SELECT category_id FROM categories WHERE category_id = ?1"},
    {"SELECT step_id FROM steps WHERE cat_id = ?1"},
    // The order repair of the maintenance methods.
    {"SELECT DISTINCT parent_id FROM steps WHERE parent_id > 0 ORDER BY parent_id"},
    {"SELECT step_id, myorder FROM steps WHERE parent_id = ?1 ORDER BY myorder, step_id"},
    {"SELECT myorder FROM steps WHERE parent_id = 0 AND cat_id = ?1"},
    {"SELECT myorder FROM steps WHERE step_id = ?1"},
    // The step and goal lists' edits, each in a savepoint (StepEditing::statements() and
    // GoalEditing::statements() list their own statements).
    {"SAVEPOINT edit"},
    {"RELEASE edit"},
};

struct Trace {
    bool recording = false;
    std::set<QString> seen;
};

Trace& trace() {
    static Trace t;
    return t;
}

int onStatement(unsigned, void*, void* statement, void*) {
    if (trace().recording)
        trace().seen.insert(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
    return 0;
}

// Every connection opened while it is registered is traced, so the store's own connection at opening is too.
int traceConnection(sqlite3* db, const char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

class Statements : public StoreFixture {
protected:
    void TearDown() override {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
        StoreFixture::TearDown();
        QDir(StoreOpening::folder()).removeRecursively();
    }

    // A small store that every operation finds rows in, opened as start-up opens it, then every operation.
    void runTheStore() {
        const int work = category(QStringLiteral("Work"), 2);
        const int g1 = goal(homeId(), {.name = "plan trip", .order = 1});
        const int g2 = goal(homeId(), {.name = "paint", .order = 3, .priority = true}); // a gap to settle
        const int old = goal(homeId(), {.name = "old", .order = 0, .completed = "2020-01-01 10:00:00"});
        step(old, {.name = "old step", .order = 0, .completed = "2020-01-01 10:00:00"});
        const int s1 = step(g1, {.name = "book trip", .order = 1});
        step(g1, {.name = "pack", .order = 3});
        step(g1, {.name = "packed", .order = 0, .completed = "2020-01-01 10:00:00"});
        const int report = goal(work, {.name = "report", .order = 1});
        DBclose();
        QDir().mkpath(StoreOpening::folder());
        ASSERT_TRUE(QFile::copy(dbPath(), StoreOpening::file()));

        trace().seen.clear();
        trace().recording = true;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
        OpenFlags flags;
        StoreOpening::opendatabase({}, flags);
        ASSERT_TRUE(flags.dbcheck);
        DBremoveCompleted(true, 1);

        // The lists.
        ListQuery::categories();
        ListQuery::category(homeId());
        for (const QString& word : {QString(), QStringLiteral("trip")}) {
            ListQuery::goals(homeId(), word);
            ListQuery::eachGoalOfEveryCategory(word, [](qint64, ListQuery::GoalRow&&) {});
            ListQuery::steps(g1, word);
            // The board.
            for (int setAside : {0, g2}) {
                BoardQuery::eligibleCount(homeId(), word, setAside);
                BoardQuery::eligibleCountUpTo(homeId(), word, setAside, 1);
                BoardQuery::candidates(homeId(), word, setAside);
                BoardQuery::candidates(homeId(), word, setAside, false, 1);
            }
        }
        WordQuery::matches(QStringLiteral("pack"));
        DBcontentVersion();
        ListQuery::setShown(work, false);
        BoardQuery::shownIdOf(g1);
        BoardQuery::shownOf(g1);
        BoardQuery::countViews({s1, g2, 0});
        BoardQuery::cell(s1);
        BoardQuery::priority(g1);
        BoardQuery::description(g1);

        // The booklet's print list.
        for (const QString& word : {QString(), QStringLiteral("trip")})
            for (int multisteps : {0, 1, 2}) {
                PrintQuery::pendingGoals(homeId(), word, multisteps);
                PrintQuery::pendingGoalsOfEveryCategory(word, multisteps);
            }

        // The record operations, the repairs and the single values.
        DBaddNameRecord(QStringLiteral("new goal"), 3, false, 0, homeId());
        DBaddNameRecord(QStringLiteral("new step"), 3, false, g1, homeId());
        DBaddCategoryRecord(QStringLiteral("Garden"), 3, QStringLiteral("&h00FF00"));
        DBaddBackBurnerRecord(g2);
        DBincreaseViews(QString::number(g2), true, 1);
        DBreturnParent(s1);
        DBreturnWord(QString::number(g1), QStringLiteral("trip"));
        DBreturnChildWord(QString::number(g1), QStringLiteral("trip"));
        DBreturnCatList();
        trace().recording = false;
        ASSERT_TRUE(DB->execute(QStringLiteral("UPDATE steps SET myorder = 7 WHERE step_id = ?1"),
                                {s1})); // disorder to mend
        trace().recording = true;
        DBcheckStepOrder();
        DBcheckNameOrder();
        DBmoveCategoryRecord(QString::number(work), QString::number(homeId()), 5, 0);
        DBremoveNameRecord(s1);
        DBremoveNameRecord(g1);
        DBremoveNameRecord(report);
        DBremoveCategoryRecord(work);

        // The step list's edits: ticks that complete and reopen the goal, a name, a move, an add that reopens
        // a completed goal, and deletions that complete and reopen it.
        trace().recording = false; // the fixture's own rows
        const int trip = goal(homeId(), {.name = "trip", .order = 1});
        const int t1 = step(trip, {.name = "t1", .order = 1});
        const int t2 = step(trip, {.name = "t2", .order = 2});
        const int solo = goal(homeId(), {.name = "solo", .order = 2});
        trace().recording = true;
        DBtickStep(trip, t1);
        DBtickStep(trip, t2);
        DBtickStep(trip, t1);
        DBrenameStep(t1, QStringLiteral("t1 again"));
        DBaddStep(trip, QStringLiteral("t3"), 2);
        DBmoveStep(trip, t1, 2);
        DBtickStep(trip, t1);
        DBdeleteStep(trip, t1);
        DBtickStep(trip, t2);
        DBdeleteStep(trip, t2);

        // The board's drops: a goal, a step and the last step done; a goal and a step's goal set aside.
        trace().recording = false;
        const int loose = goal(homeId(), {.name = "loose", .order = 1});
        const int hike = goal(homeId(), {.name = "hike", .order = 2});
        const int h1 = step(hike, {.name = "h1", .order = 1});
        const int h2 = step(hike, {.name = "h2", .order = 2});
        trace().recording = true;
        DBdropBackBurner(loose);
        DBdropBackBurner(h1);
        DBdropDone(loose);
        DBdropDone(h1);
        DBdropDone(h2);

        // The goal list's moves: a reorder, and a pending and a completed goal into another category.
        trace().recording = false;
        const int garden = category(QStringLiteral("Garden goals"), 5);
        const int first = goal(homeId(), {.name = "first", .order = 1});
        trace().recording = true;
        DBmoveGoal(first, 2);
        DBassignCategory(first, garden);
        DBassignCategory(trip, garden);

        // The goal list's edits: a tick that completes a goal and one that reopens it, a priority, a new
        // goal, a name and a deletion.
        DBtickGoal(solo);
        DBtickGoal(solo);
        DBswitchGoalPriority(solo);
        DBaddGoal(homeId(), QStringLiteral("new"), 1);
        DBrenameGoal(solo, QStringLiteral("solo again"));
        DBdeleteGoal(trip);
        trace().recording = false;
    }
};

// The wrapper's own statements: transactions, its look at the schema, inserts, and the writes and deletes of
// rows it edits by their rowid; and the schema of a new store.
bool wrapperOrSchema(const QString& sql) {
    static const QRegularExpression forms(
        QStringLiteral("^(BEGIN|COMMIT|ROLLBACK|INSERT INTO |CREATE (TABLE|INDEX) |PRAGMA "
                       "(user_version|table_info|index_list|index_info))"
                       "|sqlite_(master|schema)|^(UPDATE|DELETE) .* WHERE rowid = \\?\\d+$"));
    return forms.match(sql).hasMatch();
}

// The statement as the store wrote it: an edited select comes back with the rowid in front.
QString storeForm(const QString& sql) {
    static const QString prefix = QStringLiteral("SELECT rowid, ");
    return sql.startsWith(prefix) ? QStringLiteral("SELECT ") + sql.mid(prefix.size()) : sql;
}

// What SQLite does for the statement, every parameter bound to 1.
QString planOf(const QString& sql) {
    static const QRegularExpression parameter(QStringLiteral("\\?(\\d*)"));
    int count = 0;
    for (auto it = parameter.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        count = m.captured(1).isEmpty() ? count + 1 : std::max(count, m.captured(1).toInt());
    }
    SqlArgs args;
    for (int i = 0; i < count; ++i)
        args << 1;
    auto rs = DB->select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args);
    EXPECT_TRUE(rs) << sql.toStdString() << ": " << DB->lastError().toStdString();
    QStringList details;
    for (; rs && !rs->eof(); rs->moveNext())
        details << rs->text(4);
    return details.join(QStringLiteral(" | "));
}

TEST_F(Statements, EveryStatementRunIsListedAndUsesTheIndexes) {
    runTheStore();
    ASSERT_FALSE(HasFatalFailure());
    std::map<QString, Reads> listed;
    for (const Listed& l : kStatements)
        listed[QString::fromUtf8(l.sql)] = l.reads;
    const QStringList edits =
        StepEditing::statements() + GoalEditing::statements() + GoalMoving::statements();
    for (const QString& sql : edits)
        listed[sql] = Reads::Rows;
    for (const QString& sql : BoardDrops::statements())
        listed[sql] = Reads::Rows;

    std::set<QString> checked;
    for (const QString& sql : trace().seen) {
        if (wrapperOrSchema(sql)) {
            checked.insert(sql); // its plan is checked below like any other
            continue;
        }
        EXPECT_TRUE(listed.count(storeForm(sql))) << "not listed: " << sql.toStdString();
        checked.insert(sql);
    }
    for (const auto& [sql, reads] : listed)
        checked.insert(sql);
    ASSERT_GT(checked.size(), listed.size()) << "the store ran";
    for (const QString& sql : edits) {
        EXPECT_TRUE(trace().seen.count(sql))
            << "the edits' lists name a statement they never run: " << sql.toStdString();
    }
    for (const QString& sql : BoardDrops::statements()) {
        EXPECT_TRUE(trace().seen.count(sql))
            << "the drops' list names a statement they never run: " << sql.toStdString();
    }

    for (const QString& sql : checked) {
        const QString plan = planOf(sql);
        const auto found = listed.find(storeForm(sql));
        const bool allCategories = found != listed.end() && found->second == Reads::AllCategories;
        const bool allSteps = found != listed.end() && found->second == Reads::AllSteps;
        if (!allSteps) {
            EXPECT_FALSE(plan.contains(QStringLiteral("SCAN steps")))
                << sql.toStdString() << " -> " << plan.toStdString();
        }
        if (!allCategories) {
            EXPECT_FALSE(plan.contains(QStringLiteral("SCAN categories")))
                << sql.toStdString() << " -> " << plan.toStdString();
        }
        // A temporary tree only ever sorts a few chosen rows for their ORDER BY.
        if (!sql.contains(QStringLiteral("ORDER BY"))) {
            EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE")))
                << sql.toStdString() << " -> " << plan.toStdString();
        }
    }
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join(" / ").toStdString();
}

// The font list's own in-memory database: its table is read whole, a few hundred rows, and the program's
// every statement on it is one of these.
TEST_F(Statements, TheFontListRunsOnlyItsListedStatements) {
    const QStringList listed{
        QString::fromLatin1(fontlist::kCreateTable),
        "SELECT family FROM fontlist ORDER BY UPPER(family) ASC",
        QString::fromLatin1(fontlist::kPrintFontSelect),
    };
    trace().seen.clear();
    trace().recording = true;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    Database fonts;
    fontlist::createFontDatabase(
        fonts, {{1, {{fontlist::Family, "Sans"}, {fontlist::Style, "Book"}, {fontlist::Version, "2.0"}}}});
    EXPECT_EQ(fontlist::fontFamilies(fonts), QStringList{"Sans"});
    EXPECT_TRUE(fontlist::printFont(fonts, "Sans"));
    trace().recording = false;
    ASSERT_FALSE(trace().seen.empty());
    for (const QString& sql : trace().seen) {
        if (!wrapperOrSchema(sql)) {
            EXPECT_TRUE(listed.contains(sql)) << sql.toStdString();
        }
    }
}

} // namespace
