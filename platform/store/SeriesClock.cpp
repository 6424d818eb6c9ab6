#include "platform/store/SeriesClock.h"

#include "platform/runtime/TimeZone.h"

namespace platform::store {

std::string ProcessTimeZone()
{
    return runtime::ProcessZoneName();
}

SeriesClock::SeriesClock(std::string_view zone)
    : zone_(zone.empty() ? nullptr : runtime::FindZone(zone)), reader_(&runtime::ProcessZone())
{
    if (!zone.empty() && zone_ == nullptr)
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
