// The search finds exactly the rows that SQLite's LIKE '%' || word || '%' selects, with what it reports of
// each, for words and stored bytes of every kind and whatever happened to the store since the last search;
// the goal list's goals with a word are those of LIKE and EXISTS; and once it has read the names, a search,
// the goal list's goals and the board's candidates with a word read only what changed and what the word
// found, not every row of the store or of a category.
#include "store/WordMatches.h"
#include "platform/sql/Database.h"
#include "store/BoardQueries.h"
#include "store/GoalEditing.h"
#include "store/GoalMoving.h"
#include "store/ListQueries.h"
#include "store/StepEditing.h"
#include "support/StoreFixture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

// Each row found, as "id|parent|category|goal item|action item" by id: what the search reports.
QStringList found(const QString& word) {
    const auto rows = WordQuery::matches(word);
    EXPECT_TRUE(rows) << DBlastError().toStdString();
    QStringList out;
    if (!rows) return out;
    std::vector<WordQuery::Match> sorted(rows->begin(), rows->end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (const WordQuery::Match& m : sorted) {
        const QString parent = m.parent       ? QString::number(*m.parent)
                               : m.parentReal ? QString::asprintf("real %g", m.parentValue)
                                              : QStringLiteral("-");
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(m.id)
                   .arg(parent, m.category ? QString::number(*m.category) : QStringLiteral("-"))
                   .arg(m.goalItem ? 1 : 0)
                   .arg(m.actionItem ? 1 : 0);
    }
    return out;
}

class WordMatches : public StoreFixture {
protected:
    // The same, by a plain select with LIKE.
    QStringList selected(const QString& word) {
        return column(
            QStringLiteral(
                "SELECT step_id || '|' || CASE typeof(parent_id) WHEN 'integer' THEN parent_id WHEN "
                "'real' THEN printf('real %g', parent_id) ELSE '-' END || '|' || CASE "
                "typeof(cat_id) WHEN 'integer' THEN cat_id ELSE '-' END || '|' || ((parent_id = 0 "
                "AND myorder > 0 AND uchild = 0) IS 1) || '|' || ((myorder = 1 AND parent_id <> 0) IS "
                "1) FROM steps WHERE description LIKE '%' || ?1 || '%' ORDER BY step_id"),
            {word});
    }
    // A step whose description is the bytes `hex`, as stored text (kept as they are, valid UTF-8 or not) or
    // as a blob.
    int bytesRow(int goalId, const char* hex, bool blob = false) {
        const int id = step(goalId, {.name = "placeholder", .order = 5});
        const QString value = blob ? QStringLiteral("?2") : QStringLiteral("CAST(?2 AS TEXT)");
        EXPECT_TRUE(
            DB->execute(QStringLiteral("UPDATE steps SET description = %1 WHERE step_id = ?1").arg(value),
                        {id, QByteArray::fromHex(hex)}))
            << DB->lastError().toStdString();
        return id;
    }
    // The goals the goal list shows with the word, of one category and of all of them, by a plain select with
    // LIKE on the goal's name and EXISTS over its steps.
    QStringList goalsSelected(const QString& word, const QString& category) {
        const QString test = QStringLiteral(
            "(g.description LIKE '%' || ?1 || '%' OR EXISTS (SELECT 1 FROM steps AS s WHERE s.parent_id = "
            "g.step_id AND s.description LIKE '%' || ?1 || '%'))");
        if (!category.isEmpty())
            return column(
                QStringLiteral("SELECT g.step_id FROM steps AS g WHERE g.parent_id = 0 AND g.cat_id = "
                               "?2 AND %1 ORDER BY g.myorder, g.step_id")
                    .arg(test),
                {word, category.toInt()});
        return column(
            QStringLiteral("SELECT g.cat_id || ':' || g.step_id FROM steps AS g WHERE g.parent_id = 0 AND "
                           "typeof(g.cat_id) = 'integer' AND %1 ORDER BY g.cat_id, g.myorder, g.step_id")
                .arg(test),
            {word});
    }
    void expectSameRows(const QString& when, const QStringList& words) {
        const QStringList categories = column(QStringLiteral("SELECT category_id FROM categories"));
        for (const QString& word : words) {
            const std::string what = when.toStdString() + ", the word \"" + word.toStdString() + "\"";
            EXPECT_EQ(found(word), selected(word)) << what;
            if (word.isEmpty()) continue; // the goal list's every goal, not a search
            for (const QString& category : categories) {
                QStringList goals;
                for (const ListQuery::GoalRow& g :
                     ListQuery::goals(category.toInt(), word).value_or(QVector<ListQuery::GoalRow>()))
                    goals << g.id;
                EXPECT_EQ(goals, goalsSelected(word, category))
                    << what << ", category " << category.toStdString();
            }
            QStringList every;
            EXPECT_TRUE(
                ListQuery::eachGoalOfEveryCategory(word, [&](qint64 category, ListQuery::GoalRow&& g) {
                    every << QString::number(category) + ':' + g.id;
                }));
            EXPECT_EQ(every, goalsSelected(word, QString())) << what << ", every category";
        }
    }
};

} // namespace

