// The end of a run in its own process: which thread runs the steps, what a signal during them
// does, and what becomes of the writes of other threads.
#include "host/RunEnd.h"
#include "host/DescriptorOutput.h"
#include "host/HostTexts.h"
#include "host/TerminalOutput.h"
#include "platform/runtime/ReplacingFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& oFile)
{
    std::ifstream oIn(oFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>()};
}

// A step that waits as long as a renderer or a held save may (a bound on the wait: a step cut
// short never gets to its end).
void WaitLong()
{
    std::this_thread::sleep_for(20s);
}

class RunEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        host::SetTextLanguage("en");
        oFolder = fs::temp_directory_path() / ("runend-" + std::to_string(::getpid()));
        fs::remove_all(oFolder);
        fs::create_directories(oFolder);
    }
    void TearDown() override { fs::remove_all(oFolder); }

    fs::path oFolder;
};

// The line of the wait for the prints names how to cut it off, by the way the run ends: Ctrl+C at
// a clean end, Ctrl+C again after Ctrl+C, the same signal again (or Ctrl+C) after another one,
// which it names; never Ctrl+C "again" where no Ctrl+C came.
TEST_F(RunEndTest, TheWaitForThePrintsNamesTheSignalThatEndsTheRun)
{
    struct Row
    {
        const char* sLanguage;
        int nSignal;
        const char* sSaid;
    };
    const Row aRows[] = {
        {"en", 0, "(Ctrl+C cuts it off)."},
        {"en", SIGINT, "(Ctrl+C again cuts it off)."},
        {"en", SIGTERM, "(another SIGTERM or Ctrl+C cuts it off)."},
        {"en", SIGHUP, "(another SIGHUP or Ctrl+C cuts it off)."},
        {"de", 0, "(Strg+C bricht ab)."},
        {"de", SIGINT, "(ein weiteres Strg+C bricht ab)."},
        {"de", SIGTERM, "(ein weiteres SIGTERM oder Strg+C bricht ab)."},
        {"de", SIGHUP, "(ein weiteres SIGHUP oder Strg+C bricht ab)."},
    };
    for (const Row& row : aRows) {
        host::SetTextLanguage(row.sLanguage);
        const std::string sLine = host::WaitingForPrintsText(row.nSignal);
        EXPECT_NE(sLine.find(row.sSaid), std::string::npos) << row.nSignal << ": " << sLine;
        EXPECT_NE(sLine.find(std::string(row.sLanguage) == "de" ? "Warte, bis" : "Waiting until"),
                  std::string::npos)
            << sLine;
    }
    host::SetTextLanguage("en");
}

TEST_F(RunEndTest, ASignalHoldsTheRenamesOfOtherThreadsAndRemovesTheirTemporaries)
{
    const fs::path oTarget = oFolder / "reports.xml";
    std::ofstream(oTarget) << "old";
    EXPECT_EXIT(
        {
            host::RunEnd oEnd(std::cout, std::cerr);
            // A save under way on another thread, as the add-in's save of its templates.
            std::atomic<std::string*> pTemporary{nullptr};
            std::atomic<bool> bTried{false};
            std::thread oSave([&] {
                platform::runtime::ReplacingFile oFile(oTarget.string(), "test");
                oFile.Write("new");
                std::string sPath = oFile.Path();
                pTemporary = &sPath;
                // The end removes the temporary file; the save goes on and renames its bytes.
                while (fs::exists(sPath))
                    std::this_thread::sleep_for(1ms);
                std::ofstream(sPath) << "new";
                bTried = true;
                const auto oCommit = platform::runtime::ReplacingFile::LockCommit();
                fs::rename(sPath, oTarget);
                std::_Exit(3);
            });
            while (!pTemporary)
                std::this_thread::sleep_for(1ms);
            // While the end's steps run, the save's temporary file is gone and its rename does
            // not come (the step waits for it within a bound, then looks).
            const auto oStep = oEnd.AtEnd([&] {
                for (int i = 0; i < 5000 && !bTried; ++i)
                    std::this_thread::sleep_for(1ms);
                std::this_thread::sleep_for(200ms);
                if (!bTried || ReadAll(oTarget) != "old")
                    std::_Exit(4);
            });
            ::kill(::getpid(), SIGINT);
            oSave.join();
        },
        ::testing::ExitedWithCode(130), "ended by SIGINT");
    EXPECT_EQ(ReadAll(oTarget), "old");
    for (const auto& oEntry : fs::directory_iterator(oFolder))
        EXPECT_EQ(oEntry.path().filename(), "reports.xml");
}

