#pragma once

// A disk under the store files of a test, inside the test's own process, through SQLite's
// seams for the system calls and the waits of its file system: the reads of one file can fail
// with an error, its writes (and those of its log) with a full disk.
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace platform::store::test {

/// What the disk does now; one disk at a time lives in a test.
struct DiskState
{
    std::string readFailing; ///< the file whose reads fail (empty: none)
    int readError = EIO;
    std::string writeFailing; ///< the file whose writes and whose log's writes fail as full
    sqlite3_syscall_ptr realRead = nullptr;
    sqlite3_syscall_ptr realWrite = nullptr;
};

inline DiskState& Disk()
{
    static DiskState state;
    return state;
}

inline std::string PathOf(int fd)
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

inline ssize_t DiskRead(int fd, void* buffer, size_t count, off_t offset)
{
    if (!Disk().readFailing.empty() && PathOf(fd) == Disk().readFailing) {
        errno = Disk().readError;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(Disk().realRead)(fd, buffer,
                                                                                     count, offset);
}

inline ssize_t DiskWrite(int fd, const void* buffer, size_t count, off_t offset)
{
    const auto& full = Disk().writeFailing;
    if (!full.empty()) {
        const auto path = PathOf(fd);
        if (path == full || path == full + "-wal") {
            errno = ENOSPC;
            return -1;
        }
    }
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(Disk().realWrite)(
        fd, buffer, count, offset);
}

// A wait for a lock that passes at once: SQLite counts its waits rather than timing them, so a
// file held by another program is told as busy after the store's whole wait, without one.
inline int NoWait(sqlite3_vfs*, int microseconds)
{
    return microseconds;
}

/// For as long as it lives, the default file system of SQLite is one whose reads and writes
/// of a file fail when the test says so and whose waits for a lock pass at once. Stores must
/// be closed before it ends.
class TestDisk
{
public:
    TestDisk() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_)
    {
        vfs_.zName = "tv-test-disk";
        vfs_.xSleep = NoWait;
        sqlite3_vfs_register(&vfs_, 1);
        Disk() = {};
        Disk().realRead = vfs_.xGetSystemCall(&vfs_, "pread64");
        Disk().realWrite = vfs_.xGetSystemCall(&vfs_, "pwrite64");
        vfs_.xSetSystemCall(&vfs_, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(DiskRead));
        vfs_.xSetSystemCall(&vfs_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(DiskWrite));
    }
    ~TestDisk()
    {
        vfs_.xSetSystemCall(&vfs_, "pread64", Disk().realRead);
        vfs_.xSetSystemCall(&vfs_, "pwrite64", Disk().realWrite);
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Disk() = {};
    }
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;

    /// Every read of `file` fails with `error` from now on.
    void FailReads(const std::filesystem::path& file, int error = EIO)
    {
        Disk().readFailing = std::filesystem::weakly_canonical(file).string();
        Disk().readError = error;
    }
    /// Every write of `file` and of its log fails as on a full disk from now on.
    void FailWrites(const std::filesystem::path& file)
    {
        Disk().writeFailing = std::filesystem::weakly_canonical(file).string();
    }
    /// The disk reads and writes every file again.
    void Heal()
    {
        Disk().readFailing.clear();
        Disk().writeFailing.clear();
    }

private:
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

} // namespace platform::store::test
