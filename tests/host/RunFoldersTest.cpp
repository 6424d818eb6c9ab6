// The note an earlier version of the host left beside the report definitions while --folder
// lent a template other folders: a start puts it back once, when its run has ended, and
// removes it. This version writes none (the run's folders never reach the file).
#include "host/RunFolders.h"
#include "host/HostTexts.h"
#include "platform/runtime/ReplacingFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& oFile)
{
    std::ifstream oIn(oFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& oFile, const std::string& sText)
{
    std::ofstream(oFile, std::ios::binary) << sText;
}

// Report definitions written by hand: templates and the folders each reads (as the file is
// written back: no blanks between the elements).
std::string Definitions(const std::string& sFirst, const std::string& sFirstFolders,
                        const std::string& sSecondFolders = "<Folder><EntryID>b</EntryID></Folder>",
                        const std::string& sSecond = "Other")
{
    return "<?xml version=\"1.0\"?>\n<Reports version=\"94\"><Report><Name>" + sFirst +
           "</Name><Folders>" + sFirstFolders + "</Folders></Report><Report><Name>" + sSecond +
           "</Name><Folders>" + sSecondFolders + "</Folders></Report></Reports>\n";
}

const std::string kOwn = "<Folder><EntryID>own</EntryID></Folder>";
const std::string kRun = "<Folder><EntryID>archiv</EntryID></Folder>";
const std::string kPicked = "<Folder><EntryID>picked</EntryID></Folder>";

// A note as the earlier version wrote it: the template's name as last seen, its own folders,
// the run's, the names of the templates and the copies made of it during the run.
std::string Note(const std::string& sTemplate, const std::vector<std::string>& vCopies = {})
{
    std::string sCopies;
    for (const auto& sCopy : vCopies)
        sCopies += "<Name>" + sCopy + "</Name>";
    return "<RunFolders template=\"" + sTemplate + "\"><Folders>" + kOwn +
           "</Folders><Run><Folders>" + kRun + "</Folders></Run><Names><Name>" + sTemplate +
           "</Name><Name>Other</Name></Names>" + "<Copies>" + sCopies + "</Copies></RunFolders>";
}

class RunFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host::SetTextLanguage("en");
        oFolder = fs::temp_directory_path() /
                  ("runfolders-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(oFolder);
        fs::create_directories(oFolder);
        oReports = oFolder / "reports.xml";
    }
    void TearDown() override
    {
        host::SetTextLanguage("en");
        fs::remove_all(oFolder);
    }

    bool Noted() const { return fs::exists(host::RunFoldersNote(oReports)); }
    // A start of the host: whatever a note of an ended run asks.
    std::string Start(bool bSettled = true)
    {
        std::ostringstream said;
        EXPECT_EQ(host::PutBackLeftRunFolders(oReports, said), bSettled) << said.str();
        return said.str();
    }

    fs::path oFolder;
    fs::path oReports;
};

TEST_F(RunFoldersTest, AStartPutsBackTheFoldersOfAnEndedRunsNoteOnceInTheHostsLanguage)
{
    for (const auto& [sLanguage, sSaid] :
         {std::pair<std::string, std::string>{"en", "\"Tasks\" has its own folders again"},
          {"de", "\"Tasks\" hat wieder ihre eigenen Ordner"}}) {
        SCOPED_TRACE(sLanguage);
        host::SetTextLanguage(sLanguage);
        WriteAll(oReports, Definitions("Tasks", kRun));
        WriteAll(host::RunFoldersNote(oReports), Note("Tasks"));
        const std::string sStart = Start();
        EXPECT_NE(sStart.find(sSaid), std::string::npos) << sStart;
        EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kOwn));
        EXPECT_FALSE(Noted());
        EXPECT_FALSE(fs::exists(oFolder / "reports.xml.lock"));
        // Once is enough: the next start is quiet and writes nothing.
        WriteAll(oReports, Definitions("Tasks", kRun));
        EXPECT_EQ(Start(), "");
        EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kRun));
    }
}

