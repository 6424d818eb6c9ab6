#pragma once

// A disk that fails the reads of one database file, inside the test's own process, through
// SQLite's seam for the system calls it makes.
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace host_test {

// While a FailingDisk lives: the file whose reads fail, with which error, and the read that
// serves every other file.
inline std::string g_sFailingFile;
inline int g_nReadError = EIO;
inline sqlite3_syscall_ptr g_pRealRead = nullptr;

inline ssize_t FailingRead(int nFd, void* pBuffer, size_t nCount, off_t nOffset)
{
    std::error_code ec;
    if (std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(nFd), ec).string() ==
        g_sFailingFile) {
        errno = g_nReadError;
        return -1;
    }
    return reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(g_pRealRead)(nFd, pBuffer,
                                                                                 nCount, nOffset);
}

// A disk on which every read of the database file oFile fails with nError, through SQLite's
// seam for the system calls it makes, for as long as it lives.
class FailingDisk
{
public:
    FailingDisk(const std::filesystem::path& oFile, int nError) : m_pVfs(sqlite3_vfs_find(nullptr))
    {
        g_sFailingFile = oFile.string();
        g_nReadError = nError;
        g_pRealRead = m_pVfs->xGetSystemCall(m_pVfs, "pread64");
        m_pVfs->xSetSystemCall(m_pVfs, "pread64",
                               reinterpret_cast<sqlite3_syscall_ptr>(FailingRead));
    }
    ~FailingDisk() { m_pVfs->xSetSystemCall(m_pVfs, "pread64", g_pRealRead); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    sqlite3_vfs* m_pVfs;
};

} // namespace host_test
