// A store that another program damages and mends while the host runs: the read after the
// damage says so, and the read after the mend reads the whole store again, in the same run.
#include "HostProcess.h"
#include "HostRunFixture.h"
#include "host/HostTexts.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using host_test::HostProcess;

// Runs SQL on a file as another program would; the first column of the last row, if any.
std::string Sql(const fs::path& oFile, const std::string& sSql)
{
    sqlite3* pDb = nullptr;
    EXPECT_EQ(sqlite3_open(oFile.c_str(), &pDb), SQLITE_OK);
    std::string sValue;
    char* pError = nullptr;
    EXPECT_EQ(sqlite3_exec(
                  pDb, sSql.c_str(),
                  [](void* pOut, int nColumns, char** aValues, char**) {
                      std::string sRow;
                      for (int i = 0; i < nColumns; ++i)
                          sRow += (i ? "|" : "") + std::string(aValues[i] ? aValues[i] : "");
                      *static_cast<std::string*>(pOut) = sRow;
                      return 0;
                  },
                  &sValue, &pError),
              SQLITE_OK)
        << (pError ? pError : "") << " in " << sSql;
    sqlite3_free(pError);
    sqlite3_close(pDb);
    return sValue;
}

// The output with the lines that the host wrapped at its width joined again.
std::string Unwrapped(std::string s)
{
    for (auto at = s.find("\n  "); at != std::string::npos; at = s.find("\n  ", at))
        s.replace(at, 3, " ");
    return s;
}

class StoreMendedRunTest : public host_test::HostRunFixture
{
protected:
    void TearDown() override
    {
        host::SetTextLanguage("en");
        HostRunFixture::TearDown();
    }
};

// One interactive run on the sample; another program writes a series' start date the store
// cannot read: the refresh says the store file is damaged and reads nothing. The program writes
// the date back: the next refresh reads everything again, and another program's checkpoint is
// not held up in between.
TEST_F(StoreMendedRunTest, ARefreshReadsTheStoreAgainOnceAnotherProgramMendedIt)
{
    for (const std::string sLanguage : {"en", "de"}) {
        SCOPED_TRACE(sLanguage);
        host::SetTextLanguage(sLanguage);
        const fs::path oRun = oRoot / sLanguage;
        fs::create_directories(oRun);
        HostProcess oHost(oRun, oRun / "out.txt", "--lang " + sLanguage + " --interactive");
        ASSERT_TRUE(oHost.WaitForNextPrompt()) << oHost.Output();
        const std::string sFirst = oHost.Output();
        // The store and the series: the first of the calendar's series.
        const fs::path oStore = [&] {
            const fs::path oProfile = oRun / "Kestrova" / "Tallyman" / "SampleProfile";
            return oProfile / Sql(oProfile / "profile.db",
                                  "SELECT file_name FROM stores WHERE is_default = 1");
        }();
        const std::string sSeries =
            Sql(oStore, "SELECT MIN(r.item_id) FROM recurrence r JOIN items i ON i.id = "
                        "r.item_id JOIN folders f ON f.id = i.folder_id WHERE f.container_class "
                        "= 'IPF.Appointment'");
        ASSERT_FALSE(sSeries.empty());
        const std::string sDate =
            Sql(oStore, "SELECT start_date FROM recurrence WHERE item_id = " + sSeries);
        // What the first read read: every item of the folder.
        const std::string sCount = host::Say(host::HostText::ReadCount);
        const auto nAt = sFirst.rfind(sCount.substr(0, sCount.find("#0")));
        ASSERT_NE(nAt, std::string::npos) << sFirst;
        const std::string sReadAll = sFirst.substr(nAt, sFirst.find('\n', nAt) - nAt);
        ASSERT_NE(sReadAll, host::Say(host::HostText::ReadCount, {"0", "0"}));

        Sql(oStore, "UPDATE recurrence SET start_date = 'not a date' WHERE item_id = " + sSeries);
        std::size_t nFrom = oHost.Output().size();
        ASSERT_TRUE(oHost.Type("refresh\n") && oHost.WaitForNextPrompt());
        const std::string sDamaged = "\n" + oHost.Output().substr(nFrom);
        const std::string sDamagedText = host::Say(host::HostText::UnreadDamaged, {"#"});
        EXPECT_NE(Unwrapped(sDamaged).find(sDamagedText.substr(0, sDamagedText.find('('))),
                  std::string::npos)
            << sDamaged;
        EXPECT_NE(sDamaged.find("\n" + host::Say(host::HostText::ReadCount, {"0", "0"}) + "\n"),
                  std::string::npos)
            << sDamaged;
        EXPECT_EQ(Sql(oStore, "PRAGMA wal_checkpoint(TRUNCATE)"), "0|0|0");

        Sql(oStore,
            "UPDATE recurrence SET start_date = '" + sDate + "' WHERE item_id = " + sSeries);
        nFrom = oHost.Output().size();
        ASSERT_TRUE(oHost.Type("refresh\n") && oHost.WaitForNextPrompt());
        const std::string sMended = "\n" + oHost.Output().substr(nFrom);
        EXPECT_NE(sMended.find("\n" + sReadAll + "\n"), std::string::npos) << sMended;
        EXPECT_EQ(sMended.find(sDamagedText.substr(0, sDamagedText.find('('))), std::string::npos)
            << sMended;
        EXPECT_EQ(Sql(oStore, "PRAGMA wal_checkpoint(TRUNCATE)"), "0|0|0");
        oHost.Type("quit\n");
        oHost.CloseInput();
        oHost.Wait();
    }
}

} // namespace
