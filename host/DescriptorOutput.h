#pragma once

#include <chrono>
#include <ostream>
#include <streambuf>
#include <vector>

namespace host {

/// How long a write still waits for its output to take its bytes once the run ends by a signal
/// (GiveUpWaitingOutputs): the ending must not hang on a reader that stopped reading.
inline constexpr std::chrono::milliseconds kOutputPatience{300};

/// Ends every wait of a DescriptorStreamBuf for room in its output kOutputPatience from now:
/// a write that finds no room after that is given up and fails its stream. For good; the run
/// ends by a signal, and what it says may still go where there is room (the terminal).
void GiveUpWaitingOutputs();

/// A stream buffer that writes to a file descriptor (the process's standard output or error)
/// in place of the C library's stream, so that no write waits without bound once the run ends
/// (GiveUpWaitingOutputs): a pipe or socket that nobody reads, a terminal stopped by Ctrl+S. To
/// a pipe or a terminal it writes through a description of its own that does not block (opened
/// anew through /proc, so that the shell's description stays as it was), to a socket by sends
/// that do not block, and waits for room with poll; to a file it writes as the C library does. It
/// buffers by line at a terminal, by the stream's writes where asked, else by block. A write that
/// fails (a closed pipe, a full disk, an output given up) fails this and every later write; so does
/// a descriptor that is not open when the buffer is made. One thread writes at a time (the
/// EscapingStreamBuf in front of it sees to that).
class DescriptorStreamBuf : public std::streambuf
{
public:
    enum class Buffering
    {
        ByLine,  ///< at a terminal each line goes out at its end, elsewhere by block
        ByWrite, ///< each write of the stream goes out at its end (standard error, whose
                 ///< stream ends each `<<` with a flush)
    };
    DescriptorStreamBuf(int fd, Buffering eBuffering);
    ~DescriptorStreamBuf() override;
    DescriptorStreamBuf(const DescriptorStreamBuf&) = delete;
    DescriptorStreamBuf& operator=(const DescriptorStreamBuf&) = delete;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool Flush();
    bool WriteAll(const char* p, std::size_t n);
    bool WaitForRoom();

    int m_fd;               // where the bytes go
    int m_fdOwn = -1;       // the description of its own, closed with the buffer
    bool m_bPolled = false; // m_fd does not block: a write waits for room with poll
    bool m_bSocket = false; // m_fd is a socket: each write is sent without blocking
    bool m_bByLine = false; // a line feed sends what is buffered
    bool m_bAtOnce = false; // every write of the stream sends what is buffered
    bool m_bFailed = false;
    std::vector<char> m_vBuffer;
};

/// Lets a stream write through a DescriptorStreamBuf for as long as it lives; its own buffer
/// comes back after.
class DescriptorStream
{
public:
    DescriptorStream(std::ostream& stream, int fd, DescriptorStreamBuf::Buffering eBuffering);
    ~DescriptorStream();
    DescriptorStream(const DescriptorStream&) = delete;
    DescriptorStream& operator=(const DescriptorStream&) = delete;

private:
    std::ostream& m_stream;
    DescriptorStreamBuf m_buffer;
    std::streambuf* m_pOld;
};

} // namespace host
