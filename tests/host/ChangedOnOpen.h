#pragma once

// A database file that another program changes (takes away, or puts a folder in its place) at
// the moment it is opened, after the caller looked at it: inside the test's own process, through
// SQLite's seam for the system calls it makes.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace host_test {

// While a ChangedOnOpen lives: the name of the file, what happens to it at its next opening,
// and the call that opens every file.
inline std::string g_sChangedName;
inline std::function<void()> g_fnChange;
inline sqlite3_syscall_ptr g_pRealOpen = nullptr;

inline int ChangingOpen(const char* pPath, int nFlags, int nMode)
{
    // SQLite opens the file by its full path, which may differ from the caller's spelling.
    if (g_fnChange && std::string_view(pPath).ends_with("/" + g_sChangedName)) {
        const auto fnChange = std::exchange(g_fnChange, nullptr);
        fnChange();
    }
    return reinterpret_cast<int (*)(const char*, int, int)>(g_pRealOpen)(pPath, nFlags, nMode);
}

// The next opening of the database file oFile through SQLite runs fnChange first, once, for as
// long as this lives.
class ChangedOnOpen
{
public:
    ChangedOnOpen(const std::filesystem::path& oFile, std::function<void()> fnChange)
        : m_pVfs(sqlite3_vfs_find(nullptr))
    {
        g_sChangedName = oFile.filename().string();
        g_fnChange = std::move(fnChange);
        g_pRealOpen = m_pVfs->xGetSystemCall(m_pVfs, "open");
        m_pVfs->xSetSystemCall(m_pVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(ChangingOpen));
    }
    ~ChangedOnOpen()
    {
        m_pVfs->xSetSystemCall(m_pVfs, "open", g_pRealOpen);
        g_fnChange = nullptr;
    }
    ChangedOnOpen(const ChangedOnOpen&) = delete;
    ChangedOnOpen& operator=(const ChangedOnOpen&) = delete;

    /// Whether the change was made.
    bool Made() const { return !g_fnChange; }

private:
    sqlite3_vfs* m_pVfs;
};

} // namespace host_test
