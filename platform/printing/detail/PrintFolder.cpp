#include "platform/printing/detail/PrintFolder.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/FileFailure.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>

namespace platform::printing::detail {

namespace rt = platform::runtime;

namespace {

constexpr const char* kSource = "PrintableDocument";

[[noreturn]] void RaiseNoFolder(int error, const std::filesystem::path& folder)
{
    rt::Raise(rt::errors::PathFileAccess, kSource,
              rt::FileFailureText(error, rt::FileAction::Create, folder.string()));
}

// The system's temporary folder: the one TMPDIR names, else /tmp. An empty TMPDIR names none
// (as for mktemp and the shell's tools); one that names a missing folder is used as it stands,
// so that the failure names it.
std::filesystem::path TemporaryFolder()
{
    const char* named = std::getenv("TMPDIR");
    return named != nullptr && *named != '\0' ? std::filesystem::path(named)
                                               : std::filesystem::path("/tmp");
}

// The folders the objects hold now, so that a process that must end removes them.
struct Held
{
    std::mutex mutex;
    std::set<std::filesystem::path> folders;
    bool ended = false; // RemoveAllForGood was called
};

Held& TheHeld()
{
    // Never destroyed: a print's thread may still hold a folder while the process ends.
    static auto* held = new Held;
    return *held;
}

void Remove(const std::filesystem::path& folder)
{
    // A program that was ended just now may have made a file while the folder was emptied:
    // a few rounds take that too.
    std::error_code ec; // a leftover temporary folder is no reason to fail
    for (int round = 0; round < 5 && std::filesystem::exists(folder, ec); ++round)
        std::filesystem::remove_all(folder, ec);
}

} // namespace

PrintFolder::PrintFolder(const std::string& stem)
{
    const std::string pattern = (TemporaryFolder() / (stem + "-XXXXXX")).string();
    std::string name = pattern;
    // Made and noted at once, so that RemoveAllForGood misses none.
    std::lock_guard lock(TheHeld().mutex);
    if (TheHeld().ended)
        RaiseNoFolder(ECANCELED, pattern);
    // mkdtemp makes the folder for its owner alone, whatever the process's umask.
    if (::mkdtemp(name.data()) == nullptr)
        RaiseNoFolder(errno, pattern);
    path_ = name;
    TheHeld().folders.insert(path_);
}

PrintFolder::~PrintFolder()
{
    std::lock_guard lock(TheHeld().mutex);
    Remove(path_);
    TheHeld().folders.erase(path_);
}

void PrintFolder::RemoveAllForGood()
{
    std::lock_guard lock(TheHeld().mutex);
    TheHeld().ended = true;
    for (const auto& folder : TheHeld().folders)
        Remove(folder);
}

std::filesystem::path PrintFolder::Folder(const std::filesystem::path& relative) const
{
    std::filesystem::path folder = path_;
    for (const auto& part : relative) {
        folder /= part;
        if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            RaiseNoFolder(errno, folder);
    }
    return folder;
}

} // namespace platform::printing::detail
