#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace platform::win {

/// How a program run to its end went. The caller words a failure for its reader, in the
/// reader's language.
struct ProgramRun
{
    enum class Outcome
    {
        Succeeded,  ///< started and ended with exit status 0 within the wait
        NotStarted, ///< could not be started; `error` says why (errno: ENOENT when not found)
        TimedOut,   ///< still running when the wait was over
        Failed,     ///< ended with `exitStatus` other than 0 (128 + n: ended by signal n)
    };

    Outcome outcome = Outcome::NotStarted;
    int error = 0;
    int exitStatus = 0;

    bool succeeded() const { return outcome == Outcome::Succeeded; }
};

/// Runs a program (argv[0], searched on PATH when it has no "/") with the argument vector, no
/// command interpreter in between, its input from and its output to /dev/null, and the
/// "NAME=value" entries of `environment` laid over the process's environment, and waits up to
/// `wait` for it to end. It runs in a process group of its own: a terminal's Ctrl+C goes to
/// the caller, which decides, and what the program starts goes with it. When the program has
/// ended, or is still running when the wait is over (it then counts as timed out), its whole
/// group is ended (SIGKILL), so that nothing it started runs on.
ProgramRun runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds wait,
                      const std::vector<std::string>& environment = {});

/// For a process that must end without waiting for its programs: ends at once (SIGKILL) the
/// process group of every program that a runProgram call waits for now, waits a second at
/// most until they are gone, and starts none from then on (runProgram answers NotStarted with
/// ECANCELED). The calls that waited answer a failure.
void endRunningPrograms();

} // namespace platform::win
