// The single-value, record and range queries: which rows they reduce and how.
#include "store/BoardQueries.h"
#include "store/StoreMessages.h"
#include "support/StoreFixture.h"

#include <cmath>
#include <set>

using namespace DatabaseMethods;

namespace {
// A throwaway table of values in insert order, so each reducer sees a known sequence.
struct Values {
    // The table is dropped and made again, so each Values holds only its own rows. Column v has no
    // type, so every value keeps the type it was inserted with.
    explicit Values(std::initializer_list<QVariant> vs) {
        EXPECT_TRUE(DB->execute("DROP TABLE IF EXISTS t")) << DB->lastError().toStdString();
        EXPECT_TRUE(DB->execute("CREATE TABLE t (v)")) << DB->lastError().toStdString();
        for (const QVariant& v : vs)
            EXPECT_TRUE(DB->execute("INSERT INTO t (v) VALUES (?1)", {v})) << DB->lastError().toStdString();
    }
    // Ordering by rowid returns the values in insert order.
    SqlQuery q() const { return {"SELECT v FROM t ORDER BY rowid"}; }
};
// A null QVariant, which is bound as SQL NULL.
const QVariant null;
} // namespace

TEST_F(StoreFixture, ReducersOfRows) {
    // Each reducer below is fed a short sequence, with its expected result shown beside it.
    EXPECT_EQ(DBreturnInteger(Values{4, 9, 2}.q()), 2) << "the last row counts";
    EXPECT_EQ(DBreturnString(Values{"a", "b"}.q()), "b");
    EXPECT_EQ(DBreturnCount(Values{1, 1, 1}.q()), 3);
    // LastOrder gives the highest value, 3 here. It gives 0 when nothing is above 0, and for no
    // rows.
    EXPECT_EQ(DBreturnLastOrder(Values{1, 2, 3, 0, -1}.q()), 3);
    EXPECT_EQ(DBreturnLastOrder(Values{0, -1, -2}.q()), 0);
    EXPECT_EQ(DBreturnLastOrder(Values{}.q()), 0);
    // FirstOrder gives the lowest value, -2 here. It gives 1 when nothing is below 1, and for no
    // rows.
    EXPECT_EQ(DBreturnFirstOrder(Values{1, 2, 0, -1, -2}.q()), -2);
    EXPECT_EQ(DBreturnFirstOrder(Values{1, 2, 3}.q()), 1);
    EXPECT_EQ(DBreturnFirstOrder(Values{}.q()), 1);
    EXPECT_FALSE(DBreturnBoolean(Values{"false", "true"}.q())) << "the first row counts";
    // The spelling "TRUE" in capitals also reads as true.
    EXPECT_TRUE(DBreturnBoolean(Values{"TRUE"}.q()));
    EXPECT_FALSE(DBreturnBoolean(Values{}.q()));
    // Child is true whenever a row exists, even one whose only value is NULL.
    EXPECT_TRUE(DBreturnChild(Values{null}.q()));
    EXPECT_FALSE(DBreturnChild(Values{}.q()));
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(StoreFixture, FailedSelectsAlertOnceAndReturnTheirFailureValue) {
    // Selecting a column that does not exist makes every reducer fail the same way.
    const SqlQuery bad{"SELECT nosuchcolumn FROM steps"};
    struct Case {
        const char* what;
        std::function<bool()> returnsFailureValue;
        QString form;
    };
    const Case cases[] = {
        {"Integer", [&] { return DBreturnInteger(bad) == 0; }, storemsg::kDatabaseErrorDash},
        {"String", [&] { return DBreturnString(bad).isEmpty(); }, storemsg::kDatabaseErrorDash},
        {"Count", [&] { return DBreturnCount(bad) == 0; }, storemsg::kDatabaseErrorDash},
        {"LastOrder", [&] { return DBreturnLastOrder(bad) == 0; }, storemsg::kDatabaseErrorDash},
        {"FirstOrder", [&] { return DBreturnFirstOrder(bad) == 0; }, storemsg::kDatabaseErrorDash},
        {"Boolean", [&] { return !DBreturnBoolean(bad); }, storemsg::kDatabaseErrorDash},
        {"Child", [&] { return !DBreturnChild(bad); }, storemsg::kDatabaseErrorDash},
        {"Complete", [&] { return !DBreturnComplete(bad); }, storemsg::kDatabaseErrorDash},
        {"PercComp", [&] { return DBreturnPercComp(bad) == 0; }, storemsg::kDatabaseErrorDash},
        {"Category", [&] { return DBreturnCategory(bad).isEmpty(); }, storemsg::kDatabaseErrorPlain},
    };
    for (const Case& c : cases) {
        doubles.alerts->messages.clear();
        EXPECT_TRUE(c.returnsFailureValue()) << c.what;
        // Each failing reducer raises exactly one alert.
        ASSERT_EQ(doubles.alerts->messages.size(), 1) << c.what;
        const QString& m = doubles.alerts->messages[0];
        EXPECT_TRUE(m.startsWith(c.form) && m.contains("no such column"))
            << c.what << ": " << m.toStdString();
        // The record reducer uses the plain form, and its alert must not also read as the dash
        // form.
        if (c.form == storemsg::kDatabaseErrorPlain) {
            EXPECT_FALSE(m.startsWith(storemsg::kDatabaseErrorDash));
        }
    }
}

TEST_F(StoreFixture, GoalQuestions) {
    const int g = goal(homeId(), {.name = "Plan trip", .order = 1});
    // A step at order 0 with a completion date, beside a pending step at order 1.
    const int s1 = step(g, {.name = "book hotel", .order = 0, .completed = "2026-01-02 00:00:00"});
    const int s2 = step(g, {.name = "Pack BAGS", .order = 1});
    const int done = goal(homeId(), {.name = "Old", .order = 0, .completed = "2026-01-02 00:00:00"});
    const int ten = goal(homeId(), {.name = "Tenth", .order = 10});

    EXPECT_EQ(DBreturnParent(g), 0);
    EXPECT_EQ(DBreturnParent(s1), g);
    // An id with no row gives 0, the same as for a goal with no parent.
    EXPECT_EQ(DBreturnParent(99999), 0);
    EXPECT_FALSE(DBreturnComplete(StoreQuery::stepsOfGoal(g, "*")));
    // A goal with no steps counts as complete.
    EXPECT_TRUE(DBreturnComplete(StoreQuery::stepsOfGoal(done, "*"))) << "a goal without steps";
    EXPECT_TRUE(
        DB->execute("UPDATE steps SET completiondate = '2026-01-03 00:00:00' WHERE step_id = ?1", {s2}))
        << DB->lastError().toStdString();
    EXPECT_TRUE(DBreturnComplete(StoreQuery::stepsOfGoal(g, "*")));

    // A row matches only when that id has an order below 1.
    const auto completedGoal = [](int id) {
        return SqlQuery{"SELECT * FROM steps WHERE step_id = ?1 AND myorder < 1", {id}};
    };
    EXPECT_TRUE(DBreturnChild(completedGoal(done)));
    EXPECT_FALSE(DBreturnChild(completedGoal(g)));
    EXPECT_FALSE(DBreturnChild(completedGoal(ten))) << "10 is pending";

    // The word search ignores case in both directions.
    EXPECT_TRUE(DBreturnWord(QString::number(s2), "bags"));
    EXPECT_TRUE(DBreturnWord(QString::number(s2), "PACK"));
    EXPECT_FALSE(DBreturnWord(QString::number(s1), "bags"));
    EXPECT_TRUE(DBreturnChildWord(QString::number(g), "hotel"));
    EXPECT_FALSE(DBreturnChildWord(QString::number(done), "hotel"));
    EXPECT_FALSE(DBreturnChildWord("", "hotel")) << "an empty id selects nothing";
    // An underscore matches any one character, so "b_ok" finds "book". Likewise "k%l" finds "book
    // hotel".
    EXPECT_TRUE(DBreturnWord(QString::number(s1), "b_ok")) << "_ keeps its wildcard meaning";
    EXPECT_TRUE(DBreturnWord(QString::number(s1), "k%l"));
}

TEST_F(StoreFixture, RandomStaysInRange) {
    services::setRandom(nullptr);
    std::set<int> seen;
    // Over 2000 draws, every value from 1 to 10 turns up, so both ends of the range are reachable.
    for (int i = 0; i < 2000; ++i)
        seen.insert(DBreturnRandom(1, 10));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(StoreFixture, CategoryRecordsAndIdList) {
    const int work = category("Work", 2, "&h0000FF", false);
    // A name that contains the record separator itself.
    const int odd = category("a<*>b", 3);
    // A record is five fields joined by <*>: id, name, order, colour and the view flag.
    EXPECT_EQ(DBreturnCategory(StoreQuery::categoryByOrder(2)),
              QString("%1<*>Work<*>2<*>&h0000FF<*>false").arg(work));
    // With no category at that order, the result is an empty string.
    EXPECT_EQ(DBreturnCategory(StoreQuery::categoryByOrder(9)), "");
    EXPECT_EQ(DBreturnCategory({"SELECT * FROM categories ORDER BY myorder"}).split("<*>")[1], "Home");
    // Ids are listed in creation order.
    EXPECT_EQ(DBreturnCatList(), QString("%1<*>%2<*>%3").arg(homeId()).arg(work).arg(odd));

    // parse keeps "a<*>b" whole as the name, even though the name contains the separator.
    const CategoryRecord r = CategoryRecord::parse(DBreturnCategory(StoreQuery::categoryById(odd)));
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.id, QString::number(odd));
    EXPECT_EQ(r.name, "a<*>b");
    EXPECT_EQ(r.order, "3");
    EXPECT_EQ(r.color, "&h112233");
    EXPECT_EQ(r.onview, "true");
    // An empty record parses as not valid.
    EXPECT_FALSE(CategoryRecord::parse("").valid);
}

TEST_F(StoreFixture, ViewsRangeCountsPendingGoalsOfOnePriority) {
    struct Case {
        const char* what;
        std::vector<RowSpec> goals;
        QString want;
    };
    const QString done = "2026-01-01 00:00:00";
    // The middle value is one above the lowest and never above the highest. For example, 3<*>3<*>3
    // when both ends are 3. A 0 is dropped when a non-zero value follows it, as in "5, 0, 3", but
    // kept when it comes last.
    const Case cases[] = {
        {"4 and 7", {{.views = 4}, {.views = 7}}, "4<*>5<*>7"},
        {"2 and 5", {{.views = 2}, {.views = 5}}, "2<*>3<*>5"},
        {"none", {}, "0<*>0<*>0"},
        {"0 then 3: zero is unset", {{.views = 0}, {.views = 3}}, "3<*>3<*>3"},
        {"3 then 0", {{.views = 3}, {.views = 0}}, "0<*>1<*>3"},
        {"5, 0, 3", {{.views = 5}, {.views = 0}, {.views = 3}}, "3<*>4<*>5"},
        {"others skipped",
         {{.views = 4}, {.views = 1, .completed = done}, {.views = 2, .priority = true}, {.views = 7}},
         "4<*>5<*>7"},
    };
    for (const Case& c : cases) {
        // Each case gets a category of its own, so its goals do not mix with another case's goals.
        const int cat = category(c.what, 5);
        for (const RowSpec& g : c.goals)
            goal(cat, g);
        EXPECT_EQ(DBreturnViews(cat, false), c.want) << c.what;
    }
    const int cat = category("steps do not count", 6);
    // A priority goal with views 4, with a step that has views 1.
    const int g = goal(cat, {.views = 4, .priority = true});
    step(g, {.views = 1});
    // The step's views are not counted. The non-priority side of the same category has nothing to
    // count.
    EXPECT_EQ(DBreturnViews(cat, true), "4<*>4<*>4");
    EXPECT_EQ(DBreturnViews(cat, false), "0<*>0<*>0");
}

TEST_F(StoreFixture, PercentageCompleted) {
    const std::pair<std::vector<int>, double> cases[] = {{{1, 2, 0, -1}, 50}, {{0, -1}, 100}, {{1, 2, 3}, 0},
                                                         {{-3, -2, -1}, 100}, {{1}, 0},       {{}, 0},
                                                         {{3}, -200}};
    for (const auto& [orders, want] : cases) {
        const int g = goal(homeId(), {.name = "g"});
        for (int o : orders)
            step(g, {.order = o});
        // With no steps, the result must be 0 rather than the NaN a division of zero by zero would
        // give.
        const double got = DBreturnPercComp(StoreQuery::stepsOfGoal(g));
        EXPECT_FALSE(std::isnan(got));
        EXPECT_DOUBLE_EQ(got, want) << orders.size();
    }
}

// The board's counts with a search word come from one pass over the names; capped counts stop at their cap;
// a new draw's candidates skip what each shows and stop once it has enough. Each gives what the one statement
// per category gives, on odd values too (orders as text or fractions, a NULL flag, a goal set aside).
TEST_F(StoreFixture, BoardCountsAndCandidatesAreWhatOneStatementPerCategoryGives) {
    const int work = category("Work", 2);
    std::vector<int> goals;
    for (int cat : {homeId(), work}) {
        // Six goals per category at orders 1 to 6. Views run through k % 3, and the even goals are
        // priority.
        for (int k = 1; k <= 6; ++k) {
            goals.push_back(goal(cat, {.name = QStringLiteral("road %1").arg(k),
                                       .order = k,
                                       .views = k % 3,
                                       .priority = k % 2 == 0}));
            // Even goals get a pending step at order 1, and goal 4 gets a second step at order 2.
            if (k % 2 == 0) step(goals.back(), {.name = QStringLiteral("Road step %1").arg(k), .order = 1});
            if (k == 4) step(goals.back(), {.name = "second road", .order = 2});
        }
    }
    // Odd values: flags set from the data, one order stored as text, one as 1.5, and one flag left
    // NULL.
    for (const char* odd : {"UPDATE steps SET uchild = 1 WHERE step_id IN (SELECT parent_id FROM steps)",
                            "UPDATE steps SET myorder = '1' WHERE step_id = (SELECT MAX(step_id) FROM steps)",
                            "UPDATE steps SET myorder = 1.5 WHERE description = 'road 5'",
                            "UPDATE steps SET uchild = NULL WHERE description = 'road 3'"})
        ASSERT_TRUE(DB->execute(odd)) << odd << ": " << DB->lastError().toStdString();
    // The reference count, taken one statement per category. It counts pending goals whose flag is
    // 0, and steps at order 1, whose name contains the word. A set-aside goal and its steps are
    // left out. Note that uchild = 0 is not true for NULL, so the 'road 3' goal drops out here.
    const auto statementCount = [](int cat, const QString& word, int setAside) {
        // ?3 is bound only when a goal is set aside, so args holds a third value only then.
        const QString notGoal = setAside != 0 ? " AND step_id <> ?3" : "";
        const QString notSteps = setAside != 0 ? " AND parent_id <> ?3" : "";
        SqlArgs args{cat, word};
        if (setAside != 0) args << setAside;
        return DBreturnInteger({"SELECT COUNT(*) FROM steps WHERE (cat_id = ?1 AND parent_id = 0 AND myorder "
                                "> 0 AND uchild = 0" +
                                    notGoal +
                                    " AND description LIKE '%' || ?2 || '%') OR (cat_id = ?1 AND myorder = 1 "
                                    "AND parent_id <> 0" +
                                    notSteps + " AND description LIKE '%' || ?2 || '%')",
                                args});
    };
    int counted = 0;
    // The words include case changes and the LIKE wildcards % and _, so the reference and the
    // one-pass count must agree on those too.
    for (const char* word : {"", "road", "ROAD", "Road step", "%", "_oad 3", "zz"}) {
        for (int cat : {homeId(), work}) {
            // The set-aside goals are two home goals that have steps, and the work goal whose flag
            // is NULL.
            for (int setAside : {0, goals[1], goals[3], goals[8]}) {
                SCOPED_TRACE(std::string(word) + " " + std::to_string(cat) + " " + std::to_string(setAside));
                // With an empty word, the reference counts every pending goal of the category,
                // whatever its flag.
                const int whole =
                    *word ? statementCount(cat, word, setAside)
                          : DBreturnCount({"SELECT step_id FROM steps WHERE cat_id = ?1 AND parent_id = 0 "
                                           "AND myorder > 0" +
                                               QString(setAside != 0 ? " AND step_id <> ?2" : ""),
                                           setAside != 0 ? SqlArgs{cat, setAside} : SqlArgs{cat}});
                EXPECT_EQ(BoardQuery::eligibleCount(cat, word, setAside), whole);
                // A capped count is the whole count or the cap, whichever is smaller.
                for (int upTo : {1, 2, 5})
                    EXPECT_EQ(BoardQuery::eligibleCountUpTo(cat, word, setAside, upTo),
                              std::min(upTo, whole));
                // The total across all combinations is kept, so the end of the test can show the
                // cases were not all empty.
                counted += whole;
                const auto all = BoardQuery::candidates(cat, word, setAside);
                ASSERT_TRUE(all);
                ASSERT_EQ(static_cast<int>(all->size()), whole);
                const auto some = BoardQuery::candidates(cat, word, setAside, false, 1);
                ASSERT_TRUE(some);
                ASSERT_LE(some->size(), all->size());
                bool priority = false, other = false;
                for (size_t k = 0; k < some->size(); ++k) {
                    // The shorter draw is a prefix of the full list: same ids, same priority, and
                    // nothing shown yet.
                    EXPECT_EQ((*some)[k].id, (*all)[k].id);
                    EXPECT_EQ((*some)[k].priority, (*all)[k].priority);
                    EXPECT_EQ((*some)[k].shown, 0);
                    ((*some)[k].priority ? priority : other) = true;
                }
                // It stops only once it has one of each, or at the end.
                if (some->size() < all->size()) {
                    EXPECT_TRUE(priority && other);
                }
            }
        }
    }
    // More than 20 in total, so the comparisons above ran on non-empty results.
    EXPECT_GT(counted, 20);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
}
