// Transactions, a commit that fails, the copy of a database into a file, and lastError() as the one report of
// what went wrong.
#include "SqlFixture.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class FailedCommit : public SqlFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SqlFixture::SetUp();
        // A deferred key is checked only at the commit, so the commit itself fails.
        run("PRAGMA foreign_keys = ON");
        run("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
        run("CREATE TABLE child (id INTEGER PRIMARY KEY, "
            "parent_id REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    }
    // Through a Transaction or through begin() and commit().
    bool commitOrphan() {
        std::optional<Transaction> t;
        if (GetParam())
            t.emplace(&db);
        else
            EXPECT_TRUE(db.begin());
        EXPECT_TRUE(db.inTransaction());
        run("UPDATE t SET v = 0");
        run("INSERT INTO child (parent_id) VALUES (5)");
        return t ? t->commit() : db.commit();
    }
};

TEST_P(FailedCommit, IsReportedAndLeavesNoTransactionOpen) {
    EXPECT_FALSE(commitOrphan());
    EXPECT_TRUE(db.lastError().contains("FOREIGN KEY")) << qPrintable(db.lastError());
    EXPECT_FALSE(db.inTransaction()) << "the failed transaction is rolled back, not left open";
    EXPECT_FALSE(db.busy());
    EXPECT_EQ(values(), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM child")), QStringList{"0"});

    // The next transaction starts afresh and commits.
    Transaction next(&db);
    run("INSERT INTO parent (id) VALUES (5)");
    run("INSERT INTO child (parent_id) VALUES (5)");
    EXPECT_TRUE(next.commit()) << qPrintable(db.lastError());
    EXPECT_EQ(db.lastError(), "");
    EXPECT_EQ(column(QStringLiteral("SELECT parent_id FROM child")), QStringList{"5"});
}

INSTANTIATE_TEST_SUITE_P(ScopedOrByHand, FailedCommit, ::testing::Bool());

TEST_F(SqlFixture, TransactionsNestAndRollBackUnlessCommitted) {
    {
        Transaction outer(&db);
        run("UPDATE t SET v = 1 WHERE id = 1");
        {
            Transaction inner(&db);
            run("UPDATE t SET v = 2 WHERE id = 2");
            EXPECT_TRUE(inner.commit()) << "an inner one commits nothing of its own";
            EXPECT_TRUE(db.inTransaction());
        }
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(values(), (QStringList{"10", "20", "30"}));

    // A commit keeps the failure of the work before it, for the caller's one alert.
    Transaction t(&db);
    run("UPDATE t SET v = 3 WHERE id = 3");
    EXPECT_FALSE(db.execute(QStringLiteral("UPDATE nowhere SET v = 0")));
    EXPECT_TRUE(t.commit());
    EXPECT_TRUE(db.lastError().contains("no such table"));
    EXPECT_EQ(values(), (QStringList{"10", "20", "3"}));
}

TEST_F(SqlFixture, LastErrorTellsOnlyOfTheLastCall) {
    EXPECT_FALSE(db.execute(QStringLiteral("UPDATE nowhere SET v = 0")));
    EXPECT_TRUE(db.lastError().contains("no such table: nowhere")) << qPrintable(db.lastError());
    EXPECT_TRUE(db.select(QStringLiteral("SELECT v FROM t")));
    EXPECT_EQ(db.lastError(), "");
    EXPECT_FALSE(db.select(QStringLiteral("SELECT missing FROM t")));
    EXPECT_TRUE(db.lastError().contains("no such column")) << qPrintable(db.lastError());
    EXPECT_TRUE(db.execute(QStringLiteral("UPDATE t SET v = v")));
    EXPECT_EQ(db.lastError(), "");

    Database closed;
    EXPECT_FALSE(closed.execute(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(closed.lastError().contains("no database is open"));
    EXPECT_FALSE(closed.connect(QStringLiteral("/nonexistent/QuillmarchData.rsd")));
    EXPECT_TRUE(closed.lastError().contains("does not exist"));
}

class Backup : public SqlFixture {
protected:
    QString at(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // What a copy holds, read through a connection of its own.
    QStringList valuesOf(const QString& path) {
        Database copy;
        if (!copy.connect(path)) return {QStringLiteral("<%1>").arg(copy.lastError())};
        auto rs = copy.select(QStringLiteral("SELECT v FROM t ORDER BY id"));
        QStringList out;
        for (; rs && !rs->eof(); rs->moveNext())
            out << rs->text(1);
        return out;
    }
    QStringList leftInFolder() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    testfolders::OnDisk dir; // a copy replaced in one step is a question of the disk
};

TEST_F(Backup, ReplacesAnOlderCopyWhole) {
    QFile old(at("copy.rsd"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older copy");
    old.close();
    ASSERT_TRUE(db.backupTo(at("copy.rsd"))) << qPrintable(db.lastError());
    EXPECT_EQ(db.lastError(), "");
    EXPECT_EQ(valuesOf(at("copy.rsd")), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(leftInFolder(), QStringList{"copy.rsd"}) << "no temporary file is left";
}

// We run as root, which writes into any folder whatever its mode: a folder that cannot be written is made
// here as a path under a regular file, which not even root can create anything in.
TEST_F(Backup, IntoAFolderThatCannotBeWrittenFailsAndLeavesNothing) {
    QFile plain(at("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("a regular file");
    plain.close();
    EXPECT_FALSE(db.backupTo(at("plain/copy.rsd")));
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_EQ(bytesOf(at("plain")), "a regular file");
    EXPECT_EQ(leftInFolder(), QStringList{"plain"});
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(values(), (QStringList{"10", "20", "30"}));
}

TEST_F(Backup, OntoAFolderFailsAndKeepsTheFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("copy.rsd/inside")));
    EXPECT_FALSE(db.backupTo(at("copy.rsd")));
    EXPECT_TRUE(db.lastError().contains("could not be put in place")) << qPrintable(db.lastError());
    EXPECT_TRUE(QFileInfo(at("copy.rsd/inside")).isDir());
    EXPECT_EQ(leftInFolder(), QStringList{"copy.rsd"}) << "the temporary copy is removed";
}

TEST_F(Backup, OfAClosedDatabaseFails) {
    db.close();
    EXPECT_FALSE(db.backupTo(at("copy.rsd")));
    EXPECT_TRUE(db.lastError().contains("no database is open"));
    EXPECT_TRUE(leftInFolder().isEmpty());
}

// Another connection's write lock: a statement waits for it up to the busy timeout, and whoever watches is
// told once as each wait begins; no wait, nothing told.
TEST(BusyWait, WaitsUpToItsTimeoutAndTellsWhenAWaitBegins) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.rsd"));
    Database db, other;
    ASSERT_TRUE(db.createFile(path));
    ASSERT_TRUE(other.connect(path));
    std::atomic<int> told{0};
    Database::setWaitObserver([&told] { ++told; });

    ASSERT_TRUE(db.execute(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(told, 0) << "nothing held the lock";

    ASSERT_TRUE(other.execute(QStringLiteral("BEGIN IMMEDIATE")));
    db.setBusyTimeout(0);
    EXPECT_FALSE(db.execute(QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_EQ(told, 0) << "no wait at all";
    db.setBusyTimeout(30);
    EXPECT_FALSE(db.execute(QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_EQ(db.lastError(), "database is locked");
    EXPECT_EQ(told, 1);

    // Let go once the wait has begun, long before the wait is over: the statement goes on.
    db.setBusyTimeout(60000);
    std::atomic<bool> returned{false};
    std::thread release([&] {
        while (told < 2 && !returned)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        static_cast<void>(other.rollback());
    });
    EXPECT_TRUE(db.execute(QStringLiteral("BEGIN IMMEDIATE"))) << db.lastError().toStdString();
    returned = true;
    release.join();
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(db.rollback());
    Database::setWaitObserver({});
}
