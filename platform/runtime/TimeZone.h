#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime {

/// A time zone's rules, as the system's zone data (the distribution's files under
/// /usr/share/zoneinfo, or $TZDIR) give them. Every clock of the process reads its zone through
/// this one type: the process's own zone (TZ) and the zone each recurring series was made in.
///
/// Times are whole seconds: an instant counts from 1970-01-01 00:00 UTC, a wall-clock time of
/// the zone from 1970-01-01 00:00 on that zone's clock, as if every day had 86400 seconds.
/// Zones live as long as the process; references to them stay valid.
class TimeZone
{
public:
    virtual ~TimeZone() = default;

    /// The zone's offset east of UTC at an instant, in seconds.
    virtual std::int64_t OffsetAt(std::int64_t utc) const = 0;
    /// The instant of a wall-clock time. A time that occurs twice (the hour repeated when
    /// daylight saving ends) gives the earlier instant; a time the zone skips (when it starts)
    /// is read with the offset from before the change, so 02:30 becomes 03:30 of the new time.
    virtual std::int64_t UtcOf(std::int64_t wallClock) const = 0;
    /// The wall-clock time of an instant.
    std::int64_t WallClockOf(std::int64_t utc) const { return utc + OffsetAt(utc); }

    /// Times [from, to) over which one offset answers: of wall-clock times, UtcOf(t) is
    /// t - offset; of instants, OffsetAt(t) is offset. Holds at least the time asked for.
    struct Stretch
    {
        std::int64_t from = 0;
        std::int64_t to = 0;
        std::int64_t offset = 0;
    };
    /// The stretch of wall-clock times around a wall-clock time (at least that time alone).
    virtual Stretch WallStretch(std::int64_t wallClock) const
    {
        return {wallClock, wallClock + 1, wallClock - UtcOf(wallClock)};
    }
    /// The stretch of instants around an instant (at least that instant alone).
    virtual Stretch UtcStretch(std::int64_t utc) const { return {utc, utc + 1, OffsetAt(utc)}; }
};

/// The process's own zone: the zone TZ names ("Europe/Berlin", ":Europe/Berlin", a path to a
/// zone file), read from the system's zone data ($TZDIR, else /usr/share/zoneinfo);
/// /etc/localtime when TZ is not set, UTC when that is missing too; UTC when TZ is empty. A rule
/// text that no zone file holds ("CET-1CEST,M3.5.0,M10.5.0/3") is read as the C library reads
/// it. A zone that cannot be found (a name the zone data lacks, a zone file that cannot be
/// read, an /etc/localtime that names a missing zone) is read as UTC and noted as a
/// MissingZone. TZ and TZDIR are looked at on every call, so a change takes effect at once,
/// but while this thread holds a ProcessZoneHold.
const TimeZone& ProcessZone();

/// While one lives, its thread's ProcessZone is the zone it found when it was made (the
/// outermost hold's): a read converts every time it shows through the process's zone, and all
/// of them stand on the one clock the read began on, even should TZ change meanwhile. Looking
/// at TZ and TZDIR again for every time cost a read a good part of its time.
class ProcessZoneHold
{
public:
    ProcessZoneHold();
    ~ProcessZoneHold();
    ProcessZoneHold(const ProcessZoneHold&) = delete;
    ProcessZoneHold& operator=(const ProcessZoneHold&) = delete;
};

/// A zone of the system's zone data by its name ("Europe/Berlin", "Asia/Calcutta"); nullptr
/// when the zone data holds no such zone. Only names inside the zone data count: an absolute
/// path, a name with "." or ".." parts, with a control character (a NUL among them) or an
/// empty name is no zone.
const TimeZone* FindZone(std::string_view name);

/// The zone data's own name for a zone name: a link ("Asia/Calcutta", "US/Eastern") gives the
/// zone it names ("Asia/Kolkata", "America/New_York"); empty when the zone data holds no such
/// zone.
std::string CanonicalZoneName(std::string_view name);

/// The canonical name of the process's zone: of the zone TZ names, or, when TZ is not set, of
/// the zone /etc/localtime (or /etc/timezone) names; "Etc/UTC" for an empty TZ; empty when
/// the zone has no name in the zone data (a rule text such as "CET-1CEST").
std::string ProcessZoneName();

/// The name of the clock the process's zone reads, to tell a person: the zone's canonical name,
/// else TZ's rule text; "UTC" for an empty TZ, for neither TZ nor /etc/localtime, and for a
/// zone that cannot be found (which is read as UTC).
std::string ProcessClockName();

/// A zone that a clock of the process looked for and the zone data does not hold.
struct MissingZone
{
    enum class Whose
    {
        Reader, ///< the process's zone (TZ, or /etc/localtime when TZ is not set)
        Series  ///< the zone a recurring series was made in
    };
    Whose whose = Whose::Reader;
    /// The zone as it was given: TZ's value, the zone /etc/localtime names, a series' zone
    /// name. Any bytes, a NUL among them.
    std::string name;
    /// Where the zone data was looked for: $TZDIR, else /usr/share/zoneinfo.
    std::string folder;
    /// The clock read in its place: "UTC" for the reader's zone, the reader's clock's name
    /// (ProcessClockName) for a series' zone.
    std::string instead;
};

/// Notes that the zone a series was made in is not in the zone data, so that its series are
/// read on the reader's clock. An empty name (a series that records no zone) is no miss.
void NoteMissingSeriesZone(std::string_view name);

/// The zones found missing since the last call, in the order they were met; each zone (by whose
/// it is, its name and the zone data's folder) once in the process's life.
std::vector<MissingZone> TakeMissingZones();

} // namespace platform::runtime
