// What opening finds before anything writes to the store: a file that cannot be written (a read-only folder,
// a write lock held elsewhere), damaged pages, a missing table or column; and the repair of huge gaps, the
// backup's replacement of its old copy and the removal's failed deletes.
#include "store/StoreMessages.h"
#include "store/StoreOpening.h"
#include "support/StoreFixture.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace DatabaseMethods;

namespace {

// Stands in for a folder that cannot be written: SQLite cannot create the journal beside the file. (Tests run
// as root, whom file permissions do not stop, so a real read-only folder is tried only when not root.)
class ReadOnlyFolder {
public:
    ReadOnlyFolder() {
        // sqlite3_vfs_find with a null name returns the current default VFS. Copying it whole
        // keeps its file size and every other method, so files opened through the copy are the
        // real VFS's own files.
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        // The copy is registered beside the real VFS, so it needs a name of its own. pNext is
        // cleared because SQLite links the list itself when registering.
        m_vfs.zName = "quillmarch-test-readonly-folder";
        m_vfs.pNext = nullptr;
        // The lambda captures nothing, so it converts to the plain function pointer that xOpen
        // needs. That is why the real VFS is reached through the static s_real rather than through
        // a member.
        m_vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
            // Only rollback journals and WAL files are refused. The store's own file still opens,
            // so the failure appears at the first write, which needs a journal. This is how a
            // folder where nothing new can be created behaves.
            if (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) return SQLITE_CANTOPEN;
            return s_real->xOpen(s_real, name, file, flags, out);
        };
        // The 1 makes this copy the default VFS. Any connection opened without naming a VFS goes
        // through it until the destructor unregisters it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    // Unregistering on scope exit means TearDown and later tests open the store through the real
    // VFS again.
    ~ReadOnlyFolder() { sqlite3_vfs_unregister(&m_vfs); }

private:
    // This is shared by every instance, because the captureless xOpen has no other way to reach
    // the real VFS.
    static inline sqlite3_vfs* s_real = nullptr;
    sqlite3_vfs m_vfs{};
};

// Records which of the four opening hooks ran, and in what order. Tests compare calls against the
// steps they expect opening to take.
struct Recorded {
    QStringList calls;
    // Each lambda captures this, so a Recorded must outlive the OpenHooks it hands out.
    OpenHooks hooks() {
        return {[this] { calls << "cells"; }, [this] { calls << "manager"; }, [this] { calls << "catslist"; },
                [this] { calls << "quit"; }};
    }
};

// Returns the whole file, or an empty array when the file cannot be opened. A missing file
// therefore compares equal to an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OpeningChecks : public ::testing::Test {
protected:
    // Each test starts from a freshly made store that is already closed. It holds three pending
    // goals at orders 1 to 3 in its one category. Hook records and flags are reset, so only the
    // test's own opening is observed.
    void SetUp() override {
        // Removing the folder makes opendatabase create a new store rather than reuse one from an
        // earlier test.
        QDir(StoreOpening::folder()).removeRecursively();
        // Every system log line goes into log, which tests use to count and read what opening
        // reported.
        services::setSystemLogSink([this](const QString& line) { log << line; });
        // A store with a few rows, closed.
        StoreOpening::opendatabase(rec.hooks(), flags);
        // A new store holds one category, so this single value is its id.
        home = DBreturnInteger({"SELECT category_id FROM categories"});
        for (int o = 1; o <= 3; ++o)
            EXPECT_TRUE(DB->execute(
                "INSERT INTO steps (description, parent_id, cat_id, myorder) VALUES ('g', 0, ?1, ?2)",
                {home, o}))
                << DB->lastError().toStdString();
        // Closed so that the test's own opendatabase call starts from a store that nothing holds
        // open.
        DBclose();
        rec.calls.clear();
        flags = OpenFlags{};
    }
    void TearDown() override {
        DBclose();
        services::setSystemLogSink({});
        // Restores owner write permission before removing anything. A test may have taken it away,
        // and without it the folder's contents could not be deleted.
        QFile(StoreOpening::folder()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(StoreOpening::folder()).removeRecursively();
    }
    // Opening refused the file: one alert, the quit, and nothing of opening after it.
    void expectRefused(const QString& alert, const QByteArray& before) {
        EXPECT_EQ(doubles.alerts->messages, QStringList{alert});
        EXPECT_TRUE(flags.memquit);
        EXPECT_FALSE(flags.dbcheck);
        EXPECT_EQ(rec.calls, QStringList{"quit"});
        // The file's bytes are compared against a copy taken before opening ran.
        EXPECT_EQ(bytesOf(StoreOpening::file()), before) << "the file is untouched";
        EXPECT_FALSE(QFileInfo::exists(StoreOpening::file() + "-journal"));
    }
    ServiceDoubles doubles;
    Recorded rec;
    OpenFlags flags;
    QStringList log;
    int home = 0;
};

} // namespace

