#pragma once

#include <string>
#include <vector>

namespace host {

/// The time zones the run's clocks looked for and the system's zone data does not hold: the
/// reader's own (TZ, or the system's setting), read as UTC in its place, and a zone recurring
/// series were made in, whose series are read on the run's clock. Either leaves times on
/// another clock than the person expects, so each is told once, in the host's language, and the
/// run ends with its own exit code.
class MissingZones
{
public:
    /// The zones found missing since the last call, one sentence each that names the zone,
    /// where the zone data was looked for and which clock is read instead; empty when every
    /// zone was found.
    std::vector<std::string> TakeNew();
    /// Whether any zone of the run was missing.
    bool Any() const { return m_bAny; }

private:
    bool m_bAny = false;
};

/// What the person reads about the zones of vLines (from TakeNew), with how to mend it.
std::string MissingZonesText(const std::vector<std::string>& vLines);

/// A zone name as it can be shown: a control character (a NUL among them) as \0, \n or \xHH.
std::string ShownZoneName(const std::string& sName);

} // namespace host
