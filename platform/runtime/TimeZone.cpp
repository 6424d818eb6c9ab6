#include "platform/runtime/TimeZone.h"

#include "platform/runtime/detail/TzRule.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace platform::runtime {

namespace {

namespace fs = std::filesystem;

const cctz::civil_second kEpoch(1970, 1, 1, 0, 0, 0);
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kEver = std::numeric_limits<std::int64_t>::min();

class ZoneDataZone;

// A stretch of time in which a zone keeps one offset: the instants [utcFrom, utcTo), and the
// wall-clock times [wallFrom, wallTo) whose instant (as UtcOf answers it) lies in that stretch.
// A conversion inside it is one addition.
struct Span
{
    const ZoneDataZone* zone = nullptr;
    std::int64_t utcFrom = 0;
    std::int64_t utcTo = 0;
    std::int64_t wallFrom = 0;
    std::int64_t wallTo = 0;
    std::int64_t offset = 0;
};

// The stretches this thread met last, of whatever zone: a read converts the times of one
// series after another, in its own zone and the reader's, mostly within the same few months.
struct SpanCache
{
    static constexpr std::size_t kSize = 8;
    std::array<Span, kSize> spans{};
    std::size_t next = 0;

    const Span& Keep(const Span& span)
    {
        Span& slot = spans[next];
        next = (next + 1) % kSize;
        slot = span;
        return slot;
    }
};

thread_local SpanCache tSpans;

// A zone of the zone data, read by the library made for it: it reads the zone files as they
// are, and past their last change follows the rule the file states for later years.
class ZoneDataZone final : public TimeZone
{
public:
    explicit ZoneDataZone(cctz::time_zone zone) : zone_(std::move(zone)) {}

    std::int64_t OffsetAt(std::int64_t utc) const override
    {
        for (const Span& span : tSpans.spans)
            if (span.zone == this && utc >= span.utcFrom && utc < span.utcTo)
                return span.offset;
        return tSpans.Keep(SpanAt(utc)).offset;
    }

    std::int64_t UtcOf(std::int64_t wallClock) const override
    {
        for (const Span& span : tSpans.spans)
            if (span.zone == this && wallClock >= span.wallFrom && wallClock < span.wallTo)
                return wallClock - span.offset;
        // The offset from before a change answers both a repeated time (the earlier instant)
        // and a skipped one (read with the old offset).
        const std::int64_t utc = zone_.lookup(kEpoch + wallClock).pre.time_since_epoch().count();
        tSpans.Keep(SpanAt(utc));
        return utc;
    }

    Stretch WallStretch(std::int64_t wallClock) const override
    {
        const std::int64_t utc = UtcOf(wallClock);
        for (const Span& span : tSpans.spans)
            if (span.zone == this && wallClock >= span.wallFrom && wallClock < span.wallTo)
                return {span.wallFrom, span.wallTo, span.offset};
        return {wallClock, wallClock + 1, wallClock - utc};
    }

    Stretch UtcStretch(std::int64_t utc) const override
    {
        const std::int64_t offset = OffsetAt(utc);
        for (const Span& span : tSpans.spans)
            if (span.zone == this && utc >= span.utcFrom && utc < span.utcTo)
                return {span.utcFrom, span.utcTo, span.offset};
        return {utc, utc + 1, offset};
    }

private:
    // The stretch of the instant utc, from the zone's changes before and after it.
    Span SpanAt(std::int64_t utc) const
    {
        const cctz::time_point<cctz::seconds> at{cctz::seconds(utc)};
        Span span;
        span.zone = this;
        span.offset = zone_.lookup(at).offset;
        cctz::time_zone::civil_transition change;
        std::int64_t offsetBefore = span.offset;
        const bool changedBefore = zone_.prev_transition(at + cctz::seconds(1), &change);
        if (changedBefore) {
            span.utcFrom = (change.to - kEpoch) - span.offset;
            offsetBefore = (change.from - kEpoch) - span.utcFrom;
        } else {
            span.utcFrom = kEver;
        }
        if (zone_.next_transition(at, &change)) {
            span.utcTo = (change.from - kEpoch) - span.offset;
        } else if (!changedBefore) {
            span.utcTo = kNever; // a zone without changes keeps its offset for ever
        } else {
            // Past the years the library lists the changes for (about 400 years on), it
            // still follows the zone's rule but tells no stretch: this second alone.
            span.utcTo = kEver;
        }
        if (span.utcFrom > utc || span.utcTo <= utc) {
            span.utcFrom = utc;
            span.utcTo = utc + 1;
            span.wallFrom = span.wallTo = 0; // no wall-clock times
            return span;
        }
        // The hour repeated at the change before belongs to the earlier stretch.
        span.wallFrom =
            span.utcFrom == kEver ? kEver : span.utcFrom + std::max(span.offset, offsetBefore);
        span.wallTo = span.utcTo == kNever ? kNever : span.utcTo + span.offset;
        return span;
    }

