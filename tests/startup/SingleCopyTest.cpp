// One copy of the program at a time works on the goal store: a second start while one runs says so once and
// touches nothing; the lock that a crashed copy left behind is taken over.
#include "StartupFixture.h"

#include "app/AppMessages.h"

#include <QLockFile>
#include <QProcess>

namespace {

QString lockPath() {
    return StoreOpening::file() + appmsg::kLockSuffix;
}

// A first run that leaves a store and a preferences file behind, as a copy that has been used would.
void firstRun(QuillmarchApp& first) {
    setApp(&first);
    ASSERT_TRUE(startQuillmarch());
    winMain::get().close();
    delete &winMain::get();
}

// The id of a process that has ended.
qint64 endedProcess() {
    QProcess p;
    p.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    EXPECT_TRUE(p.waitForStarted());
    const qint64 pid = p.processId();
    EXPECT_TRUE(p.waitForFinished());
    return pid;
}

} // namespace

TEST_F(Startup, ASecondCopyShowsOneAlertAndTouchesNeitherStoreNorPreferences) {
    {
        QuillmarchApp first;
        firstRun(first);
    }
    setApp(app.get());
    const QByteArray store = fileBytes(StoreOpening::file());
    const QByteArray prefs = fileBytes(prefsPath());
    ASSERT_FALSE(store.isEmpty());
    ASSERT_FALSE(prefs.isEmpty());
    const QDateTime storeTime = QFileInfo(StoreOpening::file()).lastModified();
    doubles.alerts->messages.clear();
    steps.clear();

    QLockFile running(lockPath()); // the copy that runs
    running.setStaleLockTime(0);
    ASSERT_TRUE(running.tryLock(0));

    EXPECT_FALSE(startQuillmarch());
    EXPECT_EQ(doubles.alerts->messages, QStringList{appmsg::kAlreadyRunning});
    EXPECT_TRUE(steps.isEmpty()) << "nothing of start-up ran: " << steps.join(", ").toStdString();
    EXPECT_EQ(DatabaseMethods::DB, nullptr);
    EXPECT_FALSE(app->prefs);
    EXPECT_EQ(fileBytes(StoreOpening::file()), store);
    EXPECT_EQ(QFileInfo(StoreOpening::file()).lastModified(), storeTime);
    EXPECT_EQ(fileBytes(prefsPath()), prefs);
    EXPECT_TRUE(QFile::exists(lockPath())) << "the running copy keeps its lock";
}

TEST_F(Startup, TheLockOfACopyThatHasEndedIsTakenOver) {
    // A crashed copy's lock: written by the lock itself, then handed to a process that has ended.
    QDir().mkpath(StoreOpening::folder());
    QByteArray left;
    {
        QLockFile probe(lockPath());
        ASSERT_TRUE(probe.tryLock(0));
        left = fileBytes(lockPath());
        probe.unlock();
    }
    QList<QByteArray> lines = left.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    lines[0] = QByteArray::number(endedProcess());
    {
        QFile f(lockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n'));
    }

    ASSERT_TRUE(startQuillmarch());
    EXPECT_TRUE(doubles.alerts->messages.isEmpty()) << doubles.alerts->messages.join(" | ").toStdString();
    EXPECT_TRUE(winMain::get().isVisible());
    EXPECT_TRUE(app->dbcheck);
    EXPECT_EQ(fileBytes(lockPath()).split('\n').value(0),
              QByteArray::number(QCoreApplication::applicationPid()));

    winMain::get().close();
    EXPECT_FALSE(QFile::exists(lockPath())) << "closing gives the store free again";
}
