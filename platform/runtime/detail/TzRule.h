#pragma once

#include <string_view>

namespace platform::runtime::detail {

/// Whether a TZ value is a rule text as POSIX spells it and the C library reads it without
/// any zone file: a standard name ("CET", or "<+0330>" quoted) with its offset west of UTC,
/// optionally a daylight-saving name, its offset and the two days it starts and ends
/// ("CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30", "EST5EDT"). A zone name such as
/// "Europe/Berlin" or "Mars/Olympus_Mons" is none: the C library reads such a value as UTC.
bool IsPosixRule(std::string_view tz);

} // namespace platform::runtime::detail
