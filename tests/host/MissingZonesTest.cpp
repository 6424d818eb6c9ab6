// The zones the run's clocks could not find: told once each, in the run's language, naming the
// zone and the clock read instead; a whole run without zone data ends with its own code.
#include "host/MissingZones.h"
#include "host/ExitCodes.h"
#include "host/HostTexts.h"
#include "platform/runtime/TimeZone.h"

#include "HostRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace rt = platform::runtime;
namespace fs = std::filesystem;

class MissingZonesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        rt::TakeMissingZones();
    }
    void TearDown() override
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        rt::TakeMissingZones();
        host::SetTextLanguage("en");
    }
};

TEST_F(MissingZonesTest, EachZoneIsToldOnceNamingItAndTheClockReadInstead)
{
    const struct
    {
        const char* sLanguage;
        std::vector<std::string> vWords;
    } cases[] = {
        {"en",
         {"The time zone \"Mars/Phobos\" that TZ names is not in the zone data", "in UTC instead",
          "Recurring series made in the time zone \"Venus/Ishtar\\0/../x\" are read on this "
          "run's clock (UTC)",
          "apt-get install tzdata"}},
        {"de",
         {"Die Zeitzone \"Mars/Deimos\", die TZ nennt, fehlt in den Zonendaten",
          "stattdessen alle Zeiten in UTC",
          "Serien, die in der Zeitzone \"Venus/Maxwell\\0/../x\" angelegt wurden, werden auf der "
          "Uhr dieses Laufs (UTC) gelesen",
          "Installieren Sie die Zonendaten"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sLanguage);
        host::SetTextLanguage(c.sLanguage);
        const bool bGerman = std::string(c.sLanguage) == "de";
        host::MissingZones oZones;
        EXPECT_TRUE(oZones.TakeNew().empty());
        EXPECT_FALSE(oZones.Any());
        setenv("TZ", bGerman ? "Mars/Deimos" : "Mars/Phobos", 1);
        const std::string sSeries =
            std::string(bGerman ? "Venus/Maxwell" : "Venus/Ishtar") + std::string("\0/../x", 6);
        rt::NoteMissingSeriesZone(sSeries);
        rt::NoteMissingSeriesZone(sSeries);
        const auto vLines = oZones.TakeNew();
        ASSERT_EQ(vLines.size(), 2u);
        EXPECT_TRUE(oZones.Any());
        const std::string sText = host::MissingZonesText(vLines);
        for (const auto& sWord : c.vWords)
            EXPECT_NE(sText.find(sWord), std::string::npos) << sWord << " in " << sText;
        // Told once: neither a second look nor the same zones again give more lines.
        rt::NoteMissingSeriesZone(sSeries);
        EXPECT_TRUE(oZones.TakeNew().empty());
        EXPECT_TRUE(oZones.Any());
    }
}

TEST_F(MissingZonesTest, ARunWithoutZoneDataSaysSoAndEndsWithSix)
{
    const auto oRoot = fs::temp_directory_path() / ("tv-zones-" + std::to_string(::getpid()));
    fs::remove_all(oRoot);
    fs::create_directories(oRoot / "empty");
    const auto run = [&](const std::string& sEnv, const std::string& sLang) {
        return host_test::RunShell("LC_ALL= LC_MESSAGES= LANG=" + sLang + " XDG_CONFIG_HOME='" +
                                   (oRoot / "config").string() + "' " + sEnv + " '" +
                                   TV_TALLYMAN_PATH "' --export '" + (oRoot / "r.csv").string() +
                                   "'");
    };
    // The sample profile is made with the zone data: its series record Europe/Berlin.
    const auto oMade = run("TZ=Europe/Berlin", "C.UTF-8");
    ASSERT_EQ(oMade.exitCode, 0) << oMade.output;
    EXPECT_EQ(oMade.output.find("zone data"), std::string::npos) << oMade.output;
    const std::string sEmpty = (oRoot / "empty").string();
    const struct
    {
        std::string sEnv;
        const char* sLang;
        std::vector<std::string> vWords; ///< each in the output; none: no word of zones
    } cases[] = {
        {"TZDIR='" + sEmpty + "' TZ=Europe/Berlin",
         "C.UTF-8",
         {"The time zone \"Europe/Berlin\" that TZ names is not in the zone data (" + sEmpty + ")",
          "Recurring series made in the time zone \"Europe/Berlin\" are read on this run's "
          "clock (UTC)"}},
        {"TZDIR='" + sEmpty + "' TZ=Europe/Berlin",
         "de_DE.UTF-8",
         {"Die Zeitzone \"Europe/Berlin\", die TZ nennt, fehlt in den Zonendaten",
          "Serien, die in der Zeitzone \"Europe/Berlin\" angelegt wurden"}},
        {"TZ=Europe/Berln", "C.UTF-8", {"\"Europe/Berln\" that TZ names", "every time in UTC"}},
        {"TZDIR=/nowhere/zoneinfo TZ=CET-1CEST,M3.5.0,M10.5.0/3",
         "C.UTF-8",
         {"clock (CET-1CEST,M3.5.0,M10.5.0/3)", "(/nowhere/zoneinfo)"}},
        {"TZ=:Europe/Berlin", "C.UTF-8", {}},
        {"TZ=CET-1CEST,M3.5.0,M10.5.0/3", "C.UTF-8", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sEnv + " " + c.sLang);
        auto oRun = run(c.sEnv, c.sLang);
        // As one text: the terminal's lines wrap long sentences.
        for (std::size_t at; (at = oRun.output.find("\n  ")) != std::string::npos;)
            oRun.output.replace(at, 3, " ");
        EXPECT_EQ(oRun.exitCode, c.vWords.empty() ? 0 : host::ToInt(host::ExitCode::ZoneMissing))
            << oRun.output;
        for (const auto& sWord : c.vWords)
            EXPECT_NE(oRun.output.find(sWord), std::string::npos) << sWord << "\n" << oRun.output;
        if (c.vWords.empty()) {
            EXPECT_EQ(oRun.output.find("zone data"), std::string::npos) << oRun.output;
        }
    }
    // A missing zone is the least pressing of what a run can end with: an export that fails on
    // top of it ends the run with 4, and the zone is still told.
    const auto oBoth = host_test::RunShell(
        "LC_ALL= LC_MESSAGES= LANG=C.UTF-8 XDG_CONFIG_HOME='" + (oRoot / "config").string() +
        "' TZ=Europe/Berln '" TV_TALLYMAN_PATH "' --export '" +
        (oRoot / "missing" / "r.csv").string() + "'");
    EXPECT_EQ(oBoth.exitCode, host::ToInt(host::ExitCode::NotKept)) << oBoth.output;
    EXPECT_NE(oBoth.output.find("\"Europe/Berln\" that TZ names"), std::string::npos)
        << oBoth.output;
    fs::remove_all(oRoot);
}

} // namespace
