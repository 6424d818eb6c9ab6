#include "platform/runtime/detail/TzRule.h"

namespace platform::runtime::detail {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads what one rule text is made of, from its start; each step answers whether its part was
// there and well formed, and moves past it.
class RuleReader
{
public:
    explicit RuleReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_at == m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++m_at;
        return true;
    }

    // A zone abbreviation: three or more letters, or "<...>" of three or more letters, digits
    // and signs.
    bool Name()
    {
        std::size_t length = 0;
        if (Take('<')) {
            while (!AtEnd() &&
                   (IsAlpha(Peek()) || IsDigit(Peek()) || Peek() == '+' || Peek() == '-')) {
                ++m_at;
                ++length;
            }
            return Take('>') && length >= 3;
        }
        while (IsAlpha(Peek())) {
            ++m_at;
            ++length;
        }
        return length >= 3;
    }

    // A number of at most `digits` digits from `min` to `max`.
    bool Number(int digits, long min, long max)
    {
        long value = 0;
        int read = 0;
        while (read < digits && IsDigit(Peek())) {
            value = value * 10 + (m_text[m_at++] - '0');
            ++read;
        }
        return read > 0 && value >= min && value <= max;
    }

    // [+|-]hh[:mm[:ss]], hours up to `maxHours`.
    bool Time(long maxHours)
    {
        if (!Take('+'))
            Take('-');
        if (!Number(3, 0, maxHours))
            return false;
        for (int part = 0; part < 2 && Take(':'); ++part)
            if (!Number(2, 0, 59))
                return false;
        return true;
    }

    bool StartsTime() const { return IsDigit(Peek()) || Peek() == '+' || Peek() == '-'; }

    // Jn (1..365), n (0..365) or Mm.w.d, then optionally "/time".
    bool Day()
    {
        bool ok = false;
        if (Take('J'))
            ok = Number(3, 1, 365);
        else if (Take('M'))
            ok = Number(2, 1, 12) && Take('.') && Number(1, 1, 5) && Take('.') && Number(1, 0, 6);
        else
            ok = Number(3, 0, 365);
        if (ok && Take('/'))
            ok = Time(167);
        return ok;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

bool IsPosixRule(std::string_view tz)
{
    RuleReader rule(tz);
    if (!rule.Name() || !rule.Time(24))
        return false;
    if (rule.AtEnd())
        return true;
    if (!rule.Name())
        return false;
    if (rule.StartsTime() && !rule.Time(24))
        return false;
    if (rule.AtEnd())
        return true;
    return rule.Take(',') && rule.Day() && rule.Take(',') && rule.Day() && rule.AtEnd();
}

} // namespace platform::runtime::detail
