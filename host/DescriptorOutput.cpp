#include "host/DescriptorOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// When the waits for room end, in the clock's ticks; 0 while they may last.
std::atomic<Clock::rep>& GiveUpAt()
{
    static std::atomic<Clock::rep> tAt{0};
    return tAt;
}

bool GivenUp()
{
    const Clock::rep tAt = GiveUpAt().load();
    return tAt != 0 && Clock::now().time_since_epoch().count() >= tAt;
}

// Whether fd is a socket: one cannot be opened anew through /proc, and each write to it is
// asked not to block instead (a service manager's or a remote shell's output).
bool IsSocket(int fd)
{
    struct stat st = {};
    return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

// A description of its own that does not block, for a pipe or a terminal; -1 for a file (which
// never keeps a write waiting on a reader), a socket, or where none can be opened.
int OwnNonBlocking(int fd)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))
        return -1;
    const std::string sPath = "/proc/self/fd/" + std::to_string(fd);
    const int fdOwn = ::open(sPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fdOwn < 0 || fdOwn > STDERR_FILENO)
        return fdOwn;
    // A standard descriptor that was closed must stay free: what is written to it never goes
    // into the other one.
    const int fdAbove = ::fcntl(fdOwn, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fdOwn);
    return fdAbove;
}

constexpr std::size_t kBlock = 4096;
// How long one look for room lasts before the give-up is looked at again.
constexpr int kLookMs = 50;

} // namespace

void GiveUpWaitingOutputs()
{
    Clock::rep tNone = 0;
    GiveUpAt().compare_exchange_strong(tNone,
                                       (Clock::now() + kOutputPatience).time_since_epoch().count());
}

DescriptorStreamBuf::DescriptorStreamBuf(int fd, Buffering eBuffering) : m_fd(fd)
{
    // A descriptor closed before the run began takes no write, not even one into a file that
    // is opened later under its number.
    m_bFailed = ::fcntl(fd, F_GETFD) < 0;
    m_fdOwn = OwnNonBlocking(fd);
    if (m_fdOwn >= 0) {
        m_fd = m_fdOwn;
        m_bPolled = true;
    } else if (!m_bFailed && IsSocket(fd)) {
        m_bSocket = true;
        m_bPolled = true;
    }
    m_bAtOnce = eBuffering == Buffering::ByWrite;
    m_bByLine = eBuffering == Buffering::ByLine && ::isatty(fd) == 1;
    m_vBuffer.reserve(kBlock);
}

DescriptorStreamBuf::~DescriptorStreamBuf()
{
    Flush();
    if (m_fdOwn >= 0)
        ::close(m_fdOwn);
}

bool DescriptorStreamBuf::WaitForRoom()
{
    for (;;) {
        if (GivenUp())
            return false;
        pollfd oPoll{m_fd, POLLOUT, 0};
        const int n = ::poll(&oPoll, 1, kLookMs);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

bool DescriptorStreamBuf::WriteAll(const char* p, std::size_t n)
{
    while (n > 0) {
        // To a socket each write is asked not to block; the description others share stays
        // as it was.
        const ssize_t nWritten = m_bSocket ? ::send(m_fd, p, n, MSG_DONTWAIT) : ::write(m_fd, p, n);
        if (nWritten > 0) {
            p += nWritten;
            n -= static_cast<std::size_t>(nWritten);
            continue;
        }
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && m_bPolled && WaitForRoom())
            continue;
        return false;
    }
    return true;
}

bool DescriptorStreamBuf::Flush()
{
    if (m_bFailed)
        m_vBuffer.clear();
    if (m_vBuffer.empty())
        return !m_bFailed;
    m_bFailed = !WriteAll(m_vBuffer.data(), m_vBuffer.size());
    m_vBuffer.clear();
    return !m_bFailed;
}

DescriptorStreamBuf::int_type DescriptorStreamBuf::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return Flush() ? traits_type::not_eof(ch) : traits_type::eof();
    if (m_bFailed)
        return traits_type::eof();
    const char c = traits_type::to_char_type(ch);
    m_vBuffer.push_back(c);
    if (m_vBuffer.size() >= kBlock || ((m_bByLine || m_bAtOnce) && c == '\n'))
        Flush();
    return m_bFailed ? traits_type::eof() : ch;
}

std::streamsize DescriptorStreamBuf::xsputn(const char* s, std::streamsize n)
{
    if (m_bFailed)
        return 0;
    const auto nBytes = static_cast<std::size_t>(n);
    m_vBuffer.insert(m_vBuffer.end(), s, s + nBytes);
    if (m_bAtOnce || m_vBuffer.size() >= kBlock) {
        Flush();
        return m_bFailed ? 0 : n;
    }
    // By line: the lines ended go out, the begun one waits for its end.
    const auto itEnd = std::find(m_vBuffer.rbegin(), m_vBuffer.rbegin() + n, '\n');
    if (m_bByLine && itEnd != m_vBuffer.rbegin() + n) {
        const auto nLines = static_cast<std::size_t>(m_vBuffer.rend() - itEnd);
        m_bFailed = !WriteAll(m_vBuffer.data(), nLines);
        m_vBuffer.erase(m_vBuffer.begin(), m_vBuffer.begin() + static_cast<std::ptrdiff_t>(nLines));
    }
    return m_bFailed ? 0 : n;
}

int DescriptorStreamBuf::sync()
{
    return Flush() ? 0 : -1;
}

DescriptorStream::DescriptorStream(std::ostream& stream, int fd,
                                   DescriptorStreamBuf::Buffering eBuffering)
    : m_stream(stream), m_buffer(fd, eBuffering), m_pOld(stream.rdbuf(&m_buffer))
{
}

DescriptorStream::~DescriptorStream()
{
    m_stream.flush();
    m_stream.rdbuf(m_pOld);
}

} // namespace host