    cctz::time_zone zone_;
};

// A TZ rule text that no zone file holds ("CET-1CEST,M3.5.0,M10.5.0/3"), read as the C library
// reads it. Valid only while TZ keeps the value it was made for; ProcessZone makes sure of that.
class RuleTextZone final : public TimeZone
{
public:
    std::int64_t OffsetAt(std::int64_t utc) const override
    {
        const std::time_t t = static_cast<std::time_t>(utc);
        std::tm tm{};
        return localtime_r(&t, &tm) ? tm.tm_gmtoff : 0;
    }

    std::int64_t UtcOf(std::int64_t wallClock) const override
    {
        // Solved from the offsets a day before and after, which are well defined: of the
        // instants that show the time, the earlier; none (skipped): the offset from before.
        constexpr std::int64_t kDay = 86400;
        const std::int64_t before = OffsetAt(wallClock - kDay);
        const std::int64_t after = OffsetAt(wallClock + kDay);
        std::optional<std::int64_t> best;
        for (const std::int64_t offset : {before, after}) {
            const std::int64_t utc = wallClock - offset;
            if (WallClockOf(utc) == wallClock && (!best || utc < *best))
                best = utc;
        }
        return best ? *best : wallClock - before;
    }
};

constexpr const char* kDefaultZoneFolder = "/usr/share/zoneinfo";

// TZ and TZDIR, found in one pass over the environment: the process's zone is asked for with
// every conversion of a time.
struct ZoneSetting
{
    const char* tz = nullptr;
    const char* tzdir = nullptr;
};

ZoneSetting ReadZoneSetting()
{
    ZoneSetting setting;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* e = *entry;
        if (e[0] != 'T' || e[1] != 'Z')
            continue;
        if (e[2] == '=')
            setting.tz = e + 3;
        else if (e[2] == 'D' && e[3] == 'I' && e[4] == 'R' && e[5] == '=')
            setting.tzdir = e + 6;
    }
    return setting;
}

std::string ZoneFolder(const char* tzdir)
{
    return tzdir && *tzdir ? tzdir : kDefaultZoneFolder;
}

std::string ZoneFolder()
{
    return ZoneFolder(std::getenv("TZDIR"));
}

// A zone name as the zone data spells its entries: a relative path of plain parts, without
// control characters (a NUL would end the name where the files are looked for).
bool PlainName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.size() > 255)
        return false;
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find('/', at), name.size());
        const std::string_view part = name.substr(at, end - at);
        if (part.empty() || part.front() == '.')
            return false;
        at = end + 1;
    }
    return true;
}

// The length of the data block after a zone file's header at `at`, by its counts (each time
// `timeSize` bytes); nullopt where no such header is there or its counts are not a zone's.
std::optional<std::uint64_t> ZoneDataBlock(const std::string& bytes, std::size_t at,
                                           std::uint64_t timeSize, bool used)
{
    if (bytes.size() < at + 44 || bytes.compare(at, 4, "TZif") != 0)
        return std::nullopt;
    std::uint64_t count[6];
    for (int k = 0; k < 6; ++k) {
        count[k] = 0;
        for (int b = 0; b < 4; ++b)
            count[k] = count[k] << 8 | static_cast<unsigned char>(bytes[at + 20 + 4 * k + b]);
    }
    const auto [utc, standard, leaps, times, types, chars] =
        std::tuple{count[0], count[1], count[2], count[3], count[4], count[5]};
    // The block the C library reads needs a type and its name; the indicators are per type.
    if (used && (types == 0 || chars == 0))
        return std::nullopt;
    if ((utc != 0 && utc != types) || (standard != 0 && standard != types))
        return std::nullopt;
    return times * (timeSize + 1) + types * 6 + chars + leaps * (timeSize + 4) + standard + utc;
}

