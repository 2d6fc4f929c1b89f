#pragma once
// Where the tests' files live. The test main moves the temporary folder (TMPDIR) into memory where the
// machine has a memory file system, so the stores and homes of the tests never wait on a busy disk. The tests
// that prove what the disk keeps (a kill, a sync, a file replaced in one step) make their folders on the real
// disk instead, with OnDisk.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/vfs.h>

namespace testfolders {

// Where the test main leaves the name of the real disk's temporary folder, for the tests and the programs
// they start.
inline constexpr const char* kDiskVariable = "QM_TEST_DISK_TMPDIR";

// Whether `path` lies on a file system kept in memory (tmpfs or ramfs), where a sync waits for nothing.
inline bool inMemory(const QString& path) {
    struct statfs fs {};
    if (statfs(QFile::encodeName(path).constData(), &fs) != 0) return false;
    constexpr long kTmpfs = 0x01021994;
    constexpr long kRamfs = static_cast<long>(0x858458f6);
    return static_cast<long>(fs.f_type) == kTmpfs || static_cast<long>(fs.f_type) == kRamfs;
}

// The temporary folder on the real disk.
inline QString disk() {
    return qEnvironmentVariable(kDiskVariable, QDir::tempPath());
}

// A temporary folder of its own on the real disk, removed with the object.
class OnDisk : public QTemporaryDir {
public:
    OnDisk() : QTemporaryDir(disk() + QStringLiteral("/quillmarch-test-XXXXXX")) {}
};

} // namespace testfolders
