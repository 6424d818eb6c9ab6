#include "platform/store/SeriesClock.h"

#include "platform/runtime/TimeZone.h"

#include <algorithm>
#include <limits>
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

// The stretches this thread's clocks found last, each for one series' zone and reader's zone:
// a stretch belongs to the two zones alone, and a read makes a clock for each of its series,
// most of them in the same zone and with times between the same few changes.
struct KnownStretch
{
    const runtime::TimeZone* zone = nullptr;
    const runtime::TimeZone* reader = nullptr;
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t shift = 0;
};

constexpr std::size_t kKnownStretches = 8;
thread_local KnownStretch tStretches[kKnownStretches];
thread_local std::size_t tNextStretch = 0;

} // namespace

SeriesClock::SeriesClock(std::string_view zone) : reader_(&runtime::ProcessZone())
{
    if (!zone.empty()) {
        if (tLast.reader == reader_ && tLast.name == zone) {
            zone_ = tLast.zone;
        } else {
            zone_ = runtime::FindZone(zone);
            tLast = {reader_, std::string(zone), zone_};
        }
        if (zone_ == nullptr)
            runtime::NoteMissingSeriesZone(zone);
    }
}

namespace {

// a + b, held within the range of the type: the stretches of a zone without changes reach
// the ends of time.
std::int64_t Plus(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return sum;
}

} // namespace

LocalTime SeriesClock::ToLocalOnce(LocalTime seriesTime) const
{
    for (const auto& known : tStretches)
        if (known.reader == reader_ && known.zone == zone_ && known.from <= seriesTime.seconds &&
            seriesTime.seconds < known.to) {
            plainFrom_ = known.from;
            plainTo_ = known.to;
            plainShift_ = known.shift;
            return {seriesTime.seconds + known.shift};
        }
    // Also on the process's own clock the time goes through its instant: one that the zone
    // skips shows as the time the instant has (02:30 as 03:30), as in every other zone.
    const runtime::TimeZone& series = zone_ ? *zone_ : *reader_;
    const SysTime utc = LocalToUtc(seriesTime, series);
    const LocalTime local = UtcToLocal(utc, *reader_);
    // The series times whose instant the same offset gives, and whose instant the reader's
    // zone shows with the same offset, all move by the same seconds; only those a day number
    // holds on both clocks.
    const auto wall = series.WallStretch(seriesTime.seconds);
    const auto instant = reader_->UtcStretch(utc.seconds);
    std::int64_t from = std::max(wall.from, Plus(instant.from, wall.offset));
    std::int64_t to = std::min(wall.to, Plus(instant.to, wall.offset));
    constexpr std::int64_t kMargin = 2 * kSecondsPerDay;
    from = std::max(from, -kConvertibleSeconds + kMargin);
    to = std::min(to, kConvertibleSeconds - kMargin);
    if (from <= seriesTime.seconds && seriesTime.seconds < to) {
        plainFrom_ = from;
        plainTo_ = to;
        plainShift_ = local.seconds - seriesTime.seconds;
        tStretches[tNextStretch++ % kKnownStretches] = {zone_, reader_, from, to, plainShift_};
    }
    return local;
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
