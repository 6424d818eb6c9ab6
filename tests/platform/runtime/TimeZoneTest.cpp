#include "platform/runtime/TimeZone.h"
#include "platform/runtime/detail/TzRule.h"

#include "RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::runtime::test {

namespace {

class TimeZoneTest : public RuntimeFixture
{
protected:
    void TearDown() override
    {
        unsetenv("TZDIR");
        Tz("Europe/Berlin");
        TakeMissingZones();
        RuntimeFixture::TearDown();
    }

    // TZ as given; nothing unsets it.
    static void Tz(const std::optional<std::string>& tz)
    {
        if (tz)
            setenv("TZ", tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

// The offset the C library gives for the process's TZ at an instant: a reader of the zone
// files and of TZ rule texts of its own.
long CLibraryOffset(std::int64_t utc)
{
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    return localtime_r(&t, &tm) ? tm.tm_gmtoff : -1;
}

// Every hour of 2026 and 2027, and a stretch of hours in years far from now, where the zone
// files' last rule continues.
std::vector<std::int64_t> Instants()
{
    std::vector<std::int64_t> all;
    const std::int64_t from2026 = 1767225600; // 2026-01-01 00:00 UTC
    for (std::int64_t h = 0; h < 2 * 366 * 24; ++h)
        all.push_back(from2026 + h * 3600);
    for (const std::int64_t year :
         {-2208988800LL /* 1900 */, 4102444800LL /* 2100 */, 253370764800LL /* 9999 */})
        for (std::int64_t h = 0; h < 366 * 24; h += 7)
            all.push_back(year + h * 3600);
    return all;
}

} // namespace

TEST_F(TimeZoneTest, TheProcesssZoneReadsTzAsTheCLibraryDoes)
{
    const std::optional<std::string> values[] = {
        "Europe/Berlin",
        ":Europe/Berlin",
        "/usr/share/zoneinfo/America/New_York",
        // Zones whose rules changed after 2022, and zones newer than that.
        "America/Mexico_City",
        "Asia/Almaty",
        "America/Ciudad_Juarez",
        "America/Coyhaique",
        // Rule texts, which no zone file holds.
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "<+0330>-3:30",
        "AEST-10AEDT,M10.1.0,M4.1.0/3",
        "EST5EDT",
        "right/Europe/Berlin",
        // No zone: the system's setting; an empty TZ and a name no file has: UTC.
        std::nullopt,
        "",
        "Mars/Olympus_Mons",
    };
    const auto instants = Instants();
    for (const auto& tz : values) {
        SCOPED_TRACE(tz ? "TZ=" + *tz : std::string("TZ not set"));
        Tz(tz);
        const TimeZone& zone = ProcessZone();
        int wrong = 0;
        for (const std::int64_t t : instants) {
            const long expected = CLibraryOffset(t);
            if (zone.OffsetAt(t) != expected && ++wrong <= 3)
                ADD_FAILURE() << "at " << t << ": " << zone.OffsetAt(t) << " for " << expected;
            // Every time the zone shows once comes back to its instant.
            const std::int64_t wall = zone.WallClockOf(t);
            if (zone.WallClockOf(t - 7200) == wall - 7200 &&
                zone.WallClockOf(t + 7200) == wall + 7200) {
                EXPECT_EQ(zone.UtcOf(wall), t);
            }
        }
    }
}

TEST_F(TimeZoneTest, RepeatedTimesGiveTheEarlierInstantAndSkippedOnesTheOldOffset)
{
    const struct
    {
        const char* tz;
        std::int64_t wall; ///< seconds of the zone's wall clock
        std::int64_t utc;
    } cases[] = {
        // 2027-03-28 02:30 in Berlin does not exist: read at +01:00, 01:30 UTC (03:30 CEST).
        {"Europe/Berlin", 1806201000, 1806197400},
        // 2027-10-31 02:30 occurs twice: the first, at +02:00.
        {"Europe/Berlin", 1824949800, 1824942600},
        // The same through the rule text.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1806201000, 1806197400},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1824949800, 1824942600},
        // Santiago skips midnight: 2026-09-06 00:30 read at -04:00.
        {"America/Santiago", 1788654600, 1788669000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        Tz(c.tz);
        EXPECT_EQ(ProcessZone().UtcOf(c.wall), c.utc);
    }
}

TEST_F(TimeZoneTest, OnlyNamesInsideTheZoneDataAreZones)
{
    for (const char* name : {"Europe/Berlin", "Asia/Calcutta", "America/Ciudad_Juarez",
                             "America/Coyhaique", "UTC", "EST5EDT"})
        EXPECT_NE(FindZone(name), nullptr) << name;
    for (const char* name :
         {"", "Mars/Olympus_Mons", "/usr/share/zoneinfo/Europe/Berlin", "../zoneinfo/UTC",
          "Europe/./Berlin", "Europe", "zone.tab", "tzdata.zi", "Fixed/UTC+05:00",
          "CET-1CEST,M3.5.0,M10.5.0/3", "Europe/Berlin/"})
        EXPECT_EQ(FindZone(name), nullptr) << name;
    // A name is all of its bytes: one holding a NUL (as a store's zone text can) is no zone,
    // also where the part before it is one.
    for (const std::string& name :
         {std::string("Europe/Berlin\0/../x", 19), std::string("Europe/Berlin\0", 14),
          std::string("\0UTC", 4), std::string("Europe/Berlin\n")}) {
        EXPECT_EQ(FindZone(name), nullptr) << name.size();
        EXPECT_EQ(CanonicalZoneName(name), "") << name.size();
    }
    EXPECT_EQ(CanonicalZoneName("Asia/Calcutta"), "Asia/Kolkata");
    EXPECT_EQ(CanonicalZoneName("Europe/Kiev"), "Europe/Kyiv");
    EXPECT_EQ(CanonicalZoneName("Europe/Berlin"), "Europe/Berlin");
    EXPECT_EQ(CanonicalZoneName("Mars/Olympus_Mons"), "");
}

TEST_F(TimeZoneTest, ANamedZoneHasTheRulesOfTheSameZoneAsTz)
{
    const auto instants = Instants();
    for (const char* name : {"America/Mexico_City", "Africa/Cairo", "Pacific/Fiji", "America/Nuuk",
                             "Asia/Kathmandu", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(name);
        Tz(name);
        const TimeZone* zone = FindZone(name);
        ASSERT_NE(zone, nullptr);
        Tz("Asia/Tokyo");
        const TimeZone& tokyo = ProcessZone();
        EXPECT_EQ(tokyo.OffsetAt(instants.front()), 9 * 3600);
        int wrong = 0;
        Tz(name);
        for (const std::int64_t t : instants)
            if (zone->OffsetAt(t) != CLibraryOffset(t) && ++wrong <= 3)
                ADD_FAILURE() << "at " << t << ": " << zone->OffsetAt(t);
    }
}

} // namespace platform::runtime::test

namespace platform::runtime::test {

TEST_F(TimeZoneTest, AChangeOfTzTakesEffectAtOnce)
{
    // TZ set without telling the C library (no tzset): the next conversion reads it anyway.
    const std::int64_t summer2026 = 1783080000; // 2026-07-03 12:00 UTC
    const struct
    {
        const char* tz;
        std::int64_t offset;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 7200}, {"<+0330>-3:30", 12600}, {"Asia/Tokyo", 32400},
        {"America/Mexico_City", -21600},      {"<-05>5", -18000},      {"Europe/Berlin", 7200},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(ProcessZone().OffsetAt(summer2026), c.offset) << c.tz;
    }
}

TEST_F(TimeZoneTest, WhileAHoldLivesTheZoneItFoundStaysAndAfterItTzCountsAgain)
{
    const std::int64_t summer2026 = 1783080000; // 2026-07-03 12:00 UTC
    Tz("Asia/Tokyo");
    {
        const ProcessZoneHold outer;
        setenv("TZ", "America/Mexico_City", 1);
        EXPECT_EQ(ProcessZone().OffsetAt(summer2026), 32400);
        {
            // An inner hold keeps the outer one's zone, and its end does not end the outer.
            const ProcessZoneHold inner;
            EXPECT_EQ(ProcessZone().OffsetAt(summer2026), 32400);
        }
        EXPECT_EQ(ProcessZone().OffsetAt(summer2026), 32400);
    }
    EXPECT_EQ(ProcessZone().OffsetAt(summer2026), -21600);
    // A hold made on another thread leaves this one's zone alone.
    std::thread([] {
        const ProcessZoneHold other;
        setenv("TZ", "Europe/Berlin", 1);
    }).join();
    EXPECT_EQ(ProcessZone().OffsetAt(summer2026), 7200);
}

TEST_F(TimeZoneTest, NowIsTheWallClockOfTheProcesssZone)
{
    SetClock({});
    // Kiritimati is 14 hours ahead of UTC, Pago Pago 11 hours behind: 25 hours apart.
    Tz("Pacific/Kiritimati");
    const double east = Now().Linear();
    Tz("Pacific/Pago_Pago");
    const double west = Now().Linear();
    EXPECT_NEAR((east - west) * 24.0, 25.0, 0.01);
    Tz("UTC");
    const double utc = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
    EXPECT_NEAR(Now().Linear(), utc, 5.0 / 86400.0);
}

} // namespace platform::runtime::test

namespace platform::runtime::test {

TEST_F(TimeZoneTest, RuleTextsAreToldFromZoneNames)
{
    for (const char* rule :
         {"CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30", "EST5EDT", "EST5",
          "AEST-10AEDT,M10.1.0,M4.1.0/3", "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",
          "XXX3YYY,J60/2,300/-3:30", "utc0", "NZST-12:00:00NZDT-13,M9.5.0,M4.1.0/3"})
        EXPECT_TRUE(detail::IsPosixRule(rule)) << rule;
    for (const char* name :
         {"Europe/Berlin", "Europe/Berln", "Mars/Olympus_Mons", "UTC", "CET", "", "5", "EST", "ES5",
          "EST5EDT,M3.2.0", "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
          "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,J0,J365", "EST5EDT,M3.2.0,M11.1.0 ", "EST25", "<AB>3",
          "/usr/share/zoneinfo/UTC", "EST5EDT4,M3.2.0/2,M11.1.0/2x"})
        EXPECT_FALSE(detail::IsPosixRule(name)) << name;
}

TEST_F(TimeZoneTest, AZoneThatCannotBeFoundIsReadAsUtcAndNotedOnce)
{
    TakeMissingZones();
    const std::int64_t summer2026 = 1783080000; // 2026-07-03 12:00 UTC
    const auto empty = std::filesystem::temp_directory_path() / "tv-no-zone-data";
    std::filesystem::create_directories(empty);
    // Files that hold no zone data, by path and by a name inside a zone data folder: the C
    // library would read each as UTC without a word.
    std::ifstream zoneFile("/usr/share/zoneinfo/Europe/Berlin", std::ios::binary);
    const std::string berlin{std::istreambuf_iterator<char>(zoneFile), {}};
    ASSERT_GT(berlin.size(), 200u);
    const auto junkFolder = empty / "junk";
    std::filesystem::create_directories(junkFolder);
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(junkFolder / name, std::ios::binary) << bytes;
        return (junkFolder / name).string();
    };
    const std::string cutShort = write("cut-short", berlin.substr(0, 100));
    const std::string cutBeforeRule =
        write("cut-before-rule", berlin.substr(0, berlin.size() - 20));
    const std::string tzifJunk = write("tzif-junk", "TZif" + std::string(200, 'x'));
    const std::string header = write("header-only", berlin.substr(0, 44));
    const std::string whole = write("whole", berlin);
    const std::string text = write("text", "Europe/Berlin\n");
    const struct
    {
        const char* tzdir; ///< nullptr: not set
        const char* tz;
        std::int64_t offset;
        bool missing;
    } cases[] = {
        {nullptr, "Europe/Berln", 0, true},
        {nullptr, ":Mars/Olympus_Mons", 0, true},
        {nullptr, "/nowhere/Europe/Berlin", 0, true},
        {nullptr, "Europe/Berlin", 7200, false},
        {nullptr, "CET-1CEST,M3.5.0,M10.5.0/3", 7200, false},
        {nullptr, "", 0, false},
        {nullptr, "UTC", 0, false},
        // No zone data at all: names cannot be found, rule texts and paths still read.
        {empty.c_str(), "Europe/Berlin", 0, true},
        {empty.c_str(), ":Asia/Tokyo", 0, true},
        {empty.c_str(), "CET-1CEST,M3.5.0,M10.5.0/3", 7200, false},
        {empty.c_str(), "/usr/share/zoneinfo/Asia/Tokyo", 32400, false},
        {empty.c_str(), "UTC", 0, false},
        {"/nowhere/zoneinfo", "America/New_York", 0, true},
        {"/nowhere/zoneinfo", "EST5EDT", -14400, false},
        {nullptr, "/etc/passwd", 0, true},
        {nullptr, cutShort.c_str(), 0, true},
        {nullptr, cutBeforeRule.c_str(), 0, true},
        {nullptr, tzifJunk.c_str(), 0, true},
        {nullptr, header.c_str(), 0, true},
        {nullptr, text.c_str(), 0, true},
        {nullptr, whole.c_str(), 7200, false},
        {empty.c_str(), "junk/tzif-junk", 0, true},
        {empty.c_str(), "junk/text", 0, true},
        {empty.c_str(), "junk/whole", 7200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("TZDIR=") + (c.tzdir ? c.tzdir : "(not set)") + " TZ=" + c.tz);
        if (c.tzdir)
            setenv("TZDIR", c.tzdir, 1);
        else
            unsetenv("TZDIR");
        // Asked twice, told once.
        for (int round = 0; round < 2; ++round) {
            Tz(c.tz);
            EXPECT_EQ(ProcessZone().OffsetAt(summer2026), c.offset);
            const auto missing = TakeMissingZones();
            if (!c.missing || round == 1) {
                EXPECT_TRUE(missing.empty());
                continue;
            }
            ASSERT_EQ(missing.size(), 1u);
            EXPECT_EQ(missing[0].whose, MissingZone::Whose::Reader);
            EXPECT_EQ(missing[0].name, c.tz);
            EXPECT_EQ(missing[0].folder, c.tzdir ? c.tzdir : "/usr/share/zoneinfo");
            EXPECT_EQ(missing[0].instead, "UTC");
            EXPECT_EQ(ProcessClockName(), "UTC");
        }
    }
    std::filesystem::remove_all(empty);
}

TEST_F(TimeZoneTest, ASeriesZoneThatCannotBeFoundIsNotedOnceWithTheReadersClock)
{
    TakeMissingZones();
    const struct
    {
        const char* tz;
        std::string zone;
        const char* instead;
    } cases[] = {
        {"Asia/Tokyo", "Mars/Olympus_Mons", "Asia/Tokyo"},
        {":Asia/Calcutta", "Europe/Berln", "Asia/Kolkata"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "Mars/Tharsis", "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"Europe/Berln", "Mars/Hellas", "UTC"},
        {"Europe/Berlin", std::string("Europe/Berlin\0/../x", 19), "Europe/Berlin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        Tz(c.tz);
        TakeMissingZones();
        NoteMissingSeriesZone(c.zone);
        NoteMissingSeriesZone(c.zone);
        NoteMissingSeriesZone("");
        const auto missing = TakeMissingZones();
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].whose, MissingZone::Whose::Series);
        EXPECT_EQ(missing[0].name, c.zone);
        EXPECT_EQ(missing[0].instead, c.instead);
        NoteMissingSeriesZone(c.zone);
        EXPECT_TRUE(TakeMissingZones().empty());
    }
}

} // namespace platform::runtime::test

namespace platform::runtime::test {

// Calls check(zone, change, before, after) for each change of 2026 and 2027 of five zones, as
// the C library finds them (the instant of the change and the offsets before and after it),
// with TZ naming the zone; answers how many changes there were.
template <typename Check>
int ForEachChange(const Check& check)
{
    int changes = 0;
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                             "America/Santiago", "Pacific/Chatham"}) {
        SCOPED_TRACE(name);
        setenv("TZ", name, 1);
        tzset();
        const TimeZone& zone = ProcessZone();
        const std::int64_t from2026 = 1767225600;
        for (std::int64_t t = from2026; t < from2026 + 2 * 366 * 86400; t += 900) {
            const long before = CLibraryOffset(t - 900);
            const long after = CLibraryOffset(t);
            if (before == after)
                continue;
            // The change lies in (t - 900, t]: find its second.
            std::int64_t change = t;
            while (CLibraryOffset(change - 1) != before)
                --change;
            SCOPED_TRACE(change);
            check(zone, change, before, after);
            ++changes;
        }
    }
    return changes;
}

TEST_F(TimeZoneTest, ATimeAroundAChangeGivesItsInstantWhateverWasAskedBefore)
{
    // A time the change repeats gives the earlier instant and one it skips the offset from
    // before, also right after instants on the other side of the change were asked for.
    int checked = 0;
    const int changes = ForEachChange([&checked](const TimeZone& zone, std::int64_t change,
                                                 long before, long after) {
        const std::int64_t low = change + std::min(before, after);
        const std::int64_t high = change + std::max(before, after);
        for (std::int64_t wall = low; wall < high; wall += 600) {
            for (const std::int64_t warm : {change + 7200, change - 7200, change}) {
                zone.OffsetAt(warm);
                EXPECT_EQ(zone.UtcOf(wall), wall - before) << "after " << warm;
                ++checked;
            }
        }
    });
    EXPECT_GT(changes, 10);
    EXPECT_GT(checked, 100);
}

TEST_F(TimeZoneTest, AStretchEndsAtTheChangeAndTheNextStartsThere)
{
    // A stretch answers every time in it with one offset: the one of the instants before a
    // change ends at the change and the one from the change on starts there; of wall-clock
    // times, the stretch of the old offset reaches to the end of the repeated or skipped hour,
    // as UtcOf reads those times with the old offset. Asked in both orders, so that what a zone
    // kept from the last question cannot answer the next one.
    const int changes = ForEachChange([](const TimeZone& zone, std::int64_t change, long before,
                                         long after) {
        const std::int64_t high = change + std::max(before, after);
        for (const bool bLaterFirst : {false, true}) {
            if (bLaterFirst)
                zone.UtcStretch(change);
            const auto pre = zone.UtcStretch(change - 1);
            const auto at = zone.UtcStretch(change);
            EXPECT_LE(pre.from, change - 1);
            EXPECT_EQ(pre.to, change);
            EXPECT_EQ(pre.offset, before);
            EXPECT_EQ(at.from, change);
            EXPECT_GT(at.to, change);
            EXPECT_EQ(at.offset, after);

            if (bLaterFirst)
                zone.WallStretch(high);
            const auto wallPre = zone.WallStretch(high - 1);
            const auto wallOn = zone.WallStretch(high);
            EXPECT_LE(wallPre.from, high - 1);
            EXPECT_EQ(wallPre.to, high);
            EXPECT_EQ(wallPre.offset, before);
            EXPECT_EQ(wallOn.from, high);
            EXPECT_EQ(wallOn.offset, after);
        }
    });
    EXPECT_GT(changes, 10);
}

} // namespace platform::runtime::test
