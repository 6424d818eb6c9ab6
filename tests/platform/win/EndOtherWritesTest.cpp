// The end of a process while other threads write: their temporary files go, their renames
// never come, and the thread that ends may still write.
#include "platform/runtime/ReplacingFile.h"
#include "platform/win/FileIo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::runtime::ReplacingFile;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& oFile)
{
    std::ifstream oIn(oFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>()};
}

// The temporary files of writers in the folder.
int Temporaries(const fs::path& oFolder)
{
    int n = 0;
    for (const auto& oEntry : fs::directory_iterator(oFolder))
        n += oEntry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    return n;
}

// Whether flag turns true within the bound (a bound on the wait, not a speed).
bool Comes(const std::atomic<bool>& flag, std::chrono::milliseconds bound)
{
    for (auto tEnd = std::chrono::steady_clock::now() + bound;
         std::chrono::steady_clock::now() < tEnd; std::this_thread::sleep_for(5ms))
        if (flag.load())
            return true;
    return flag.load();
}

// Whether the thread `tid` of this process waits in a sleep (its system call, as the kernel
// tells it): a writer parked by the end of the process waits there for good.
bool Sleeping(pid_t tid)
{
    std::ifstream oIn("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long nCall = -1;
    oIn >> nCall;
    return nCall == SYS_clock_nanosleep || nCall == SYS_nanosleep;
}

class EndOtherWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        oFolder = fs::temp_directory_path() / ("endwrites-" + std::to_string(::getpid()));
        fs::remove_all(oFolder);
        fs::create_directories(oFolder);
        for (const char* sName : {"a.xml", "b.xml", "c.xml"})
            std::ofstream(oFolder / sName) << "old";
    }
    void TearDown() override { fs::remove_all(oFolder); }

    fs::path oFolder;
};

// Codes the child process ends with, each for one thing that went wrong.
enum Slip
{
    kWhole = 0,
    kTemporaryLeft = 2,
    kOtherRenamed = 3,
    kOwnNotWritten = 4,
    kHandedOverRenamed = 5,
    kNeverWaited = 6,
};

TEST_F(EndOtherWritesTest, TemporariesOfWritesUnderWayGoAndOnlyTheEndingThreadRenames)
{
    EXPECT_EXIT(
        {
            // A write under way on another thread, its bytes written, not yet committed.
            std::atomic<bool> bWritten{false};
            std::atomic<bool> bGo{false};
            std::atomic<bool> bCommitted{false};
            std::thread oWriter([&] {
                ReplacingFile oFile((oFolder / "a.xml").string(), "test");
                oFile.Write("new");
                bWritten = true;
                while (!bGo)
                    std::this_thread::sleep_for(1ms);
                try {
                    oFile.Commit();
                } catch (...) {
                }
                bCommitted = true;
            });
            while (!bWritten)
                std::this_thread::sleep_for(1ms);
            ReplacingFile::EndOtherWrites();
            if (Temporaries(oFolder) != 0)
                std::_Exit(kTemporaryLeft);
            // A write the other thread begins now never reaches its file.
            std::atomic<bool> bLater{false};
            std::thread([&] {
                ReplacingFile oFile((oFolder / "b.xml").string(), "test");
                oFile.Write("new");
                oFile.Commit();
                bLater = true;
            }).detach();
            bGo = true;
            if (Comes(bLater, 2s) || ReadAll(oFolder / "b.xml") != "old" ||
                ReadAll(oFolder / "a.xml") != "old")
                std::_Exit(kOtherRenamed);
            // The ending thread still saves.
            {
                ReplacingFile oOwn((oFolder / "c.xml").string(), "test");
                oOwn.Write("mine");
                oOwn.Commit();
            }
            if (ReadAll(oFolder / "c.xml") != "mine")
                std::_Exit(kOwnNotWritten);
            // Another thread that ends the process later takes over: this one is held then.
            // (It lives on, as the thread that ends a process does, so that no thread started
            // later gets its id.)
            std::atomic<bool> bTaken{false};
            std::thread([&bTaken] {
                ReplacingFile::EndOtherWrites();
                bTaken = true;
                for (;;)
                    std::this_thread::sleep_for(1h);
            }).detach();
            while (!bTaken)
                std::this_thread::sleep_for(1ms);
            std::atomic<bool> bMine{false};
            std::thread([&] {
                // Stands for this thread: any thread but the one that took over.
                ReplacingFile oFile((oFolder / "c.xml").string(), "test");
                oFile.Write("again");
                oFile.Commit();
                bMine = true;
            }).detach();
            if (Comes(bMine, 2s) || ReadAll(oFolder / "c.xml") != "mine")
                std::_Exit(kHandedOverRenamed);
            // What the held threads began since goes at the process's very end.
            ReplacingFile::EndOtherWrites();
            if (Temporaries(oFolder) != 0)
                std::_Exit(kTemporaryLeft);
            oWriter.detach();
            std::_Exit(kWhole);
        },
        ::testing::ExitedWithCode(kWhole), "");
    EXPECT_EQ(Temporaries(oFolder), 0);
}

