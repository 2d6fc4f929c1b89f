// Record sets and the cache of prepared statements: a statement that a walk still steps is never handed to
// another caller, one handed back starts afresh, and none outlives its connection in the cache.
#include "SqlFixture.h"

#include <sqlite3.h>

namespace {

const QString kAll = QStringLiteral("SELECT v FROM t ORDER BY id");

QStringList rest(RecordSet& rs) {
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(1);
    return out;
}

// The prepared statements of the connection whose text is `sql`, with how many times each has run.
std::vector<int> runsOf(Database& db, const QString& sql) {
    std::vector<int> runs;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
        if (QString::fromUtf8(sqlite3_sql(s)) == sql)
            runs.push_back(sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0));
    return runs;
}

} // namespace

TEST_F(SqlFixture, ACachedStatementStillSteppingIsNeverHandedOutAgain) {
    auto first = db.select(kAll);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(1), "10");
    first->moveNext();

    // The same text while the first walk is halfway: its own statement, from its own first row.
    auto second = db.select(kAll);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(1), "10");
    EXPECT_EQ(first->text(1), "20");
    // Run to its end by execute and by a third walk, and the first two walks go on where they were.
    EXPECT_TRUE(db.execute(kAll));
    EXPECT_EQ(values(), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(column(kAll), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(rest(*first), (QStringList{"20", "30"}));
    EXPECT_EQ(rest(*second), (QStringList{"10", "20", "30"}));
}

TEST_F(SqlFixture, AWalkLeftHalfwayHandsBackAStatementThatStartsAfresh) {
    const QString above = QStringLiteral("SELECT v FROM t WHERE v > ?1 ORDER BY id");
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "closed" : "destroyed");
        auto rs = db.select(above, {0});
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->text(1), "10");
        EXPECT_TRUE(db.busy());
        if (byClose)
            rs->close();
        else
            rs.reset();
        EXPECT_FALSE(db.busy());
        EXPECT_EQ(column(above, {15}), (QStringList{"20", "30"})) << "new values, from the first row";
    }
    EXPECT_EQ(runsOf(db, above).size(), 1u) << "the statement was reused, not prepared again";
}

TEST_F(SqlFixture, TheCacheKeepsReusingItsStatementsHoweverLongTheProgramRuns) {
    const QString one = QStringLiteral("SELECT v FROM t WHERE id = ?1");
    for (int k = 0; k < 600; ++k) {
        ASSERT_EQ(column(one, {k % 3 + 1}), QStringList{QString::number((k % 3 + 1) * 10)});
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE t SET flag = ?1 WHERE id = 1"), {k % 2}));
    }
    EXPECT_EQ(runsOf(db, one), std::vector<int>{600});
}

TEST_F(SqlFixture, ARecordSetOpenAcrossACloseNeverReachesTheNextConnection) {
    auto old = db.select(kAll);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->text(1), "10");
    db.close();
    ASSERT_TRUE(db.openInMemory());
    run("CREATE TABLE t (id INTEGER PRIMARY KEY, v, flag boolean)");
    run("INSERT INTO t (v) VALUES (7)");
    old.reset(); // hands its statement back after the connection it belongs to was closed
    EXPECT_EQ(column(kAll), QStringList{"7"});
    EXPECT_EQ(column(kAll), QStringList{"7"});
}

TEST_F(SqlFixture, AnEditableSetWritesByRowidAndWalksTheRowsItRead) {
    auto rs = db.selectForEdit(QStringLiteral("SELECT v, flag FROM t WHERE v >= ?1 ORDER BY id"), {20});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->fieldCount(), 2) << "the rowid it reads is not one of the fields";
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->text(2), "false");
    EXPECT_TRUE(rs->edit(1, 5)) << qPrintable(db.lastError()); // no longer selected: the walk keeps the row
    EXPECT_TRUE(rs->edit(2, true));
    EXPECT_EQ(rs->text(1), "5");
    EXPECT_EQ(rs->text(2), "true");
    rs->moveNext();
    EXPECT_TRUE(rs->deleteRecord());
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->edit(1, 0)) << "past the end";
    rs.reset();
    EXPECT_EQ(values(), (QStringList{"10", "5"}));
    EXPECT_EQ(column(QStringLiteral("SELECT flag FROM t ORDER BY id")), (QStringList{"true", "true"}));
}

TEST_F(SqlFixture, AWriteThroughARecordSetThatFailsSaysWhy) {
    run("CREATE TRIGGER frozen BEFORE UPDATE ON t BEGIN SELECT RAISE(ABORT, 'frozen row'); END");
    run("CREATE TRIGGER kept BEFORE DELETE ON t BEGIN SELECT RAISE(ABORT, 'kept row'); END");
    auto rs = db.selectForEdit(QStringLiteral("SELECT v, v + 1 FROM t ORDER BY id"));
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->edit(1, 0));
    EXPECT_TRUE(db.lastError().contains("frozen row")) << qPrintable(db.lastError());
    EXPECT_FALSE(rs->deleteRecord());
    EXPECT_TRUE(db.lastError().contains("kept row")) << qPrintable(db.lastError());
    EXPECT_FALSE(rs->edit(2, 0)) << "a computed field has no column to go back to";
    EXPECT_TRUE(db.lastError().contains("cannot be written back"));
    rs.reset();
    EXPECT_EQ(values(), (QStringList{"10", "20", "30"}));
    EXPECT_FALSE(db.selectForEdit(QStringLiteral("UPDATE t SET v = 0")));
    EXPECT_TRUE(db.lastError().contains("only a SELECT"));
}
