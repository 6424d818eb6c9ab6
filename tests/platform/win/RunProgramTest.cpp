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
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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

// The program's own environment, read without a shell (which would take the last of two
// entries of a name and hide the first): each name once, an entry laid over the caller's
// in place of it, so that a renderer finds the print's TMPDIR and no other.
TEST_F(RunProgramTest, EachNameIsInTheProgramsEnvironmentOnceWithTheValueLaidOver)
{
    struct Variable
    {
        const char* name;
        std::optional<std::string> caller; // the caller's value; none: not set
        std::optional<std::string> over;   // laid over; none: not given
    };
    const fs::path print = folder_ / "print";
    const Variable variables[] = {
        {"TMPDIR", "/tmp/der-person", print.string()},
        {"TV_KEPT", "kept", std::nullopt},
        {"TV_OVER", "before", "after"},
        {"TV_OVERLONG", "longer", std::nullopt}, // its name begins with another's
        {"TV_NEW", std::nullopt, "new=s"},
        {"TV_EMPTIED", "full", ""},
    };
    std::vector<std::string> over;
    std::map<std::string, std::optional<std::string>> before;
    for (const auto& v : variables) {
        const char* now = std::getenv(v.name);
        before[v.name] = now ? std::optional<std::string>(now) : std::nullopt;
        if (v.caller)
            ::setenv(v.name, v.caller->c_str(), 1);
        else
            ::unsetenv(v.name);
        if (v.over)
            over.push_back(std::string(v.name) + "=" + *v.over);
    }
    // What the program must get: the caller's environment, each given entry in place of the
    // caller's of its name.
    std::map<std::string, std::string> expected;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        expected.emplace(text.substr(0, text.find('=')), text.substr(text.find('=') + 1));
    }
    for (const auto& v : variables)
        if (v.over)
            expected[v.name] = *v.over;

    const fs::path seen = folder_ / "environ";
    const ProgramRun run =
        runProgram({"/usr/bin/cp", "/proc/self/environ", seen.string()}, 30s, over);
    for (const auto& [name, value] : before) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ASSERT_TRUE(run.succeeded());
    std::map<std::string, std::vector<std::string>> got;
    const std::string text = ReadAll(seen);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        const std::string entry = text.substr(at, end - at);
        got[entry.substr(0, entry.find('='))].push_back(entry.substr(entry.find('=') + 1));
        at = end + 1;
    }
    for (const auto& v : variables) {
        SCOPED_TRACE(v.name);
        const auto it = got.find(v.name);
        ASSERT_NE(it, got.end());
        EXPECT_EQ(it->second, std::vector<std::string>{expected.at(v.name)});
    }
    std::map<std::string, std::string> once;
    for (const auto& [name, values] : got) {
        EXPECT_EQ(values.size(), 1u) << name;
        once[name] = values.front();
    }
    EXPECT_EQ(once, expected);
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
