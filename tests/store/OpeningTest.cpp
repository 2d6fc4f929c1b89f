// Opening the goal store at start-up: new, existing, empty, garbage and locked files.
#include "store/StoreMessages.h"
#include "store/StoreOpening.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <sqlite3.h>

using namespace DatabaseMethods;

namespace {

// Records which opening hooks ran, and in what order.
struct Recorded {
    QStringList calls;
    OpenHooks hooks() {
        return {[this] { calls << "cells"; }, [this] { calls << "manager"; }, [this] { calls << "catslist"; },
                [this] { calls << "quit"; }};
    }
};

class OpeningTest : public ::testing::Test {
protected:
    // Removes the folder, so each test starts with no store at all.
    void SetUp() override { QDir(StoreOpening::folder()).removeRecursively(); }
    void TearDown() override {
        DBclose();
        QDir(StoreOpening::folder()).removeRecursively();
    }
    void writeFile(const QByteArray& bytes) {
        // The folder is made first, because the file cannot be created in a folder that does not
        // exist.
        QDir().mkpath(StoreOpening::folder());
        QFile f(StoreOpening::file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns the store's bytes, or an empty array when the file cannot be opened.
    QByteArray fileBytes() {
        QFile f(StoreOpening::file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ServiceDoubles doubles;
    Recorded rec;
    OpenFlags flags;
};

} // namespace

TEST_F(OpeningTest, NewStoreGetsSchemaAndHome) {
    StoreOpening::opendatabase(rec.hooks(), flags);
    // A new store is created under the system's generic data location.
    EXPECT_TRUE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  "/Quillmarch/QuillmarchData.rsd"));
    EXPECT_TRUE(flags.dbcheck);
    EXPECT_FALSE(flags.memquit);
    EXPECT_EQ(rec.calls, QStringList({"cells", "manager", "catslist"}));
    // The table names come back joined by <*>.
    EXPECT_EQ(DBreturnTableList(), "categories<*>steps<*>backburners<*>excuses");
    EXPECT_EQ(CategoryRecord::parse(DBreturnCategory({"SELECT * FROM categories"})).name, "Home");
    EXPECT_EQ(DBreturnCount({"SELECT * FROM categories"}), 1);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());