TEST_F(RunEndTest, ASignalWhileACleanEndWaitsCutsItShortWithItsOwnCode)
{
    for (const int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string sName = nSignal == SIGINT    ? "SIGINT"
                                  : nSignal == SIGTERM ? "SIGTERM"
                                                       : "SIGHUP";
        SCOPED_TRACE(sName);
        EXPECT_EXIT(
            {
                host::RunEnd oEnd(std::cout, std::cerr);
                // The wait for the prints, on the thread that ends the run cleanly.
                const auto oStep = oEnd.AtEnd([nSignal] {
                    ::kill(::getpid(), nSignal);
                    WaitLong();
                });
                std::_Exit(oEnd.Finish());
            },
            ::testing::ExitedWithCode(128 + nSignal), "ended by " + sName);
    }
}

TEST_F(RunEndTest, ASecondSignalCutsTheStepsOfTheFirstShortWithTheFirstsCode)
{
    EXPECT_EXIT(
        {
            host::RunEnd oEnd(std::cout, std::cerr);
            const auto oStep = oEnd.AtEnd([] {
                ::kill(::getpid(), SIGTERM);
                WaitLong();
            });
            ::kill(::getpid(), SIGINT);
            // The main thread goes on with its work meanwhile, then ends cleanly: the ending
            // thread ends the process first.
            std::this_thread::sleep_for(1s);
            std::_Exit(oEnd.Finish());
        },
        ::testing::ExitedWithCode(130),
        "ended by SIGINT\ntallyman: the end was cut short by SIGTERM");
}

// An error stream on the process's own whose first write is slow: half of its bytes go out,
// the process gets a second signal, and the rest follow a while later, as when a terminal
// sends a Ctrl+C to the process and then to its group while the end tells of the first.
class SlowFirstWrite : public std::streambuf
{
public:
    explicit SlowFirstWrite(int nSignal) : m_nSignal(nSignal) {}

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        Put(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* p, std::streamsize n) override
    {
        Put(p, static_cast<std::size_t>(n));
        return n;
    }

private:
    void Put(const char* p, std::size_t n)
    {
        if (!m_bFirst.exchange(false)) {
            (void)!::write(STDERR_FILENO, p, n);
            return;
        }
        (void)!::write(STDERR_FILENO, p, n / 2);
        ::kill(::getpid(), m_nSignal);
        std::this_thread::sleep_for(300ms);
        (void)!::write(STDERR_FILENO, p + n / 2, n - n / 2);
    }

    int m_nSignal;
    std::atomic<bool> m_bFirst{true};
};

TEST_F(RunEndTest, TheLinesOfTwoSignalsComeWholeOneAfterTheOther)
{
    EXPECT_EXIT(
        {
            SlowFirstWrite oBuf(SIGTERM);
            std::ostream oErr(&oBuf);
            host::RunEnd oEnd(std::cout, oErr);
            const auto oStep = oEnd.AtEnd([] { WaitLong(); });
            ::kill(::getpid(), SIGINT);
            WaitLong();
        },
        ::testing::ExitedWithCode(130),
        "^tallyman: ended by SIGINT\ntallyman: the end was cut short by SIGTERM\n$");
}

TEST_F(RunEndTest, TheStepsRunOnceWhicheverWayTheRunEnds)
{
    // A clean end, then a signal: the steps that ran are not run again.
    EXPECT_EXIT(
        {
            host::RunEnd oEnd(std::cout, std::cerr);
            int nRuns = 0;
            const auto oStep = oEnd.AtEnd([&nRuns] { std::cerr << "step " << ++nRuns << "\n"; });
            oEnd.Note(host::ExitCode::NotKept);
            const int nCode = oEnd.Finish();
            std::cerr << "finished " << nCode << "\n" << std::flush;
            ::kill(::getpid(), SIGHUP);
            WaitLong();
        },
        ::testing::ExitedWithCode(129), "step 1\nfinished 4\ntallyman: ended by SIGHUP\n");
}