TEST_F(WordMatches, FindTheRowsOfLikeWhateverHappenedToTheStore) {
    const int work = category(QStringLiteral("Work"), 2);
    const int report = goal(homeId(), {.name = "Write it's report", .order = 1});
    const int outline = step(report, {.name = "draft Äbc outline", .order = 1});
    step(report, {.name = "50% done_now", .order = 0, .completed = "2026-01-02 10:00:00"});
    const int plan = goal(work, {.name = "ABC plan", .order = 0, .completed = "2026-01-01 10:00:00"});
    goal(work, {.name = "", .order = 1});
    const int cafe = goal(work, {.name = "Café in Zürich", .order = 2});
    goal(homeId(), {.name = "Call \"Bob\" about MiXeD CaSe", .order = 2});
    const int nameless = goal(homeId(), {.name = "to be NULL", .order = 3});
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE steps SET description = NULL WHERE step_id = ?1"), {nameless}));
    goal(homeId(), {.name = "12345", .order = 4});
    bytesRow(report, "41420043", true);   // a blob "AB", a NUL, "C": LIKE reads up to the NUL
    bytesRow(report, "6c6f6e6700746578"); // text "long", a NUL, "tex"
    bytesRow(report, "e083a9");           // an overlong é, which SQLite reads as é
    bytesRow(report, "c3");               // a lead byte alone
    bytesRow(report, "80");               // a continuation byte alone
    bytesRow(report, "c3a980");           // é with a stray continuation byte: one other character
    // Columns of the conditions a match reports, stored otherwise than as whole numbers.
    const int odd = goal(work, {.name = "odd plan", .order = 3});
    const int oddStep = step(odd, {.name = "odd step plan", .order = 1});
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE steps SET myorder = 'x', uchild = 0 WHERE step_id = ?1"), {odd}));
    ASSERT_TRUE(DB->execute(QStringLiteral("UPDATE steps SET cat_id = NULL WHERE step_id = ?1"), {oddStep}));
    const int nullOrder = goal(work, {.name = "null order plan", .order = 4});
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE steps SET myorder = NULL WHERE step_id = ?1"), {nullOrder}));

    const QStringList words = {
        QString(),
        "",
        " ",
        "plan",
        "PLAN",
        "pLaN",
        "abc",
        "ABC",
        "Äbc",
        "äbc",
        "ÄBC",
        "zürich",
        "ZÜRICH",
        "Zürich",
        "café",
        "CAFÉ",
        "Caf",
        "%",
        "%%",
        "50%",
        "0%",
        "%done",
        "d%w",
        "_",
        "__",
        "d_ne",
        "done_now",
        "done_",
        "_ow",
        "caf_",
        "caf__",
        "c_f_",
        "_é",
        "it's",
        "'",
        "\"Bob\"",
        "\"",
        "mixed case",
        "é",
        QString(QChar(0xFFFD)),
        "ab",
        "c",
        "long",
        "tex",
        "123",
        "2345",
        "odd",
        "report outline",
        QStringLiteral("a") + QChar(0) + "b",
        QString(1001, QLatin1Char('a')),
    };
    expectSameRows("a fresh store", words);

    // Edits through the store: a rename, a new step, a tick (whose ripples change orders), a goal moved to
    // another category, a deletion with its steps.
    DBrenameGoal(cafe, QStringLiteral("Plan B in Köln"));
    DBaddStep(report, QStringLiteral("new DONE_now step"), 1);
    DBtickGoal(cafe);
    DBassignCategory(plan, homeId());
    DBrenameStep(outline, QStringLiteral("outline the plan"));
    expectSameRows("after edits", words);
    DBdeleteGoal(report);
    expectSameRows("after a deletion with its steps", words);

    // Rows given another rowid, which SQLite names by the new one alone: a free rowid, and that of a row
    // deleted since the last search.
    const int moved = goal(homeId(), {.name = "moved plan", .order = 6});
    const int gone = goal(homeId(), {.name = "gone plan", .order = 7});
    expectSameRows("after two new goals", words);
    ASSERT_TRUE(DB->execute(QStringLiteral("UPDATE steps SET step_id = 90000 WHERE step_id = ?1"), {moved}));
    expectSameRows("after a row changed its rowid", words);
    ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps WHERE step_id = ?1"), {gone}));
    expectSameRows("after a deletion", words);
    ASSERT_TRUE(DB->execute(QStringLiteral("UPDATE steps SET step_id = ?1 WHERE step_id = 90000"), {gone}));
    expectSameRows("after a row took the rowid of one deleted", words);

    // Values written after the names were read: some that only SQLite can compare (text in a number's
    // column), a real order, a parent and a category that are no numbers, a blob and odd bytes as names.
    const int later = goal(work, {.name = "later plan", .order = 8});
    const int laterStep = step(later, {.name = "later step", .order = 1});
    expectSameRows("before odd values", words);
    for (const auto& [sql, id] : {
             std::pair{"UPDATE steps SET myorder = 'y', uchild = 0 WHERE step_id = ?1", later},
             std::pair{"UPDATE steps SET uchild = 'true' WHERE step_id = ?1", odd},
             std::pair{"UPDATE steps SET myorder = 0.5 WHERE step_id = ?1", nullOrder},
             std::pair{"UPDATE steps SET parent_id = NULL, myorder = 1 WHERE step_id = ?1", laterStep},
             std::pair{"UPDATE steps SET cat_id = 'abc' WHERE step_id = ?1", plan},
             std::pair{"UPDATE steps SET description = CAST(x'e083a920706c616e' AS TEXT) WHERE step_id = ?1",
                       plan},
             std::pair{"UPDATE steps SET description = x'706c616e00' WHERE step_id = ?1", cafe},
         })
        ASSERT_TRUE(DB->execute(QString::fromLatin1(sql), {id})) << sql;
    expectSameRows("after odd values", words);

    // A row moved onto another's rowid, which SQLite deletes without counting it as a change.
    ASSERT_TRUE(DB->execute(QStringLiteral("UPDATE OR REPLACE steps SET step_id = ?2 WHERE step_id = ?1"),
                            {laterStep, odd}));
    expectSameRows("after a row replaced another", words);

    // Changes the search saw inside a transaction, then rolled back.
    ASSERT_TRUE(DB->begin());
    DBrenameGoal(cafe, QStringLiteral("uncommitted plan"));
    ASSERT_TRUE(
        DB->execute(QStringLiteral("INSERT INTO steps (description, myorder, parent_id, cat_id, uchild) "
                                   "VALUES ('uncommitted done_now', 1, 0, ?1, 0)"),
                    {work}));
    expectSameRows("inside a transaction", words + QStringList{"uncommitted"});
    ASSERT_TRUE(DB->rollback());
    expectSameRows("after its rollback", words + QStringList{"uncommitted"});

    // A store operation refused midway, which the store rolls back.
    const int doomed = goal(homeId(), {.name = "doomed plan", .order = 5});
    step(doomed, {.name = "doomed step", .order = 1});
    refuseWritesAfter(1);
    expectSameRows("before a refused deletion", words + QStringList{"doomed"});
    DBdeleteGoal(doomed);
    allowWrites();
    EXPECT_EQ(doubles.alerts->messages, QStringList{"Database Error - the write is refused"});
    doubles.alerts->messages.clear();
    expectSameRows("after a refused deletion", words + QStringList{"doomed"});

    // A statement aborted after its first row, inside a transaction that goes on.
    refuseWritesAfter(1);
    expectSameRows("before an aborted statement", words);
    ASSERT_TRUE(DB->begin());
    EXPECT_FALSE(DB->execute(QStringLiteral("UPDATE steps SET description = 'aborted plan'")));
    expectSameRows("after an aborted statement", words + QStringList{"aborted"});
    ASSERT_TRUE(DB->commit());
    allowWrites();

    // Another connection's commit.
    expectSameRows("before another connection's commit", words);
    {
        Database other;
        ASSERT_TRUE(other.connect(dbPath()));
        ASSERT_TRUE(
            other.execute(QStringLiteral("UPDATE steps SET description = 'Plan from elsewhere' WHERE step_id "
                                         "= ?1"),
                          {cafe}));
        ASSERT_TRUE(other.execute(
            QStringLiteral("INSERT INTO steps (description, myorder, parent_id, cat_id, uchild) "
                           "VALUES ('another abc', 1, 0, ?1, 0)"),
            {work}));
        other.close();
    }
    expectSameRows("after another connection's commit", words + QStringList{"elsewhere", "another"});

    // Rows the names cannot hold: a real parent, an id beyond 32 bits.
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE steps SET parent_id = 1.5 WHERE step_id = ?1"), {oddStep}));
    ASSERT_TRUE(
        DB->execute(QStringLiteral("INSERT INTO steps (step_id, description, myorder, parent_id, cat_id, "
                                   "uchild) VALUES (5000000000, 'big id plan', 1, 0, ?1, 0)"),
                    {work}));
    expectSameRows("with rows the names cannot hold", words);
    ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps WHERE step_id = 5000000000")));
    ASSERT_TRUE(
        DB->execute(QStringLiteral("UPDATE steps SET parent_id = ?2 WHERE step_id = ?1"), {oddStep, odd}));
    expectSameRows("once they are gone", words);

    // Every row deleted at once, which SQLite does without naming the rows.
    ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps")));
    expectSameRows("after every row was deleted", words);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join(" / ").toStdString();
}

