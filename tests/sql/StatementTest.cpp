// What the wrapper refuses to run: more than one statement in a text, and values that do not match the
// parameters in number. A refused text runs nothing, and the statement is fit for its next use.
#include "SqlFixture.h"

namespace {

// One text handed to execute() alone: runs says whether it should run, and when it does, every
// row's v becomes 0.
struct TextCase {
    const char* sql;
    bool runs;
    const char* why; // part of lastError() when refused
};

// A trailing semicolon, spaces or tabs after one statement are accepted. Anything after that
// semicolon, even a second semicolon or just a note, refuses the whole text. A text with no
// statement in it is refused as empty. The last case fails as an ordinary error and is reported
// the same way.
const TextCase kTexts[] = {
    {"UPDATE t SET v = 0", true, ""},
    {"UPDATE t SET v = 0;", true, ""},
    {"UPDATE t SET v = 0 ;\n\t ", true, ""},
    {"UPDATE t SET v = 0; DROP TABLE t", false, "one statement"},
    {"UPDATE t SET v = 0;;DELETE FROM t", false, "one statement"},
    {"UPDATE t SET v = 0; -- and a note", false, "one statement"},
    {"", false, "empty"},
    {" ; ", false, "empty"},
    {"-- only a note", false, "empty"},
    {"UPDATE nowhere SET v = 0", false, "no such table"},
};

} // namespace

class StatementTexts : public SqlFixture, public ::testing::WithParamInterface<TextCase> {};

// A refused text must leave 10, 20, 30 untouched, so the UPDATE before the semicolon was never run
// either.
TEST_P(StatementTexts, OnlyOneStatementRunsAndARefusedTextRunsNothing) {
    const TextCase& c = GetParam();
    EXPECT_EQ(db.execute(QString::fromUtf8(c.sql)), c.runs);
    if (c.runs) {
        EXPECT_EQ(db.lastError(), "");
        EXPECT_EQ(values(), (QStringList{"0", "0", "0"}));
        return;
    }
    EXPECT_TRUE(db.lastError().contains(QLatin1String(c.why))) << qPrintable(db.lastError());
    EXPECT_EQ(values(), (QStringList{"10", "20", "30"})) << "not even the first statement ran";
    // Only t is listed, so the DROP TABLE in the second case did not run.
    EXPECT_EQ(db.tableList(), QStringList{"t"});

    // A select is held to the same rule.
    const QString select = QString::fromUtf8(c.sql).replace(QLatin1String("UPDATE t SET v = 0"),
                                                            QLatin1String("SELECT v FROM t"));
    // The select is built by replacing the UPDATE with "SELECT v FROM t". The empty texts have
    // nothing to replace and are still refused.
    EXPECT_FALSE(db.select(select));
    EXPECT_FALSE(db.lastError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, StatementTexts, ::testing::ValuesIn(kTexts));

TEST_F(SqlFixture, AWrongCountOfValuesIsRefusedAndTheStatementStaysFitForUse) {
    const QString update = QStringLiteral("UPDATE t SET v = ?1 WHERE id = ?2");
    // The count is of distinct parameters, so "?1 ... ?1" takes 1 value and two values are
    // refused.
    const struct {
        QString sql;
        SqlArgs args;
        QString why;
    } refused[] = {
        {update, {5}, "takes 2 values, 1 given"},
        {update, {5, 1, 7}, "takes 2 values, 3 given"},
        {update, {}, "takes 2 values, 0 given"},
        {"UPDATE t SET v = 5", {1}, "takes 0 values, 1 given"},
        {"UPDATE t SET v = ?1 WHERE id = ?1", {5, 5}, "takes 1 values, 2 given"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_FALSE(db.execute(c.sql, c.args));
        EXPECT_TRUE(db.lastError().contains(c.why)) << qPrintable(db.lastError());
        // Had a missing value been bound as NULL, v would read empty, so the unchanged column
        // shows the update never ran.
        EXPECT_EQ(values(), (QStringList{"10", "20", "30"})) << "a missing value never runs as NULL";
    }
    // None, or two values, for a select with one parameter is refused the same way.
    for (const SqlArgs& args : {SqlArgs{}, SqlArgs{1, 2}}) {
        EXPECT_FALSE(db.select(QStringLiteral("SELECT v FROM t WHERE id = ?1"), args));
        EXPECT_TRUE(db.lastError().contains("takes 1 values")) << qPrintable(db.lastError());
    }
    // The same texts with their values: nothing of the refused calls is left bound.
    EXPECT_TRUE(db.execute(update, {99, 1}));
    // One value fills both uses of ?1, so the row with id 2 gets v = 2, giving 99, 2, 30.
    EXPECT_TRUE(db.execute(QStringLiteral("UPDATE t SET v = ?1 WHERE id = ?1"), {2}));
    EXPECT_EQ(values(), (QStringList{"99", "2", "30"}));
    EXPECT_EQ(column(QStringLiteral("SELECT v FROM t WHERE id = ?1"), {3}), QStringList{"30"});
}

TEST_F(SqlFixture, EveryKindOfValueIsBoundAsItIs) {
    // The quote, semicolon and note marker reach the column as plain text, and tableList below
    // shows t was not dropped.
    const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE t; --");
    // The values, in order: true is stored as integer 1, and 5000000000, past 32 bits, is still an
    // integer. The three bytes with a zero inside stay a blob. An empty QVariant is stored as NULL
    // and reads back as empty text.
    const struct {
        QVariant value;
        QString text; // as the record set reads it back
        const char* type;
    } cases[] = {
        {QVariant(true), "1", "integer"},
        {QVariant(42), "42", "integer"},
        {QVariant(qlonglong(5000000000)), "5000000000", "integer"},
        {QVariant(2.5), "2.5", "real"},
        {QVariant(hostile), hostile, "text"},
        {QVariant(QByteArray("a\0b", 3)), QString::fromUtf8("a\0b", 3), "blob"},
        {QVariant(), "", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE t SET v = ?1 WHERE id = 1"), {c.value}));
        EXPECT_EQ(column(QStringLiteral("SELECT v FROM t WHERE id = 1")), QStringList{c.text});
        EXPECT_EQ(column(QStringLiteral("SELECT typeof(v) FROM t WHERE id = 1")),
                  QStringList{QString::fromLatin1(c.type)});
    }
    EXPECT_EQ(db.tableList(), QStringList{"t"});
}

// A two-statement text leaves the statement unprepared, so it tests false. The second run of
// CREATE TABLE fails, which shows each run() executes the statement anew.
TEST(Statement, ReportsItsOwnFailuresAndRunsWhenPrepared) {
    Database db;
    ASSERT_TRUE(db.openInMemory());
    Statement s;
    EXPECT_FALSE(s.bind({}));
    EXPECT_TRUE(s.lastError().contains("not prepared"));
    EXPECT_FALSE(s.prepare(nullptr, QStringLiteral("SELECT 1")));
    EXPECT_TRUE(s.lastError().contains("no database"));
    EXPECT_FALSE(s.prepare(db.handle(), QStringLiteral("SELECT 1; SELECT 2")));
    EXPECT_FALSE(s);
    ASSERT_TRUE(s.prepare(db.handle(), QStringLiteral("CREATE TABLE u (x)")));
    EXPECT_EQ(s.lastError(), "");
    EXPECT_TRUE(s.run({}));
    EXPECT_FALSE(s.run({})) << "the table exists now";
    EXPECT_TRUE(s.lastError().contains("already exists")) << qPrintable(s.lastError());
}
