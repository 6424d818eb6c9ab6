// The host's own output to its standard descriptors: when what is written goes out, and what a
// descriptor that was closed takes.
#include "host/DescriptorOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Buffering = host::DescriptorStreamBuf::Buffering;

// What can be read from fd now, without waiting for more.
std::string ReadyText(int fd)
{
    std::string sText;
    for (;;) {
        pollfd oPoll{fd, POLLIN, 0};
        if (::poll(&oPoll, 1, 50) <= 0)
            return sText;
        char aBuffer[256];
        const ssize_t n = ::read(fd, aBuffer, sizeof aBuffer);
        if (n <= 0)
            return sText;
        sText.append(aBuffer, static_cast<std::size_t>(n));
    }
}

// At a terminal each line goes out at its end (a line printed while a command works shows at
// once); in a pipe the text waits for the block or a flush; standard error's writes go out at
// the end of each.
TEST(DescriptorOutputTest, TextGoesOutByLineAtATerminalByBlockInAPipeAndByWriteWhereAsked)
{
    int fdMaster = -1;
    int fdSlave = -1;
    ASSERT_EQ(::openpty(&fdMaster, &fdSlave, nullptr, nullptr, nullptr), 0);
    int aPipe[2];
    ASSERT_EQ(::pipe(aPipe), 0);
    int aErrPipe[2];
    ASSERT_EQ(::pipe(aErrPipe), 0);
    struct Row
    {
        const char* pName;
        int fdWrite;
        int fdRead;
        Buffering eBuffering;
        std::string sBeforeFlush; // what can be read after "eins\nzw" is written
    };
    for (const Row& row :
         {Row{"a terminal", fdSlave, fdMaster, Buffering::ByLine, "eins\r\n"},
          Row{"a pipe", aPipe[1], aPipe[0], Buffering::ByLine, ""},
          Row{"standard error", aErrPipe[1], aErrPipe[0], Buffering::ByWrite, "eins\nzw"}}) {
        SCOPED_TRACE(row.pName);
        host::DescriptorStreamBuf oBuffer(row.fdWrite, row.eBuffering);
        std::ostream oOut(&oBuffer);
        oOut << "eins\nzw";
        EXPECT_EQ(ReadyText(row.fdRead), row.sBeforeFlush);
        oOut << std::flush;
        const std::string sRest = row.sBeforeFlush.empty() ? "eins\nzw" : "";
        EXPECT_EQ(ReadyText(row.fdRead), row.fdRead == fdMaster ? "zw" : sRest);
        EXPECT_TRUE(oOut.good());
    }
    for (const int fd : {fdMaster, fdSlave, aPipe[0], aPipe[1], aErrPipe[0], aErrPipe[1]})
        ::close(fd);
}

// A standard descriptor that was closed before the run began stays closed for the run's text:
// a file opened later under its number gets none of it, and the stream fails.
TEST(DescriptorOutputTest, ADescriptorClosedBeforeTakesNoTextNotEvenIntoAFileOpenedLater)
{
    const fs::path oFile = fs::temp_directory_path() / ("descriptor-" + std::to_string(::getpid()));
    const int fdClosed = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fdClosed, 0);
    ::close(fdClosed);
    host::DescriptorStreamBuf oBuffer(fdClosed, Buffering::ByLine);
    std::ostream oOut(&oBuffer);
    const int fdFile = ::open(oFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_EQ(fdFile, fdClosed) << "the file did not get the closed number";
    oOut << "nicht hierher\n" << std::flush;
    EXPECT_FALSE(oOut.good());
    ::close(fdFile);
    EXPECT_EQ(fs::file_size(oFile), 0U);
    fs::remove(oFile);
}

} // namespace
