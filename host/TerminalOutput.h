#pragma once

#include <atomic>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace host {

/// Where the cursor of an output stands: at the start of a line, or after text of a line that
/// was not ended (a prompt that waits for its answer, a read's progress). A line the host's own
/// carriage return left (ReturnCursor) counts as begun anew. Streams that show in one place (the
/// same terminal, file or pipe) share one, so that a line on the one starts on a line of its own
/// after a prompt of the other.
class OutputLine
{
public:
    /// Whether the last character written left a line open.
    bool Open() const { return m_bOpen.load(); }
    /// Notes the last character written.
    void Note(char last) { m_bOpen.store(last != '\n' && last != '\r'); }

private:
    std::atomic<bool> m_bOpen{false};
};

/// A stream buffer that passes text on to another one with every control character shown as
/// an escape, as Escaped shows it: C0 but tab and line feed, DEL and bytes outside well-formed
/// UTF-8 as "\xNN", C1 as "\uNNNN". Whatever reaches the terminal through it can give the
/// terminal no order, whichever path of the host printed it; a carriage return in a name from
/// a file or the store is shown as "\x0D" too. The host's own progress line returns the
/// cursor through ReturnCursor alone. A character split over two writes is held until its last
/// byte comes; one left unfinished at the end is shown as its bytes' escapes. Every thread may
/// write through it (the run's end says on its own threads how it ended). A write that the
/// target refuses (a full disk, a closed pipe) fails the stream's writes from then on, so that
/// the stream tells it.
class EscapingStreamBuf : public std::streambuf
{
public:
    /// Writes into target; pLine is the line it shares with another stream, none: its own.
    explicit EscapingStreamBuf(std::streambuf& target, std::shared_ptr<OutputLine> pLine = {})
        : m_target(target), m_pLine(pLine ? std::move(pLine) : std::make_shared<OutputLine>())
    {
    }
    ~EscapingStreamBuf() override;
    EscapingStreamBuf(const EscapingStreamBuf&) = delete;
    EscapingStreamBuf& operator=(const EscapingStreamBuf&) = delete;

    /// Returns the terminal's cursor to the start of the line: a raw carriage return, after the
    /// bytes of a character left unfinished (shown as escapes).
    void ReturnCursor();
    /// Where the cursor of the output stands.
    const std::shared_ptr<OutputLine>& Line() const { return m_pLine; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void Take(unsigned char byte);
    void Finish(const std::string& sBytes);
    void Write(const std::string& s);

    std::streambuf& m_target;
    std::shared_ptr<OutputLine> m_pLine;
    std::mutex m_mutex;     // held by each write, also into m_target
    std::string m_sPending; // the first bytes of a character not yet complete
    bool m_bFailed = false; // the target refused a write
};

/// Writes the host's own carriage return into the stream (`out << ReturnCursor`): raw through
/// an EscapingStreamBuf, which shows every other carriage return as an escape.
std::ostream& ReturnCursor(std::ostream& out);

/// Whether the last text written to the stream left its line open (OutputLine); false for a
/// stream that writes through no EscapingStreamBuf.
bool LineOpen(const std::ostream& stream);

/// Puts an EscapingStreamBuf between a stream and its buffer for as long as it lives; pLine is
/// the line it shares with another stream (EscapingStreamBuf).
class EscapedStream
{
public:
    explicit EscapedStream(std::ostream& stream, std::shared_ptr<OutputLine> pLine = {});
    ~EscapedStream();
    EscapedStream(const EscapedStream&) = delete;
    EscapedStream& operator=(const EscapedStream&) = delete;

    const std::shared_ptr<OutputLine>& Line() const { return m_buffer.Line(); }

private:
    std::ostream& m_stream;
    std::streambuf* m_pOld;
    EscapingStreamBuf m_buffer;
};

/// Whether two file descriptors write to one place (the same terminal, pipe or file).
bool SameOutput(int fdA, int fdB);

} // namespace host