// The end's lines start on a line of their own, also after a prompt that waits for its answer
// on the other stream when both show in one place (a terminal shows "> ^C" there); after a
// line that was ended, or a read's progress line cleared, no empty line comes first.
TEST_F(RunEndTest, TheEndsLinesStartOnALineOfTheirOwn)
{
    struct Row
    {
        const char* pName;
        const char* pOnErr;    // written to the error stream before the signal
        const char* pOnOut;    // written to the output stream, which shares the error's line
        const char* pExpected; // the error stream as a whole
    };
    for (const Row& row : {
             Row{"a prompt on the error stream", "> ", "", "^> \ntallyman: ended by SIGINT\n$"},
             Row{"a prompt on the output", "", "> ", "^\ntallyman: ended by SIGINT\n$"},
             Row{"a typed line's echo", "", "> x\n", "^tallyman: ended by SIGINT\n$"},
             Row{"a line ended", "said\n", "", "^said\ntallyman: ended by SIGINT\n$"},
             Row{"a progress line cleared", "Reading\r       \r", "",
                 "^Reading\r       \rtallyman: ended by SIGINT\n$"},
             Row{"a progress line shown", "\rReading", "",
                 "^\rReading\ntallyman: ended by SIGINT\n$"},
         }) {
        SCOPED_TRACE(row.pName);
        EXPECT_EXIT(
            {
                std::ostringstream oOut;
                const host::EscapedStream oErr(std::cerr);
                const host::EscapedStream oEscapedOut(oOut, oErr.Line());
                host::RunEnd oEnd(oOut, std::cerr);
                std::string sErr = row.pOnErr;
                for (std::size_t at = 0; at < sErr.size(); ++at) {
                    if (sErr[at] == '\r')
                        std::cerr << host::ReturnCursor;
                    else
                        std::cerr << sErr[at];
                }
                std::cerr << std::flush;
                oOut << row.pOnOut << std::flush;
                ::kill(::getpid(), SIGINT);
                WaitLong();
            },
            ::testing::ExitedWithCode(130), row.pExpected);
    }
}

// A signal ends the run at once also while its output waits for a reader that stopped
// reading: the thread that writes gives up, and so do the end's own writes.
TEST_F(RunEndTest, ASignalEndsTheRunAtOnceWhateverItsOutputWaitsOn)
{
    for (const int nSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(nSignal);
        EXPECT_EXIT(
            {
                int aPipe[2];
                if (::pipe(aPipe) != 0)
                    std::_Exit(90);
                // Nobody reads the pipe: once it is full, every write waits.
                host::DescriptorStreamBuf oBuffer(aPipe[1],
                                                  host::DescriptorStreamBuf::Buffering::ByLine);
                std::ostream oOut(&oBuffer);
                const host::EscapedStream oEscapedOut(oOut);
                host::RunEnd oEnd(oOut, std::cerr);
                // The end says what it did on the output, as the wait for the prints does.
                const auto oStep = oEnd.AtEnd([&oOut] { oOut << "step\n" << std::flush; });
                std::thread oWriter([&oOut] {
                    const std::string sLine(1000, 'x');
                    for (;;)
                        oOut << sLine << "\n";
                });
                oWriter.detach();
                // Long enough for the pipe to fill; then the signal, and a bound on the end
                // that tells the test when it did not come.
                std::this_thread::sleep_for(300ms);
                ::kill(::getpid(), nSignal);
                std::this_thread::sleep_for(2s);
                std::cerr << "the run did not end within two seconds of the signal\n";
                std::_Exit(91);
            },
            ::testing::ExitedWithCode(128 + nSignal),
            nSignal == SIGTERM ? "ended by SIGTERM" : "ended by SIGINT");
    }
}

} // namespace