// Random words of wildcards and letters in either case, inside and outside ASCII, against random bytes
// written before the names are read and after: the parts of LIKE that the table above may miss.
TEST_F(WordMatches, RandomWordsFindTheRowsOfLikeAmongRandomBytes) {
    const QByteArray pieces[] = {"a",
                                 "A",
                                 "b",
                                 "%",
                                 "_",
                                 " ",
                                 "\xc3\xa9",
                                 "\xc3\x89",
                                 "\xc3",
                                 "\x80",
                                 "\xe0\x83\xa9",
                                 "'",
                                 "ss",
                                 "\xc3\x9f",
                                 "\xf0\x9f\x98\x80",
                                 QByteArray(1, '\0')};
    QRandomGenerator rng(7);
    const int g = goal(homeId(), {.name = "random", .order = 1});
    std::vector<int> rows;
    // A random description, as text (kept as the bytes are) or as a blob.
    const auto rewrite = [&](int id) {
        QByteArray text;
        const int n = static_cast<int>(rng.bounded(9));
        for (int k = 0; k < n; ++k)
            text += pieces[rng.bounded(static_cast<quint32>(std::size(pieces)))];
        const QString value = rng.bounded(4) == 0 ? QStringLiteral("?2") : QStringLiteral("CAST(?2 AS TEXT)");
        EXPECT_TRUE(DB->execute(
            QStringLiteral("UPDATE steps SET description = %1 WHERE step_id = ?1").arg(value), {id, text}));
    };
    for (int r = 0; r < 300; ++r) {
        rows.push_back(step(g, {.name = "x", .order = r + 1}));
        rewrite(rows.back());
    }
    const QString letters[] = {"a", "A", "b", "%",  "_", " ",
                               "é", "É", "ß", "ss", "'", QString::fromUtf8("\xf0\x9f\x98\x80")};
    QStringList words;
    for (int w = 0; w < 300; ++w) {
        QString word;
        const int n = static_cast<int>(rng.bounded(5));
        for (int k = 0; k < n; ++k)
            word += letters[rng.bounded(static_cast<quint32>(std::size(letters)))];
        words << word;
    }
    expectSameRows("random bytes", words);

    // Rewritten, added and deleted since the names were read.
    for (int r = 0; r < 150; ++r) {
        const auto k = static_cast<size_t>(rng.bounded(static_cast<quint32>(rows.size())));
        switch (rng.bounded(3)) {
        case 0:
            rewrite(rows[k]);
            break;
        case 1:
            rows.push_back(step(g, {.name = "x", .order = 500 + r}));
            rewrite(rows.back());
            break;
        default:
            ASSERT_TRUE(DB->execute(QStringLiteral("DELETE FROM steps WHERE step_id = ?1"), {rows[k]}));
            break;
        }
    }
    expectSameRows("random bytes changed since", words);
}