// A signal that comes just as a writer has made its temporary file, before the file is noted:
// the end must not miss it (the process ends at once after, and an empty ".a.xml.tmp-..."
// would stay beside the file). Each writer that makes its temporary file beside its target.
TEST_F(EndOtherWritesTest, ATemporaryFileMadeJustAsTheProcessEndsGoesWithTheEnd)
{
    const fs::path oTarget = oFolder / "a.xml";
    const std::vector<std::pair<const char*, std::function<void()>>> aWriters = {
        {"a replacing file",
         [&] {
             ReplacingFile oFile(oTarget.string(), "test");
             oFile.Write("new");
             oFile.Commit();
         }},
        {"a whole file's text", [&] { platform::win::replaceFileContents(oTarget, "new"); }},
    };
    for (const auto& [sWriter, fnWrite] : aWriters) {
        SCOPED_TRACE(sWriter);
        EXPECT_EXIT(
            {
                // The end, as the thread that hears the signal runs it: then the process ends,
                // with what was left beside the file told by its code.
                const auto fnEnd = [this] {
                    ReplacingFile::EndOtherWrites();
                    std::_Exit(Temporaries(oFolder) == 0 ? kWhole : kTemporaryLeft);
                };
                ReplacingFile::SetAfterMakeForTesting([&] {
                    // The signal comes now: an end that can run at this moment ends the
                    // process here; one that must wait for the file to be noted ends it then.
                    bool bEnded = false;
                    std::thread([&] {
                        bEnded = ReplacingFile::TryEndOtherWritesForTesting();
                    }).join();
                    if (bEnded)
                        std::_Exit(Temporaries(oFolder) == 0 ? kWhole : kTemporaryLeft);
                    std::thread(fnEnd).detach();
                });
                fnWrite();
                // Written and renamed before the end came: it ends the process all the same.
                for (;;)
                    std::this_thread::sleep_for(1h);
            },
            ::testing::ExitedWithCode(kWhole), "");
        EXPECT_EQ(Temporaries(oFolder), 0);
    }
}

// A write that another thread begins after the end makes no temporary file: the end has
// removed those it knew, and one made after it would stay beside the file when the process
// ends. The writer waits instead, for as long as the process lasts.
TEST_F(EndOtherWritesTest, AWriteBegunAfterTheEndMakesNoTemporaryFile)
{
    const fs::path oTarget = oFolder / "a.xml";
    EXPECT_EXIT(
        {
            ReplacingFile::EndOtherWrites();
            std::atomic<pid_t> nWriter = 0;
            std::thread([&] {
                nWriter = static_cast<pid_t>(::syscall(SYS_gettid));
                ReplacingFile oFile(oTarget.string(), "test");
                std::_Exit(Temporaries(oFolder) == 0 ? kWhole : kTemporaryLeft);
            }).detach();
            // The writer either makes its file (and ends the process) or waits for good. A
            // writer never seen waiting fails the test rather than hanging it.
            const auto tGiveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (nWriter == 0 || !Sleeping(nWriter)) {
                if (std::chrono::steady_clock::now() > tGiveUp)
                    std::_Exit(kNeverWaited);
                std::this_thread::yield();
            }
            std::_Exit(Temporaries(oFolder) == 0 ? kWhole : kTemporaryLeft);
        },
        ::testing::ExitedWithCode(kWhole), "");
    EXPECT_EQ(Temporaries(oFolder), 0);
    EXPECT_EQ(ReadAll(oTarget), "old");
}

} // namespace
