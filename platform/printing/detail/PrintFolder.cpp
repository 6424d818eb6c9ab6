#include "platform/printing/detail/PrintFolder.h"

#include "platform/locale/Locale.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/FileFailure.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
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

// The folder TMPDIR names; none when it is unset or empty (as for mktemp and the shell's tools).
std::optional<std::string> NamedTemporaryFolder()
{
    const char* named = std::getenv("TMPDIR");
    return named != nullptr && *named != '\0' ? std::optional<std::string>(named) : std::nullopt;
}

// The system's temporary folder: the one TMPDIR names, else /tmp. One that names a missing
// folder is used as it stands, so that the failure names it.
std::filesystem::path TemporaryFolder()
{
    return std::filesystem::path(NamedTemporaryFolder().value_or("/tmp"));
}

// A TMPDIR that names no folder is what the person mends, not the print's folder in it: the
// failure names the variable and its folder, in the run's language.
[[noreturn]] void RaiseNoTemporaryFolder(int error, const std::string& named)
{
    const bool missing = error == ENOENT;
    rt::Raise(rt::errors::PathFileAccess, kSource,
              locale::InCurrentLanguage(
                  "TMPDIR nennt „" + named + "“, " +
                      (missing ? "einen Ordner, den es nicht gibt" : "das kein Ordner ist") +
                      "; setzen Sie TMPDIR auf einen vorhandenen Ordner, oder entfernen Sie es.",
                  "TMPDIR names \"" + named + "\", " +
                      (missing ? "a folder that does not exist" : "which is not a folder") +
                      "; set TMPDIR to a folder that exists, or unset it."));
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
    if (::mkdtemp(name.data()) == nullptr) {
        const int error = errno;
        const auto named = NamedTemporaryFolder();
        if (named && (error == ENOENT || error == ENOTDIR))
            RaiseNoTemporaryFolder(error, *named);
        RaiseNoFolder(error, pattern);
    }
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
