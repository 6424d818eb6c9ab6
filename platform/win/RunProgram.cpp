#include "platform/win/RunProgram.h"

#include "platform/win/detail/Spawn.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace platform::win {

namespace {

using namespace std::chrono_literals;

// The programs that runProgram waits for, each the leader of a process group of its own, so
// that a process that must end now ends them and all they started.
struct Running
{
    std::mutex mutex;
    std::set<pid_t> groups;
    bool ended = false; // endRunningPrograms was called: none starts from then on
};

Running& TheRunning()
{
    // Never destroyed: a program may still be waited for while the process ends.
    static auto* running = new Running;
    return *running;
}

// How a program ended, once it has (its status as waitForExit gives it), without collecting
// it: until it is collected its id stays its group's, and no other group can take that id.
std::optional<int> WaitForEnd(pid_t pid, std::chrono::milliseconds wait, bool& gone)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
            if (info.si_pid == pid)
                return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
        } else if (errno != EINTR) {
            gone = true; // someone else collected it; nothing tells how it ended
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

// Ends what is left of the program's group and collects the program. The group is ended while
// it is still noted, so that endRunningPrograms never signals an id that was given up.
void EndGroup(pid_t pid, bool gone, bool ended)
{
    {
        std::lock_guard lock(TheRunning().mutex);
        ::kill(-pid, SIGKILL);
        TheRunning().groups.erase(pid);
    }
    if (gone)
        return;
    if (!ended) {
        // Killed just now: it ends when the system gets to it, without holding the caller.
        detail::reapInBackground(pid);
        return;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Whether a process of the group still runs: one that is only a zombie (its parent, or the
// system's first process for an orphan, has not collected it yet) runs nothing and writes
// nothing.
bool GroupRuns(pid_t group)
{
    if (::kill(-group, 0) != 0)
        return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t itsGroup = 0;
        if (fields >> state >> parent >> itsGroup && itsGroup == group && state != 'Z')
            return true;
    }
    return false;
}

} // namespace

ProgramRun runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds wait,
                      const std::vector<std::string>& environment)
{
    ProgramRun run;
    detail::SpawnOptions options;
    options.quiet = true;
    options.ownGroup = true;
    options.environment = environment;
    std::optional<pid_t> pid;
    {
        // Started and noted at once, so that endRunningPrograms misses none.
        std::lock_guard lock(TheRunning().mutex);
        if (TheRunning().ended) {
            run.error = ECANCELED;
            return run;
        }
        pid = detail::spawnProgram(argv, run.error, options);
        if (!pid)
            return run;
        TheRunning().groups.insert(*pid);
    }
    bool gone = false;
    const std::optional<int> status = WaitForEnd(*pid, wait, gone);
    EndGroup(*pid, gone, status.has_value());
    if (!status) {
        run.outcome = ProgramRun::Outcome::TimedOut;
        return run;
    }
    run.exitStatus = *status;
    run.outcome = *status == 0 ? ProgramRun::Outcome::Succeeded : ProgramRun::Outcome::Failed;
    return run;
}

void endRunningPrograms()
{
    std::set<pid_t> groups;
    {
        std::lock_guard lock(TheRunning().mutex);
        TheRunning().ended = true;
        groups = TheRunning().groups;
        for (const pid_t group : groups)
            ::kill(-group, SIGKILL);
    }
    // Until they are gone (a while at most), so that none writes after the caller has
    // removed what they worked on.
    const auto until = std::chrono::steady_clock::now() + 1s;
    for (const pid_t group : groups)
        while (GroupRuns(group) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(2ms);
}

} // namespace platform::win