// Opening runs inside a scope, so the refusing VFS is gone before the checks run and before
// TearDown opens anything.
TEST_F(OpeningChecks, AReadOnlyFolderIsFoundAtOpening) {
    const QByteArray before = bytesOf(StoreOpening::file());
    {
        ReadOnlyFolder readOnly;
        StoreOpening::opendatabase(rec.hooks(), flags);
    }
    expectRefused(storemsg::kCouldNotOpen, before);
    // Exactly one log line, carrying both the file's path and SQLite's "unable to open" text.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(StoreOpening::file()) && log[0].contains("unable to open"))
        << log[0].toStdString();
}

TEST_F(OpeningChecks, AReadOnlyFolderOfTheSystemIsFoundAtOpening) {
    // File permissions do not stop root, so under root the folder stays writable and the case
    // cannot be shown this way.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const QByteArray before = bytesOf(StoreOpening::file());
    // Without write permission, SQLite cannot create the journal beside the file. TearDown gives
    // the permission back.
    QFile(StoreOpening::folder()).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    StoreOpening::opendatabase(rec.hooks(), flags);
    expectRefused(storemsg::kCouldNotOpen, before);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(OpeningChecks, AWriteLockHeldPastTheBusyTimeoutIsFoundAtOpening) {
    const QByteArray before = bytesOf(StoreOpening::file());
    sqlite3* other = nullptr;
    // A second, independent connection to the same file, standing in for another process.
    ASSERT_EQ(sqlite3_open(StoreOpening::file().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. The lock is then held for the whole of
    // opendatabase, whose write test waits out its busy timeout and gives up.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE steps SET views = 7", nullptr, nullptr, nullptr),
              SQLITE_OK);
    StoreOpening::opendatabase(rec.hooks(), flags);
    // Rolled back only after opening has returned. The other connection's UPDATE never reaches the
    // file, so its bytes still equal before.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(doubles.alerts->messages, QStringList{storemsg::kCouldNotOpen});
    EXPECT_TRUE(flags.memquit);
    EXPECT_EQ(rec.calls, QStringList{"quit"});
    EXPECT_EQ(bytesOf(StoreOpening::file()), before);
    ASSERT_EQ(log.size(), 1);
    // The single log line must name the lock as the reason, rather than a generic open failure.
    EXPECT_TRUE(log[0].contains("locked")) << log[0].toStdString();
}

// connect on its own, with nothing else done, must not change a single byte of a file that can be
// written.
TEST_F(OpeningChecks, TheWriteTestLeavesAWritableFileAsItWas) {
    const QByteArray before = bytesOf(StoreOpening::file());
    Database db;
    ASSERT_TRUE(db.connect(StoreOpening::file())) << db.lastError().toStdString();
    db.close();
    EXPECT_EQ(bytesOf(StoreOpening::file()), before);
}

TEST_F(OpeningChecks, ADamagedStoreIsKeptBesideItAndLeftAlone) {
    {
        // Enough rows for the table to span several pages, then its root page overwritten with garbage.
        Database db;
        ASSERT_TRUE(db.connect(StoreOpening::file()));
        // One transaction for all 400 inserts, instead of 400 separate commits.
        EXPECT_TRUE(db.execute("BEGIN")) << db.lastError().toStdString();
        for (int k = 0; k < 400; ++k)
            EXPECT_TRUE(db.execute(
                "INSERT INTO steps (description, parent_id, cat_id, myorder) VALUES (?1, 0, ?2, ?3)",
                {QString(80, QChar('a' + k % 26)), home, k + 4}))
                << db.lastError().toStdString();
        EXPECT_TRUE(db.execute("COMMIT")) << db.lastError().toStdString();
        // rootpage is counted from 1, which is why the seek below subtracts one page.
        auto rs = db.select("SELECT rootpage FROM sqlite_master WHERE name = 'steps'");
        const qint64 root = rs->integer(1);
        rs.reset();
        auto size = db.select("PRAGMA page_size");
        const qint64 pageSize = size->integer(1);
        size.reset();
        db.close();
        QFile f(StoreOpening::file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The byte offset of the root page. For example, root page 2 with a page size of 4096
        // starts at byte 4096.
        ASSERT_TRUE(f.seek((root - 1) * pageSize));
        // Every byte of the root page becomes the same filler value, so the b-tree header on that
        // page is no longer valid.
        f.write(QByteArray(static_cast<int>(pageSize), '\xA5'));
    }
    // Taken after the damage, so both the refusal check and the copy check compare against the
    // damaged bytes.
    const QByteArray damaged = bytesOf(StoreOpening::file());
    StoreOpening::opendatabase(rec.hooks(), flags);
    expectRefused(storemsg::kDamaged, damaged);
    // The copy beside the store must be byte for byte the damaged file.
    EXPECT_EQ(bytesOf(StoreOpening::folder() + "/QuillmarchDataDamaged.rsd"), damaged)
        << "the copy beside it";
    // Once the copy is in place, no .part file is left in the folder.
    EXPECT_FALSE(QFileInfo::exists(StoreOpening::folder() + "/QuillmarchDataDamaged.rsd.part"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("damaged")) << log[0].toStdString();

    // Started again, the same: the copy is replaced by the same bytes.
    doubles.alerts->messages.clear();
    rec.calls.clear();
    // A fresh OpenFlags, so memquit and dbcheck show only what the second opening set.
    flags = OpenFlags{};
    StoreOpening::opendatabase(rec.hooks(), flags);
    expectRefused(storemsg::kDamaged, damaged);
}

// What SQLite's page check says of the file: "ok" when it finds nothing.
QString quickCheck(const QString& path, const char* pragma = "PRAGMA quick_check") {
    sqlite3* db = nullptr;
    // Opened read-only, so the check itself cannot change the file.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    // Stays "failed" when the open, prepare or step fails. It can never read "ok" unless SQLite
    // returned it.
    QString answer = "failed";
    if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    // sqlite3_finalize and sqlite3_close accept null, so this cleanup runs on every path through
    // the function.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return answer;
}

// Runs each statement through a bare SQLite connection, outside the Database class the store uses.
// Each call opens its own connection, so it reads the schema afresh.
void rawExec(const QString& path, const QStringList& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    for (const QString& sql : statements)
        ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Damage that SQLite's page check passes: the file's end cut off inside its last page (which holds the end of
// a long name, now read as zeros), and an index that lost rows (rows added while it was a partial index, so
// it never took them). Each is refused as damage: one alert, the copy beside it, the file untouched.
TEST_F(OpeningChecks, ACutFileAndAnIndexThatLostRowsAreDamage) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> damage;
        QString logged;
    };
    const Case cases[] = {
        {"cut inside its last page",
         [this](const QString& path) {
             // A name of 6000 characters, appended as the newest row, reaches into the file's last
             // page, which the cut below then shortens.
             rawExec(path,
                     {QString("INSERT INTO steps (description, parent_id, cat_id, myorder) VALUES ('%1', "
                              "0, %2, 4)")
                          .arg(QString(6000, 'x'))
                          .arg(home)});
             QFile f(path);
             // Cuts 100 bytes off the end, so the cut falls inside the last page rather than
             // removing a whole page.
             ASSERT_TRUE(f.resize(f.size() - 100));
         },
         "bytes where its"},
        {"index that lost rows",
         [this](const QString& path) {
             // The index's full definition, used below both to build the partial form and to
             // restore it.
             const QString index = "CREATE INDEX parent_id_steps_Index ON steps (parent_id)";
             // writable_schema lets sqlite_master be edited directly. With WHERE parent_id < 0
             // appended, the index becomes partial and will not take a row whose parent_id is 0.
             rawExec(path, {"PRAGMA writable_schema = ON",
                            "UPDATE sqlite_master SET sql = '" + index +
                                " WHERE parent_id < 0' WHERE name = 'parent_id_steps_Index'"});
             // A new connection parses the edited schema. This insert therefore goes into the
             // table but not into the index.
             rawExec(path, {QString("INSERT INTO steps (description, parent_id, cat_id, myorder) VALUES "
                                    "('lost', 0, %1, 4)")
                                .arg(home)});
             // The full definition is put back, so the index claims every row yet holds only
             // three. The table now has the three set-up rows plus 'lost', which gives the
             // expected "3 entries for 4 rows".
             rawExec(path, {"PRAGMA writable_schema = ON", "UPDATE sqlite_master SET sql = '" + index +
                                                               "' WHERE name = 'parent_id_steps_Index'"});
         },
         "the index parent_id_steps_Index has 3 entries for 4 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp gives each case its own freshly made store, free of the previous
        // case's damage.
        TearDown();
        SetUp();
        c.damage(StoreOpening::file());
        // quick_check finds nothing while integrity_check does. Refusing the file therefore shows
        // that opening checks beyond the page check.
        ASSERT_EQ(quickCheck(StoreOpening::file()), "ok") << "the page check passes it";
        ASSERT_NE(quickCheck(StoreOpening::file(), "PRAGMA integrity_check"), "ok") << "yet it is damaged";
        const QByteArray damaged = bytesOf(StoreOpening::file());
        // Alerts and log lines from earlier cases are cleared. SetUp has already reset rec.calls
        // and flags.
        doubles.alerts->messages.clear();
        log.clear();
        StoreOpening::opendatabase(rec.hooks(), flags);
        expectRefused(storemsg::kDamaged, damaged);
        // The copy keeps the exact bytes of the damaged file.
        EXPECT_EQ(bytesOf(StoreOpening::folder() + "/" + storemsg::kDamagedCopyName), damaged);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains("damaged") && log[0].contains(c.logged)) << log[0].toStdString();
    }
}

TEST_F(OpeningChecks, AMissingTableOrColumnIsNamedInOneAlert) {
    struct Case {
        QStringList damage;
        QString missing;
    };
    // The last case loses both a table and a column, and expects both named in one alert, the
    // column first and then the table.
    const Case cases[] = {
        {{"DROP TABLE excuses"}, "the table \"excuses\""},
        {{"ALTER TABLE steps DROP COLUMN priority"}, "the column \"priority\" of the table \"steps\""},
        {{"DROP TABLE backburners", "ALTER TABLE categories DROP COLUMN mycolor"},
         "the column \"mycolor\" of the table \"categories\", the table \"backburners\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        TearDown();
        SetUp();
        {
            // The inner scope closes this connection before the bytes are read and opening runs.
            Database db;
            ASSERT_TRUE(db.connect(StoreOpening::file()));
            for (const QString& sql : c.damage)
                ASSERT_TRUE(db.execute(sql)) << db.lastError().toStdString();
        }
        const QByteArray before = bytesOf(StoreOpening::file());
        doubles.alerts->messages.clear();
        StoreOpening::opendatabase(rec.hooks(), flags);
        // The alert is kLacks with the missing names filled in, and nothing else of opening runs.
        expectRefused(storemsg::kLacks.arg(c.missing), before);
    }
    // Shows the full wording that kLacks gives once its argument is filled.
    EXPECT_EQ(storemsg::kLacks.arg("the table \"excuses\""),
              "The database couldn't be opened: it lacks the table \"excuses\".");
}

TEST_F(OpeningChecks, HugeOrdersAreSettledAtOpeningWithoutAnAlert) {
    {
        Database db;
        ASSERT_TRUE(db.connect(StoreOpening::file()));
        // The goal at order 2 jumps to one thousand million, leaving a huge gap after order 1.
        EXPECT_TRUE(db.execute("UPDATE steps SET myorder = 1000000000 WHERE myorder = 2"))
            << db.lastError().toStdString();
        // The goal at order 3 gets a fractional order.
        EXPECT_TRUE(db.execute("UPDATE steps SET myorder = 2.5 WHERE myorder = 3"))
            << db.lastError().toStdString();
    }
    StoreOpening::opendatabase(rec.hooks(), flags);
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join("|").toStdString();
    // No refusal: all three filling hooks run, and quit is not called.
    EXPECT_EQ(rec.calls, QStringList({"cells", "manager", "catslist"}));
    // Orders are read as text, so a fraction that survives shows as "2.5" rather than being
    // rounded.
    auto rs = DB->select("SELECT myorder FROM steps ORDER BY myorder");
    QStringList orders;
    for (; rs && !rs->eof(); rs->moveNext())
        orders << rs->text(1);
    EXPECT_EQ(orders, QStringList({"1", "2.5", "3"})) << "2.5 reads as 2, so it stays; 1e9 closes up";
}

// The store's folder on the real disk, for a test of what a replacement leaves there.
class OpeningChecksOnDisk : public OpeningChecks {
protected:
    // XDG_DATA_HOME is switched before the base SetUp runs, because that SetUp already uses
    // folder(). The store then lives on a real disk, where inotify sees its files.
    void SetUp() override {
        ASSERT_TRUE(m_disk.isValid());
        // Saved so TearDown can put the variable back for later tests.
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_disk.path().toUtf8());
        OpeningChecks::SetUp();
    }
    void TearDown() override {
        OpeningChecks::TearDown();
        // Restored only after the base TearDown has removed the folder under the temporary
        // location.
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

private:
    testfolders::OnDisk m_disk;
    QByteArray m_dataHome;
};

TEST_F(OpeningChecksOnDisk, TheBackupReplacesTheOldCopyInOneStep) {
    StoreOpening::opendatabase(rec.hooks(), flags);
    // A first backup, so a copy already exists for the second backup to replace.
    ASSERT_TRUE(StoreOpening::backupdatabase()); // an old copy
    const QString copy = StoreOpening::folder() + "/QuillmarchDataBackup.rsd";
    ASSERT_TRUE(QFileInfo::exists(copy));
    // Non-blocking, so read returns -1 once no events remain, which ends the loop below.
    const int fd = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    // Watches only deletions and files moved into the folder, which are the two ways the old copy
    // could be replaced.
    ASSERT_GE(inotify_add_watch(fd, StoreOpening::folder().toUtf8().constData(), IN_DELETE | IN_MOVED_TO), 0);
    EXPECT_TRUE(DB->execute(
        "INSERT INTO steps (description, parent_id, cat_id, myorder) VALUES ('new', 0, ?1, 4)", {home}))
        << DB->lastError().toStdString();
    // A second backup after a new row, taken while the watch is running.
    ASSERT_TRUE(StoreOpening::backupdatabase());
    QStringList events;
    // Aligned for inotify_event, so the records can be read in place from the buffer.
    alignas(inotify_event) char buffer[8192];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            events << QString(e->mask & IN_DELETE ? "deleted " : "moved in ") +
                          QString::fromUtf8(e->len ? e->name : "");
            // Each record is a fixed header followed by len bytes of name and padding, so the next
            // record starts there.
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(fd);
    // A copy renamed over the old one shows as a move in with no delete. The folder therefore
    // never lacks a backup at any moment.
    EXPECT_FALSE(events.contains("deleted QuillmarchDataBackup.rsd")) << events.join(", ").toStdString();
    EXPECT_TRUE(events.contains("moved in QuillmarchDataBackup.rsd")) << events.join(", ").toStdString();
    Database b;
    ASSERT_TRUE(b.connect(copy));
    auto rs = b.select("SELECT count(*) FROM steps");
    // Three set-up goals plus the row 'new', so this is the second backup and not the first.
    EXPECT_EQ(rs->integer(1), 4) << "the new copy";
}

TEST_F(OpeningChecks, ARemovalWhoseDeleteFailsRemovesNothingWithOneAlert) {
    StoreOpening::opendatabase(rec.hooks(), flags);
    // The goal at order 1 is made completed by moving it to order 0 and giving it a completion
    // date.
    EXPECT_TRUE(
        DB->execute("UPDATE steps SET myorder = 0, completiondate = '2020-01-01 10:00:00' WHERE myorder = 1"))
        << DB->lastError().toStdString();
    const int g = DBreturnInteger({"SELECT step_id FROM steps WHERE myorder = 0"});
    // Two completed steps under that goal, at orders 0 and -1.
    for (int o : {0, -1})
        EXPECT_TRUE(DB->execute(
            "INSERT INTO steps (description, parent_id, cat_id, myorder, completiondate) VALUES ('s', ?1, "
            "?2, ?3, '2020-01-01 10:00:00')",
            {g, home, o}))
            << DB->lastError().toStdString();
    // The trigger aborts deleting the step at -1 with SQLite's own read-only message, which stands
    // for a delete that fails partway.
    EXPECT_TRUE(DB->execute(
        "CREATE TRIGGER kept BEFORE DELETE ON steps WHEN OLD.myorder = -1 BEGIN SELECT RAISE(ABORT, "
        "'attempt to write a readonly database'); END"))
        << DB->lastError().toStdString();
    // The row count before the removal, compared with the count after it.
    const int rows = DBreturnCount({"SELECT * FROM steps"});
    DBremoveCompleted(true, 1);
    // Exactly one alert, in the plain form followed by SQLite's message.
    EXPECT_EQ(doubles.alerts->messages,
              QStringList{storemsg::kDatabaseErrorPlain + "attempt to write a readonly database"});
    // The count is unchanged even though other rows come before or after the failing one. Every
    // delete of the removal was therefore undone together.
    EXPECT_EQ(DBreturnCount({"SELECT * FROM steps"}), rows) << "the goal keeps all its steps";
    // No transaction is left open after the failure.
    EXPECT_FALSE(DB->inTransaction());
}