TEST_F(RunFoldersTest, TheTemplateAndItsCopiesAreFoundUnderTheNamesTheNoteGives)
{
    // The earlier version noted the template's name after each save: renamed to "Tasks2",
    // and copied as "Other" during the run.
    WriteAll(oReports, Definitions("Tasks2", kRun, kRun));
    WriteAll(host::RunFoldersNote(oReports), Note("Tasks2", {"Other"}));
    const std::string sSaid = Start();
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks2", kOwn, kOwn)) << sSaid;
    EXPECT_NE(sSaid.find("\"Tasks2\" has its own folders again"), std::string::npos) << sSaid;
    EXPECT_FALSE(Noted());
}

TEST_F(RunFoldersTest, FoldersGivenSinceAndDeletedTemplatesNeedNothingPutBack)
{
    struct Case
    {
        const char* sName;
        std::string sDefinitions;
    };
    for (const Case& c : {Case{"given other folders since", Definitions("Tasks", kPicked)},
                          Case{"deleted", Definitions("Other", kPicked, kOwn, "Journal")},
                          Case{"a new template under the old name", Definitions("Tasks", "")}}) {
        SCOPED_TRACE(c.sName);
        WriteAll(oReports, c.sDefinitions);
        WriteAll(host::RunFoldersNote(oReports), Note("Tasks"));
        EXPECT_EQ(Start(), "");
        EXPECT_EQ(ReadAll(oReports), c.sDefinitions);
        EXPECT_FALSE(Noted());
    }
}

TEST_F(RunFoldersTest, ANoteStaysOnlyWhileTheFileCannotBeWritten)
{
    WriteAll(oReports, Definitions("Tasks", kRun));
    WriteAll(host::RunFoldersNote(oReports), Note("Tasks"));
    platform::runtime::ReplacingFile::FailNextWriteForTesting();
    const std::string sFailed = Start(false);
    EXPECT_NE(sFailed.find("\"Tasks\" could not get its own folders back"), std::string::npos)
        << sFailed;
    EXPECT_TRUE(Noted());
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kRun));
    // Once the disk takes it, the next start puts the folders back; the one after is quiet.
    const std::string sSaid = Start();
    EXPECT_NE(sSaid.find("\"Tasks\" has its own folders again"), std::string::npos) << sSaid;
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kOwn));
    EXPECT_FALSE(Noted());
    EXPECT_EQ(Start(), "");
}

TEST_F(RunFoldersTest, WithoutDefinitionsOrWithAnOlderNoteThereIsNothingToPutBack)
{
    // A run that ended before the window saved any definitions.
    WriteAll(host::RunFoldersNote(oReports), Note("(Standard)"));
    EXPECT_EQ(Start(), "");
    EXPECT_FALSE(Noted());
    // A note without the run's folders (as the oldest hosts wrote it) cannot tell the run's
    // folders from folders given since: it goes, the file untouched.
    WriteAll(host::RunFoldersNote(oReports),
             "<RunFolders template=\"Tasks\"><Folders>" + kRun + "</Folders></RunFolders>");
    WriteAll(oReports, Definitions("Tasks", kPicked));
    EXPECT_EQ(Start(), "");
    EXPECT_FALSE(Noted());
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kPicked));
}

TEST_F(RunFoldersTest, TheNoteOfARunThatLivesIsLeftToItAndPutBackOnceItEnded)
{
    WriteAll(oReports, Definitions("Tasks", kRun));
    WriteAll(host::RunFoldersNote(oReports), Note("Tasks"));
    {
        // The earlier version's run holds its lock while it lives.
        const int fd = ::open((oFolder / "reports.xml.lock").c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(Start(), "");
        EXPECT_TRUE(Noted());
        EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kRun));
        ::close(fd);
    }
    // It was killed: its lock went with it, and the next start puts the folders back.
    const std::string sSaid = Start();
    EXPECT_NE(sSaid.find("\"Tasks\" has its own folders again"), std::string::npos) << sSaid;
    EXPECT_EQ(ReadAll(oReports), Definitions("Tasks", kOwn));
    EXPECT_FALSE(Noted());
}

} // namespace
