#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::win::detail {

/// How spawnProgram starts a program.
struct SpawnOptions
{
    /// Standard output and error to /dev/null too.
    bool quiet = false;
    /// In a process group of its own, whose id is its process id: what it starts can be ended
    /// with it (kill of the negative id), and a terminal's signals to the caller's group do
    /// not reach it.
    bool ownGroup = false;
    /// "NAME=value" entries laid over the caller's environment.
    std::vector<std::string> environment;
};

/// Starts a program (argv[0], searched on PATH when it has no "/") with the argument vector,
/// standard input from /dev/null (and standard output and error too when `quiet`). Returns
/// its process id, or nothing with `error` set.
std::optional<pid_t> spawnProgram(const std::vector<std::string>& argv, int& error,
                                  bool quiet = false);
/// The same, as `options` say.
std::optional<pid_t> spawnProgram(const std::vector<std::string>& argv, int& error,
                                  const SpawnOptions& options);

/// Waits up to `wait` for a process to end; its exit status (128 + signal for a killed one),
/// or nothing when it still runs, in which case it is reaped in the background.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds wait);

/// Lets a process run on and collects its exit in the background, so it leaves no zombie.
void reapInBackground(pid_t pid);

} // namespace platform::win::detail
