// Programs run to their end (the renderers of a print): their whole process group goes with
// them, and a process that must end now ends them and starts no more.
#include "platform/win/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace platform::win {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the process is gone: ended and collected, or a zombie that nothing runs in.
bool Gone(pid_t pid)
{
    return ::kill(pid, 0) != 0 ||
           ReadAll("/proc/" + std::to_string(pid) + "/stat").find(") Z") != std::string::npos;
}

// Whether every process whose id the file holds (one a line) is gone within a bound; ends
// those that are not.
bool AllGone(const fs::path& pids)
{
    std::ifstream in(pids);
    bool all = true;
    for (pid_t pid = 0; in >> pid;) {
        bool gone = Gone(pid);
        for (int i = 0; i < 200 && !gone; ++i, std::this_thread::sleep_for(10ms))
            gone = Gone(pid);
        if (!gone)
            ::kill(pid, SIGKILL);
        all = all && gone;
    }
    return all;
}

class RunProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        folder_ = fs::temp_directory_path() / ("tvrunprogram" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A script that notes its own id and that of a program it starts into `pids`, then does
    // what `then` says.
    std::vector<std::string> Script(const std::string& then) const
    {
        const std::string pids = (folder_ / "pids").string();
        return {"/bin/sh", "-c",
                "sleep 300 & echo $! >> '" + pids + "'; echo $$ >> '" + pids + "'; " + then};
    }

    fs::path folder_;
};

TEST_F(RunProgramTest, WhatAProgramStartedGoesWithItWhetherItEndsOrTimesOut)
{
    struct Case
    {
        const char* what;
        std::string then;
        ProgramRun::Outcome outcome;
        int exitStatus;
    };
    for (const Case& c : {Case{"ends well", "exit 0", ProgramRun::Outcome::Succeeded, 0},
                          Case{"fails", "exit 3", ProgramRun::Outcome::Failed, 3},
                          Case{"times out", "exec sleep 300", ProgramRun::Outcome::TimedOut, 0}}) {
        SCOPED_TRACE(c.what);
        fs::remove(folder_ / "pids");
        const auto started = std::chrono::steady_clock::now();
        const ProgramRun run = runProgram(Script(c.then), 500ms);
        EXPECT_EQ(run.outcome, c.outcome);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
        EXPECT_FALSE(ReadAll(folder_ / "pids").empty());
        EXPECT_TRUE(AllGone(folder_ / "pids")) << "a program of its group runs on";
    }
}

TEST_F(RunProgramTest, ItsEnvironmentIsTheCallersWithTheEntriesLaidOver)
{
    ::setenv("TV_KEPT", "kept", 1);
    ::setenv("TV_OVER", "before", 1);
    const fs::path seen = folder_ / "seen";
    const ProgramRun run = runProgram(
        {"/bin/sh", "-c", "echo \"$TV_KEPT $TV_OVER $TV_NEW\" > '" + seen.string() + "'"}, 30s,
        {"TV_OVER=after", "TV_NEW=new=s"});
    ::unsetenv("TV_KEPT");
    ::unsetenv("TV_OVER");
    EXPECT_TRUE(run.succeeded());
    EXPECT_EQ(ReadAll(seen), "kept after new=s\n");
}

TEST_F(RunProgramTest, AProcessThatMustEndEndsItsProgramsGroupsAndStartsNoMore)
{
    // For good in the process that calls it: in a process of its own.
    EXPECT_EXIT(
        {
            ProgramRun ended;
            std::thread waiting([&] { ended = runProgram(Script("wait"), 300s); });
            const auto Lines = [&] {
                const std::string pids = ReadAll(folder_ / "pids");
                return std::count(pids.begin(), pids.end(), '\n');
            };
            for (int i = 0; i < 3000 && Lines() < 2; ++i)
                std::this_thread::sleep_for(10ms);
            const auto started = std::chrono::steady_clock::now();
            endRunningPrograms();
            waiting.join();
            const bool quick = std::chrono::steady_clock::now() - started < 30s;
            const ProgramRun after = runProgram({"/bin/true"}, 30s);
            std::fprintf(stderr, "ended %d %d quick %d gone %d; after %d %d\n",
                         static_cast<int>(ended.outcome), ended.exitStatus, quick ? 1 : 0,
                         AllGone(folder_ / "pids") ? 1 : 0, static_cast<int>(after.outcome),
                         after.error);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "ended " + std::to_string(static_cast<int>(ProgramRun::Outcome::Failed)) + " " +
            std::to_string(128 + SIGKILL) + " quick 1 gone 1; after " +
            std::to_string(static_cast<int>(ProgramRun::Outcome::NotStarted)) + " " +
            std::to_string(ECANCELED));
}

} // namespace
} // namespace platform::win
