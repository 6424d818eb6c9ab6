#include "platform/store/SeriesClock.h"

#include "platform/runtime/TimeZone.h"

#include <string>

namespace platform::store {

std::string ProcessTimeZone()
{
    return runtime::ProcessZoneName();
}

namespace {

// The zone this thread found last for a series' zone name, and for which reader's zone: a read
// makes a clock for each of its series, and most were made in the same zone. The reader's zone
// stands for TZ and TZDIR (each setting has its own), so a change of either looks again.
struct LastZone
{
    const runtime::TimeZone* reader = nullptr;
    std::string name;
    const runtime::TimeZone* zone = nullptr;
};

thread_local LastZone tLast;

} // namespace

SeriesClock::SeriesClock(std::string_view zone) : reader_(&runtime::ProcessZone())
{
    if (zone.empty())
        return;
    if (tLast.reader == reader_ && tLast.name == zone) {
        zone_ = tLast.zone;
    } else {
        zone_ = runtime::FindZone(zone);
        tLast = {reader_, std::string(zone), zone_};
    }
    if (zone_ == nullptr)
        runtime::NoteMissingSeriesZone(zone);
}

LocalTime SeriesClock::ToLocal(LocalTime seriesTime) const
{
    // Also on the process's own clock the time goes through its instant: one that the zone
    // skips shows as the time the instant has (02:30 as 03:30), as in every other zone.
    return UtcToLocal(LocalToUtc(seriesTime, zone_ ? *zone_ : *reader_), *reader_);
}

LocalTime SeriesClock::ToSeries(LocalTime localTime) const
{
    if (!zone_)
        return localTime;
    return UtcToLocal(LocalToUtc(localTime, *reader_), *zone_);
}

Occurrence SeriesClock::ToLocal(Occurrence occurrence) const
{
    occurrence.originalStart = ToLocal(occurrence.originalStart);
    occurrence.start = ToLocal(occurrence.start);
    occurrence.end = ToLocal(occurrence.end);
    return occurrence;
}

} // namespace platform::store
