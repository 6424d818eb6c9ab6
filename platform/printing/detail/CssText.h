#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::printing::detail {

/// The blanks of CSS and HTML: space, tab, line feed, carriage return and form feed.
inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

/// An ASCII letter in lower case; any other byte as it is (names and keywords of CSS and HTML
/// are compared in ASCII case only).
inline char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `s` with its ASCII letters in lower case.
inline std::string LowerCopy(std::string_view s)
{
    std::string lower(s);
    for (char& c : lower)
        c = LowerAscii(c);
    return lower;
}

/// Whether s begins with `lower` in any case of its ASCII letters.
inline bool StartsWithAnyCase(std::string_view s, std::string_view lower)
{
    if (s.size() < lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (LowerAscii(s[i]) != lower[i])
            return false;
    return true;
}

/// Whether s is `lower` in any case of its ASCII letters.
inline bool EqualsAnyCase(std::string_view s, std::string_view lower)
{
    return s.size() == lower.size() && StartsWithAnyCase(s, lower);
}

/// `s` without the blanks at its ends.
inline std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace platform::printing::detail