    // Opening it again adds nothing.
    DBclose();
    StoreOpening::opendatabase(rec.hooks(), flags);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM categories"}), 1);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(OpeningTest, FileWithoutTablesIsTreatedAsNew) {
    // SQLite treats a zero-length file as an empty database, so opening creates the schema and the
    // home category in it.
    writeFile(QByteArray());
    StoreOpening::opendatabase(rec.hooks(), flags);
    EXPECT_TRUE(flags.dbcheck);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM categories"}), 1);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty());
}

TEST_F(OpeningTest, GarbageFileQuitsWithOneAlertAndIsLeftAlone) {
    // Text repeated until it is longer than a database header, which SQLite rejects as not a
    // database.
    const QByteArray garbage = QByteArray("not a database at all ").repeated(200);
    writeFile(garbage);
    StoreOpening::opendatabase(rec.hooks(), flags);
    EXPECT_EQ(doubles.alerts->messages, QStringList{storemsg::kCouldNotOpen});
    EXPECT_TRUE(flags.memquit);
    EXPECT_FALSE(flags.dbcheck);
    EXPECT_EQ(rec.calls, QStringList{"quit"}) << "nothing else of opening runs";
    // Opening refuses the file without rewriting it.
    EXPECT_EQ(fileBytes(), garbage);
}

TEST_F(OpeningTest, FailedCreateShowsBothAlerts) {
    // A file where the folder should be: neither the folder nor the file can be made.
    const QString parent = QFileInfo(StoreOpening::folder()).path();
    QDir().mkpath(parent);
    // A plain file at the folder's own path, so neither the folder nor the store file inside it
    // can be made.
    QFile blocker(StoreOpening::folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StoreOpening::opendatabase(rec.hooks(), flags);
    // Both alerts appear, in this order: one for the failed creation, then one for the failed
    // open.
    EXPECT_EQ(doubles.alerts->messages, QStringList({storemsg::kNotCreated, storemsg::kCouldNotBeOpened}));
    EXPECT_TRUE(flags.memquit);
    EXPECT_EQ(rec.calls, QStringList{"quit"});
    // TearDown's removeRecursively is meant for folders, so the blocking file is removed here.
    QFile::remove(StoreOpening::folder());
}

TEST_F(OpeningTest, StoreLockedByAnotherProcessDoesNotHang) {
    StoreOpening::opendatabase(rec.hooks(), flags);
    DBclose();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreOpening::file().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the exclusive lock at once, so the second opening can neither read nor
    // write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    OpenFlags again;
    rec.calls.clear();
    QElapsedTimer clock;
    clock.start();
    StoreOpening::opendatabase(rec.hooks(), again);
    // Opening must give up after its busy wait instead of waiting as long as the lock is held.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(doubles.alerts->messages, QStringList{storemsg::kCouldNotOpen});
    EXPECT_TRUE(again.memquit);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(OpeningTest, OpeningRepairsBeforeTheListIsFilled) {
    StoreOpening::opendatabase(rec.hooks(), flags);
    const int home = DBreturnInteger({"SELECT category_id FROM categories"});
    // The orders 1, 3, 3 have both a gap and a duplicate.
    for (int o : {1, 3, 3})
        EXPECT_TRUE(
            DB->execute("INSERT INTO steps (parent_id, cat_id, myorder) VALUES (0, ?1, ?2)", {home, o}))
            << DB->lastError().toStdString();
    DBclose();
    Recorded second;
    OpenHooks hooks = second.hooks();
    QString ordersAtFill;
    // Replaces the fill hook so that it reads the orders at the moment the list is filled.
    hooks.populateCatsList = [&] {
        QStringList v;
        auto rs = DB->select("SELECT myorder FROM steps ORDER BY myorder");
        for (; !rs->eof(); rs->moveNext())
            v << rs->text(1);
        ordersAtFill = v.join(",");
    };
    OpenFlags f;
    StoreOpening::opendatabase(hooks, f);
    // Repair ran before the fill, turning 1, 3, 3 into 1, 2, 3.
    EXPECT_EQ(ordersAtFill, "1,2,3");
}

TEST_F(OpeningTest, CheckAndBackup) {
    StoreOpening::opendatabase(rec.hooks(), flags);
    OpenFlags checked;
    // checkdatabase is run on the connection opendatabase left open.
    StoreOpening::checkdatabase(rec.hooks(), checked);
    EXPECT_TRUE(checked.dbcheck);
    EXPECT_EQ(DBreturnCount({"SELECT * FROM categories"}), 1) << "the connection stays usable";

    ASSERT_TRUE(StoreOpening::backupdatabase());
    const QString copy = StoreOpening::folder() + "/QuillmarchDataBackup.rsd";
    Database b;
    ASSERT_TRUE(b.connect(copy));
    auto rs = b.select("SELECT description FROM categories");
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->text(1), "Home");
    // After the backup, no .part file remains beside the copy.
    EXPECT_FALSE(QFileInfo::exists(copy + ".part"));

    EXPECT_TRUE(DB->execute("DROP TABLE excuses")) << DB->lastError().toStdString();
    rec.calls.clear();
    OpenFlags broken;
    // The check finds the dropped table, leaves dbcheck false and calls only quit.
    StoreOpening::checkdatabase(rec.hooks(), broken);
    EXPECT_FALSE(broken.dbcheck);
    // The check gives kCouldNotBeOpened, not the kLacks form that opening gives for the same loss.
    EXPECT_EQ(doubles.alerts->messages, QStringList{storemsg::kCouldNotBeOpened});
    EXPECT_EQ(rec.calls, QStringList{"quit"});
}