// Whether a TZ value (less its colon) names a file of zone data: a path, or a name in the zone
// data. Any other file (a text, one cut short, one with a zone file's first bytes and then
// anything) the C library reads as UTC without a word, so it is no zone.
bool IsZoneFile(const std::string& name, const std::string& folder)
{
    const std::string path = name.front() == '/' ? name : folder + "/" + name;
    std::error_code error;
    // Zone files are small; a larger one is no zone file (and is not read whole).
    constexpr std::uintmax_t kLargest = 1 << 20;
    const auto size = fs::file_size(path, error);
    if (!fs::is_regular_file(path, error) || error || size > kLargest)
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 5)
        return false;
    const char version = bytes[4];
    const bool v1 = version == '\0';
    if (!v1 && (version < '2' || version > '9'))
        return false;
    const auto first = ZoneDataBlock(bytes, 0, 4, v1);
    if (!first || bytes.size() < 44 + *first)
        return false;
    if (v1)
        return true;
    // Since version 2 a second header and block with 64-bit times follow, then a rule text
    // between two newlines.
    const std::size_t second = 44 + static_cast<std::size_t>(*first);
    const auto block = ZoneDataBlock(bytes, second, 8, true);
    if (!block || bytes.size() < second + 44 + *block + 2)
        return false;
    const std::size_t footer = second + 44 + static_cast<std::size_t>(*block);
    return bytes[footer] == '\n' && bytes.back() == '\n';
}

// What a TZ value (or its absence) gave: the zone, and whether it stands in for one that
// could not be found.
struct TzZone
{
    const TimeZone* zone = nullptr;
    bool missing = false;
};

// The zones met so far, by the zone data's folder they came from. Entries are never removed,
// so references to them stay valid.
struct Zones
{
    std::mutex lock;
    std::map<std::string, std::unique_ptr<const TimeZone>, std::less<>> named; ///< folder \n name
    std::map<std::string, TzZone> byTz; ///< folder \n "=" TZ, or folder \n for TZ not set
    std::vector<std::unique_ptr<const TimeZone>> others; ///< of paths, rules, UTC
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> links;

    // Names that no zone holds, kept a while so that many series of one such zone do not each
    // look for its file.
    std::set<std::string, std::less<>> unknown;
    static constexpr std::size_t kUnknownKept = 4096;

    // The zones found missing: those not yet taken, and every one ever noted.
    std::vector<MissingZone> missing;
    std::set<std::tuple<MissingZone::Whose, std::string, std::string>> noted;
    static constexpr std::size_t kNotedKept = 4096;

    // Called with the lock held.
    const TimeZone* Named(std::string_view name, const std::string& folder)
    {
        if (!PlainName(name))
            return nullptr;
        std::string key = folder;
        key += '\n';
        key += name;
        if (const auto at = named.find(key); at != named.end())
            return at->second.get();
        if (unknown.find(key) != unknown.end())
            return nullptr;
        std::error_code error;
        cctz::time_zone zone;
        // By its path: the library keeps the zones it read by the name it was given, whatever
        // $TZDIR was then.
        const std::string path = folder + "/" + std::string(name);
        if (!fs::is_regular_file(path, error) || !cctz::load_time_zone(path, &zone)) {
            if (unknown.size() >= kUnknownKept)
                unknown.clear();
            unknown.insert(std::move(key));
            return nullptr;
        }
        return named.emplace(std::move(key), std::make_unique<ZoneDataZone>(zone))
            .first->second.get();
    }

    const TimeZone* Own(std::unique_ptr<const TimeZone> zone)
    {
        others.push_back(std::move(zone));
        return others.back().get();
    }

    const TimeZone* Utc() { return Own(std::make_unique<ZoneDataZone>(cctz::utc_time_zone())); }

    // Called with the lock held.
    void NoteMissing(MissingZone::Whose whose, std::string name, std::string folder,
                     std::string instead)
    {
        if (noted.size() >= kNotedKept)
            return;
        if (!noted.emplace(whose, name, folder).second)
            return;
        missing.push_back({whose, std::move(name), std::move(folder), std::move(instead)});
    }

