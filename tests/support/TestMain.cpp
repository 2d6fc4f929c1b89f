// Every test executable runs offscreen in its own temporary home, so no test touches the real one. The home
// and the temporary folder lie in memory where the machine has a memory file system (see TestFolders.h).
// A test program has the least application object its area needs: a core one for the store, one with screens
// but no widgets for the preferences, a widget one for the rest.
#if defined(QM_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(QM_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include "support/TestFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool writableFolder(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isWritable();
}

// The real disk's temporary folder: the one a test program that started this one named, or the system's own
// unless that is itself in memory.
QString diskFolder() {
    if (qEnvironmentVariableIsSet(testfolders::kDiskVariable)) return testfolders::disk();
    const QString system = QDir::tempPath();
    if (!testfolders::inMemory(system)) return system;
    const QString varTmp = QStringLiteral("/var/tmp");
    return writableFolder(varTmp) && !testfolders::inMemory(varTmp) ? varTmp : system;
}

// A memory folder to hold the tests' files; the disk's temporary folder when the machine has none, or when
// QM_TEST_MEMORY=0 asks for the disk (to see what the disk costs).
QString memoryFolder(const QString& disk) {
    if (qEnvironmentVariable("QM_TEST_MEMORY") == QLatin1String("0")) return disk;
    for (const QString& candidate : {qEnvironmentVariable("QM_TEST_MEMORY_DIR"), QStringLiteral("/dev/shm"),
                                     qEnvironmentVariable("XDG_RUNTIME_DIR")})
        if (writableFolder(candidate) && testfolders::inMemory(candidate)) return candidate;
    return disk;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString disk = diskFolder();
    qputenv(testfolders::kDiskVariable, disk.toUtf8());
    QTemporaryDir home(memoryFolder(disk) + QStringLiteral("/quillmarch-test-XXXXXX"));
    // Every temporary folder that a test makes lies inside this home, and goes with it.
    const QString temp = home.path() + QStringLiteral("/tmp");
    QDir().mkpath(temp);
    qputenv("TMPDIR", temp.toUtf8());
    for (const char* var :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        qputenv(var, dir.toUtf8());
    }
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Quillmarch"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
