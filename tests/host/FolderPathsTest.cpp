#include "host/FolderPaths.h"
#include "host/HostOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

TEST(FolderPathsTest, FolderOptionsRepeatInOrder)
{
    const auto o = host::ParseOptions({"--folder", "A/B", "--template", "T", "--folder", "C"});
    EXPECT_EQ(o.vFolders, (std::vector<std::string>{"A/B", "C"}));
    EXPECT_TRUE(host::ParseOptions({}).vFolders.empty());
    EXPECT_THROW(host::ParseOptions({"--folder"}), std::invalid_argument);
}

TEST(FolderPathsTest, PathsSplitAtSlashesThatAreNotEscaped)
{
    struct Case
    {
        std::string sPath;
        std::vector<std::string> vNames;
    };
    const std::vector<Case> vCases = {
        {"Persönliche Ordner/Kalender", {"Persönliche Ordner", "Kalender"}},
        {"Archiv", {"Archiv"}},
        {"A\\/B/C", {"A/B", "C"}},
        {"A\\\\/B", {"A\\", "B"}},
        {"a\\\\\\/b/c d/e", {"a\\/b", "c d", "e"}},
    };
    for (const auto& c : vCases)
        EXPECT_EQ(host::SplitFolderPath(c.sPath), c.vNames) << c.sPath;
}

TEST(FolderPathsTest, MalformedPathsAreRefused)
{
    for (const char* sPath : {"", "/A", "A/", "A//B", "A\\x", "A\\", "\\"})
        EXPECT_THROW(host::SplitFolderPath(sPath), std::invalid_argument) << sPath;
}

TEST(FolderPathsTest, FoldersAreTheSameInWhateverOrder)
{
    const std::string a = "<Folder><EntryID>a</EntryID><StoreID>s</StoreID></Folder>";
    const std::string b = "<Folder><EntryID>b</EntryID><StoreID>s</StoreID></Folder>";
    const std::string bOtherStore = "<Folder><EntryID>b</EntryID><StoreID>t</StoreID></Folder>";
    struct Case
    {
        std::string sFirst;
        std::string sSecond;
        bool bSame;
    };
    for (const auto& c : std::vector<Case>{
             {"<Folders>" + a + b + "</Folders>", "<Folders>" + b + a + "</Folders>", true},
             {"<Folders>" + a + b + "</Folders>", "<Folders>" + a + "</Folders>", false},
             {"<Folders>" + b + "</Folders>", "<Folders>" + bOtherStore + "</Folders>", false},
             {"<Folders/>", "", true},
             {"<Folders/>", "<Folders>" + a + "</Folders>", false},
         })
        EXPECT_EQ(host::SameFolders(c.sFirst, c.sSecond), c.bSame)
            << c.sFirst << " / " << c.sSecond;
}

TEST(FolderPathsTest, FoldersArePutBackOnlyOverTheFoldersTheyMayReplace)
{
    namespace fs = std::filesystem;
    const fs::path oFile =
        fs::temp_directory_path() / ("folderpaths-" + std::to_string(::getpid()) + "-reports.xml");
    const std::string sOwn = "<Folders><Folder><EntryID>own</EntryID></Folder></Folders>";
    const std::string sRun = "<Folders><Folder><EntryID>run</EntryID></Folder></Folders>";
    const auto File = [](const std::string& sFolders) {
        return "<?xml version=\"1.0\"?>\n<Reports version=\"94\"><Report><Name>T</Name>" +
               sFolders + "<Fields/></Report></Reports>\n";
    };
    struct Case
    {
        const char* sName;
        std::string sNow;   // the template's folders in the file
        std::string sName2; // the template to give its own folders back
        host::FoldersRestored eDone;
        std::string sAfter; // the template's folders afterwards
    };
    const std::string sPicked = "<Folders><Folder><EntryID>picked</EntryID></Folder></Folders>";
    for (const auto& c : std::vector<Case>{
             {"the run's folders", sRun, "T", host::FoldersRestored::Written, sOwn},
             {"folders picked since", sPicked, "T", host::FoldersRestored::NotOver, sPicked},
             {"its own already", sOwn, "T", host::FoldersRestored::Unchanged, sOwn},
             {"no such template", sRun, "U", host::FoldersRestored::NoTemplate, sRun},
         }) {
        SCOPED_TRACE(c.sName);
        std::ofstream(oFile, std::ios::binary) << File(c.sNow);
        EXPECT_EQ(host::RestoreTemplateFolders(oFile, c.sName2, sOwn, sRun), c.eDone);
        std::ifstream oIn(oFile, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(oIn), {}), File(c.sAfter));
    }
    fs::remove(oFile);
}

} // namespace