    // The zone of a TZ value (none: not set); called with the lock held.
    const TzZone& OfTz(const std::optional<std::string>& tz, const char* tzdir)
    {
        const std::string folder = ZoneFolder(tzdir);
        auto& entry = byTz[folder + "\n" + (tz ? "=" + *tz : std::string())];
        if (entry.zone)
            return entry;
        std::string name = tz ? *tz : std::string("/etc/localtime");
        if (!name.empty() && name.front() == ':')
            name.erase(0, 1);
        cctz::time_zone loaded;
        std::error_code error;
        if (name.empty()) {
            entry.zone = Utc(); // an empty TZ is UTC
        } else if (const TimeZone* zone = Named(name, folder)) {
            entry.zone = zone;
        } else if (!tz && !fs::exists(fs::symlink_status(name, error))) {
            entry.zone = Utc(); // no zone set at all: UTC, as the C library reads it
        } else if (name == "UTC" || name == "GMT") {
            entry.zone = Utc(); // UTC by its name, also without zone data
        } else if (name.front() == '/' && cctz::load_time_zone(name, &loaded)) {
            entry.zone = Own(std::make_unique<ZoneDataZone>(loaded));
        } else if (IsZoneFile(name, folder) || (tz && detail::IsPosixRule(name))) {
            // A zone file the library does not read (one counting leap seconds, "right/..."),
            // or a rule text: the C library reads both.
            entry.zone = Own(std::make_unique<RuleTextZone>());
        } else {
            entry.zone = Utc();
            entry.missing = true;
            NoteMissing(MissingZone::Whose::Reader, tz ? *tz : SystemSettingText(), folder, "UTC");
        }
        return entry;
    }

    // What /etc/localtime names, to tell a person: the zone its link points into, else the
    // file itself.
    static std::string SystemSettingText()
    {
        std::error_code error;
        const fs::path target = fs::read_symlink("/etc/localtime", error);
        return error ? std::string("/etc/localtime") : "/etc/localtime -> " + target.string();
    }

    // Called with the lock held.
    const std::string* LinkTarget(const std::string& name, const std::string& folder)
    {
        auto [at, fresh] = links.try_emplace(folder);
        auto& table = at->second;
        if (fresh) {
            // The compiled source of the zone data lists every link as "L <zone> <link>".
            std::ifstream in(folder + "/tzdata.zi");
            std::string line;
            while (std::getline(in, line)) {
                if (line.size() < 2 || line[0] != 'L' || line[1] != ' ')
                    continue;
                const std::size_t space = line.find(' ', 2);
                if (space == std::string::npos)
                    continue;
                table[line.substr(space + 1)] = line.substr(2, space - 2);
            }
        }
        const auto found = table.find(name);
        return found == table.end() ? nullptr : &found->second;
    }
};

Zones& TheZones()
{
    static Zones zones;
    return zones;
}

// What this thread last found for a zone setting: most conversions ask for the same again.
template <typename T> struct LastForSetting
{
    bool known = false;
    std::optional<std::string> tz;
    std::optional<std::string> tzdir;
    T value{};

    static bool Same(const std::optional<std::string>& a, const char* b)
    {
        return a ? b != nullptr && *a == b : b == nullptr;
    }
    bool Holds(const ZoneSetting& setting) const
    {
        return known && Same(tz, setting.tz) && Same(tzdir, setting.tzdir);
    }
    void Remember(const ZoneSetting& setting, T found)
    {
        tz = setting.tz ? std::optional<std::string>(setting.tz) : std::nullopt;
        tzdir = setting.tzdir ? std::optional<std::string>(setting.tzdir) : std::nullopt;
        value = std::move(found);
        known = true;
    }
};

// The zone name of a TZ value or of the system's setting; not yet canonical.
std::string NameOfSetting(const std::optional<std::string>& tz)
{
    std::string name;
    if (tz) {
        name = *tz;
        if (!name.empty() && name.front() == ':')
            name.erase(0, 1);
        if (name.empty())
            return "Etc/UTC"; // an empty TZ is UTC
    } else {
        std::error_code error;
        name = fs::read_symlink("/etc/localtime", error).string();
        if (error || name.find("zoneinfo/") == std::string::npos) {
            std::ifstream in("/etc/timezone");
            std::getline(in, name);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\r'))
                name.pop_back();
        }
    }
    if (const auto at = name.rfind("zoneinfo/"); at != std::string::npos)
        name.erase(0, at + 9);
    return name;
}

