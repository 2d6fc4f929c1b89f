// The stores and homes of the tests lie in memory, so they never wait on a busy disk; the tests of what the
// disk keeps get a folder on the real one.
#include "support/StoreFixture.h"
#include "support/TestFolders.h"

#include <QStandardPaths>

using FoldersTest = StoreFixture;

TEST_F(FoldersTest, FixtureStoresAndHomesLieInMemoryAndDurabilityFoldersOnTheDisk) {
    if (!testfolders::inMemory(QStringLiteral("/dev/shm"))) GTEST_SKIP() << "this machine has no /dev/shm";
    if (qEnvironmentVariable("QM_TEST_MEMORY") == QLatin1String("0")) GTEST_SKIP() << "QM_TEST_MEMORY=0";
    for (const QString& path : {dbPath(), QDir::tempPath(), QDir::homePath(),
                                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)})
        EXPECT_TRUE(testfolders::inMemory(path)) << path.toStdString();
    const testfolders::OnDisk disk;
    ASSERT_TRUE(disk.isValid());
    EXPECT_FALSE(testfolders::inMemory(disk.path())) << disk.path().toStdString();
}