namespace {

// The work SQLite does for the statements the store runs while it is attached: its virtual machine's steps,
// which grow with every row a statement reads.
class EngineSteps {
public:
    EngineSteps() { sqlite3_trace_v2(DB->handle(), SQLITE_TRACE_PROFILE, &EngineSteps::onDone, this); }
    ~EngineSteps() { sqlite3_trace_v2(DB->handle(), 0, nullptr, nullptr); }
    EngineSteps(const EngineSteps&) = delete;
    EngineSteps& operator=(const EngineSteps&) = delete;
    int take() { return std::exchange(m_steps, 0); }

private:
    static int onDone(unsigned, void* self, void* statement, void*) {
        static_cast<EngineSteps*>(self)->m_steps +=
            sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }
    int m_steps = 0;
};

} // namespace

// A store of 2,000 goals with 3,000 steps in two categories: once the first search has read the names, a
// search reads only the rows changed since, and the board's candidates with a word only the rows it found. A
// read of every row or of a category's rows takes tens of thousands of steps here.
TEST_F(WordMatches, ASearchAfterTheFirstReadsOnlyWhatChangedAndWhatItFound) {
#ifndef QM_HAVE_PREUPDATE_HOOK
    GTEST_SKIP() << "this SQLite has no pre-update hook: every search asks SQLite";
#endif
    const int work = category(QStringLiteral("Work"), 2);
    ASSERT_TRUE(DB->execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n "
                                           "WHERE k < 2000) INSERT INTO steps "
                                           "(description, myorder, parent_id, cat_id, views, bb, priority, "
                                           "uchild) SELECT 'goal ' || k || CASE WHEN "
                                           "k % 500 = 0 THEN ' rare' ELSE '' END, (k + 1) / 2, 0, CASE k % 2 "
                                           "WHEN 0 THEN ?1 ELSE ?2 END, 0, 0, 0, "
                                           "k <= 1000 FROM n"),
                            {homeId(), work}));
    ASSERT_TRUE(DB->execute(QStringLiteral(
        "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 2999) INSERT INTO steps "
        "(description, myorder, parent_id, cat_id, views, bb, priority, uchild) SELECT 'step ' || k, k / "
        "1000 + "
        "1, g.step_id, g.cat_id, 0, 0, 0, 0 FROM n JOIN steps AS g ON g.step_id = k % 1000 + 1")));
    const int goalOne = 1;

    EngineSteps engine;
    ASSERT_EQ(found(QStringLiteral("rare")).size(), 4);
    const int first = engine.take();
    EXPECT_GT(first, 20000) << "the first search reads every name";

    const struct {
        const char* what;
        std::function<void()> work;
    } cases[] = {
        {"another word", [] { found(QStringLiteral("step 7")); }},
        {"after a rename",
         [&] {
             DBrenameGoal(goalOne, QStringLiteral("goal 1 rare now"));
             engine.take();
             found(QStringLiteral("rare"));
         }},
        {"after a new step",
         [&] {
             DBaddStep(goalOne, QStringLiteral("a rare step"), 1);
             engine.take();
             found(QStringLiteral("rare"));
         }},
        {"the board's candidates with a word",
         [&] { BoardQuery::candidates(work, QStringLiteral("rare"), 0); }},
        {"the board's count with a word",
         [&] { BoardQuery::eligibleCount(work, QStringLiteral("rare"), 0); }},
        {"a category's goals with a word", [&] { ListQuery::goals(work, QStringLiteral("rare")); }},
        {"every category's goals with a word",
         [] {
             ListQuery::eachGoalOfEveryCategory(QStringLiteral("rare"), [](qint64, ListQuery::GoalRow&&) {});
         }},
    };
    for (const auto& c : cases) {
        engine.take();
        c.work();
        EXPECT_LT(engine.take(), 1500) << c.what;
    }
    expectSameRows("at the end", {"rare", "step 7", "goal 1"});
}