// The zone the outermost ProcessZoneHold of this thread found; null while none lives.
thread_local const TzZone* tHeldZone = nullptr;
thread_local int tHolds = 0;

const TzZone& ProcessTzZone()
{
    if (tHeldZone != nullptr)
        return *tHeldZone;
    thread_local LastForSetting<const TzZone*> last;
    const ZoneSetting setting = ReadZoneSetting();
    if (last.Holds(setting))
        return *last.value;
    // The C library reads TZ again only when asked to; a zone it answers must be the new one.
    ::tzset();
    Zones& zones = TheZones();
    std::lock_guard<std::mutex> guard(zones.lock);
    const std::optional<std::string> tz =
        setting.tz ? std::optional<std::string>(setting.tz) : std::nullopt;
    last.Remember(setting, &zones.OfTz(tz, setting.tzdir));
    return *last.value;
}

} // namespace

const TimeZone& ProcessZone()
{
    return *ProcessTzZone().zone;
}

ProcessZoneHold::ProcessZoneHold()
{
    if (tHolds == 0)
        tHeldZone = &ProcessTzZone();
    ++tHolds;
}

ProcessZoneHold::~ProcessZoneHold()
{
    if (--tHolds == 0)
        tHeldZone = nullptr;
}

const TimeZone* FindZone(std::string_view name)
{
    const std::string folder = ZoneFolder();
    Zones& zones = TheZones();
    std::lock_guard<std::mutex> guard(zones.lock);
    return zones.Named(name, folder);
}

std::string CanonicalZoneName(std::string_view name)
{
    const std::string folder = ZoneFolder();
    Zones& zones = TheZones();
    std::lock_guard<std::mutex> guard(zones.lock);
    if (!zones.Named(name, folder))
        return {};
    std::string canonical(name);
    // Links name zones; a chain of them ends within a few steps, a loop never does.
    for (int step = 0; step < 8; ++step) {
        const std::string* target = zones.LinkTarget(canonical, folder);
        if (!target || !zones.Named(*target, folder))
            break;
        canonical = *target;
    }
    return canonical;
}

std::string ProcessZoneName()
{
    thread_local LastForSetting<std::string> last;
    const ZoneSetting setting = ReadZoneSetting();
    if (last.Holds(setting))
        return last.value;
    const std::optional<std::string> tz =
        setting.tz ? std::optional<std::string>(setting.tz) : std::nullopt;
    last.Remember(setting, CanonicalZoneName(NameOfSetting(tz)));
    return last.value;
}

std::string ProcessClockName()
{
    if (ProcessTzZone().missing)
        return "UTC";
    if (std::string name = ProcessZoneName(); !name.empty())
        return name;
    const char* tz = std::getenv("TZ");
    std::string rule = tz ? tz : "";
    if (!rule.empty() && rule.front() == ':')
        rule.erase(0, 1);
    return rule.empty() ? "UTC" : rule;
}

void NoteMissingSeriesZone(std::string_view name)
{
    if (name.empty())
        return;
    const std::string folder = ZoneFolder();
    Zones& zones = TheZones();
    // Every series of such a zone comes here as it is read; the first one is noted.
    {
        std::lock_guard<std::mutex> guard(zones.lock);
        if (zones.noted.count({MissingZone::Whose::Series, std::string(name), folder}) != 0)
            return;
    }
    std::string instead = ProcessClockName();
    std::lock_guard<std::mutex> guard(zones.lock);
    zones.NoteMissing(MissingZone::Whose::Series, std::string(name), folder, std::move(instead));
}

std::vector<MissingZone> TakeMissingZones()
{
    // A reader's zone that cannot be found is noted when it is first read, which a run that
    // shows no time at all may never do.
    ProcessZone();
    Zones& zones = TheZones();
    std::lock_guard<std::mutex> guard(zones.lock);
    return std::exchange(zones.missing, {});
}

} // namespace platform::runtime
