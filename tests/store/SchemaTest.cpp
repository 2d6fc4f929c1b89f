// Connecting, creating, the schema, the alerts of the connection, and values as the store reads them.
#include "platform/sql/SqlText.h"
#include "store/StoreMessages.h"
#include "support/StoreFixture.h"

#include <QFile>

using namespace DatabaseMethods;

// Tests for the goal store's set-up and reads, run on a store file that the fixture opens. They
// cover a new file's tables, indexes, columns and Home category, and schema creation that keeps
// going after a statement fails. They also cover the fixed alert shown for each failed connect or
// create, closing twice, and how stored values read back as text, integers, booleans and dates.
// Alerts collect in the fixture's alert double, which each test inspects or clears. The last two
// tests cover the text-to-number helpers and the wrapper's refusal of several statements at once
// or of unbound values.
TEST_F(StoreFixture, NewFileHasFourTablesEightIndexesAndHome) {
    EXPECT_EQ(DBreturnTableList(), "categories<*>steps<*>backburners<*>excuses");
    EXPECT_EQ(DBreturnTableSchema(), "categories,steps,backburners,excuses");
    EXPECT_EQ(column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
              QStringList({"cat_id_steps_Index", "category_id_categories_Index", "description_steps_Index",
                           "myorder_categories_Index", "myorder_steps_Index", "parent_id_steps_Index",
                           "step_id_steps_Index", "uchild_steps_Index"}));
    EXPECT_EQ(column("SELECT name FROM pragma_table_info('steps') ORDER BY cid"),
              QStringList({"step_id", "description", "creationdate", "completiondate", "uchild", "myorder",
                           "parent_id", "cat_id", "ordered", "views", "bb", "priority"}));
    // The Home category is the one at order 1; its row reads as its fields joined by "<*>", with
    // the id first and the text true last.
    EXPECT_EQ(DBreturnCategory(StoreQuery::categoryByOrder(1)),
              QString("%1<*>Home<*>1<*>&h48BE78<*>true").arg(homeId()));
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), 0);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(StoreFixture, SchemaStatementThatFailsAlertsAndTheRestStillRun) {
    // The fixture's file already holds the schema, so running the creation again makes each
    // statement fail.
    DBcreateTables(); // every statement now fails: the tables exist
    // Four tables and eight indexes give twelve statements, each adding one alert, so one failure
    // does not stop the statements after it.
    ASSERT_EQ(doubles.alerts->messages.size(), 12);
    for (const QString& m : doubles.alerts->messages)
        EXPECT_TRUE(m.startsWith(storemsg::kDatabaseErrorDash)) << m.toStdString();
    // The first alert carries SQLite's own error text after the fixed prefix.
    EXPECT_TRUE(doubles.alerts->messages[0].contains("already exists"));
}

TEST_F(StoreFixture, ConnectAndCreateFailuresShowTheirFixedAlerts) {
    struct Case {
        const char* what;
        std::function<bool()> act;
        QString alert;
    };
    // A file filled with 4096 'x' bytes is not an SQLite database, so connecting to it gives the
    // could-not-open alert, not the invalid-file one.
    const QString garbage = dir.path() + "/garbage.rsd";
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const Case cases[] = {
        {"missing file", [&] { return DBconnect(dir.path() + "/none.rsd"); }, storemsg::kFileInvalid},
        {"empty name", [&] { return DBconnect(QString()); }, storemsg::kFileInvalid},
        {"not a database", [&] { return DBconnect(garbage); }, storemsg::kCouldNotOpen},
        {"a folder", [&] { return DBconnect(dir.path()); }, storemsg::kFileInvalid},
        {"create in a missing folder", [&] { return DBcreateDatabase(dir.path() + "/no/such/x.rsd"); },
         storemsg::kNotCreated},
    };
    for (const Case& c : cases) {
        // Each case clears the list, so the check below sees only that case's alert, exactly one.
        doubles.alerts->messages.clear();
        EXPECT_FALSE(c.act()) << c.what;
        EXPECT_EQ(doubles.alerts->messages, QStringList{c.alert}) << c.what;
    }
    // Reading the garbage file back shows that the refused connect wrote nothing to it.
    QFile again(garbage);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(4096, 'x')) << "connecting must not alter a file it refuses";
}

TEST_F(StoreFixture, CloseTwiceIsHarmlessAndFailedQueriesAfterCloseAlert) {
    DBclose();
    // The second close finds DB already null and must neither fail nor alert.
    DBclose();
    EXPECT_EQ(DB, nullptr);
    // With no connection the count reads 0, so the single alert checked next comes from this query
    // and not from either close.
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), 0);
    EXPECT_EQ(doubles.alerts->messages.size(), 1);
    // Leaves the fixture's file open again, as the test found it.
    ASSERT_TRUE(DBconnect(dbPath()));
}

TEST_F(StoreFixture, ValuesReadAsTextNumbersBooleansDates) {
    const int g =
        goal(homeId(),
             {.name = "Write", .order = 2, .views = 3, .priority = true, .completed = "2026-02-03 04:05:06"});
    // The list binds ?1 and ?2 in order.
    EXPECT_TRUE(DB->execute("UPDATE steps SET description = ?1 WHERE step_id = ?2", {"12 apples", g}))
        << DB->lastError().toStdString();
    // A priority set to true reads as the text "true"; an unset uchild reads as "false".
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("priority", g)), "true");
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("uchild", g)), "false");
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("completiondate", g)), "2026-02-03 04:05:06");
    EXPECT_EQ(DBreturnString(StoreQuery::stepColumn("ordered", g)), "") << "NULL reads as empty text";
    // The integer read of "12 apples" takes its leading digits, giving 12.
    EXPECT_EQ(DBreturnInteger(StoreQuery::stepColumn("description", g)), 12) << "leading number of a text";
    EXPECT_EQ(DBreturnDate(StoreQuery::stepColumn("completiondate", g)),
              QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
    // A NULL date reads as an invalid QDateTime.
    EXPECT_FALSE(DBreturnDate(StoreQuery::stepColumn("ordered", g)).isValid());
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST(SqlText, LeadingNumbers) {
    // Leading blanks and a sign are accepted, a fraction is cut toward zero (2.9 to 2, -2.9 to
    // -2), an exponent counts (1e3 to 1000), text with no leading digit gives 0, and values past
    // the int range clamp to INT_MAX or INT_MIN.
    const std::pair<QString, int> cases[] = {{"12abc", 12},
                                             {"-3", -3},
                                             {" 7", 7},
                                             {"2.9", 2},
                                             {"-2.9", -2},
                                             {"abc", 0},
                                             {"", 0},
                                             {"+4x", 4},
                                             {"1e3", 1000},
                                             {".5", 0},
                                             {"99999999999", INT_MAX},
                                             {"-99999999999", INT_MIN},
                                             {"-", 0}};
    for (const auto& [text, want] : cases)
        EXPECT_EQ(sqltext::leadingInt(text), want) << text.toStdString();
    // id is stricter: only a whole string of digits gives a value, while empty text, letters or
    // trailing text give a null result.
    EXPECT_TRUE(sqltext::id("").isNull());
    EXPECT_TRUE(sqltext::id("abc").isNull());
    EXPECT_TRUE(sqltext::id("12x").isNull());
    EXPECT_EQ(sqltext::id("42").toLongLong(), 42);
}

TEST_F(StoreFixture, OneStatementAtATimeAndEveryValueBound) {
    // The two statements are refused together, so the DROP never runs, as the category count of 1
    // below shows.
    EXPECT_FALSE(DB->execute("DELETE FROM steps; DROP TABLE categories"));
    EXPECT_TRUE(DB->lastError().contains("one statement"));
    // A single trailing semicolon still counts as one statement.
    EXPECT_TRUE(DB->execute("SELECT 1;"));
    EXPECT_EQ(DBreturnCount({"SELECT * FROM categories"}), 1);
    // A wrong number of values is refused, not run with NULLs.
    EXPECT_FALSE(DB->execute("UPDATE steps SET views = ?1 WHERE step_id = ?2", {1}));
}
