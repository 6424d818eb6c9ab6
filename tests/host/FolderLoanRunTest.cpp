// --folder as a person runs it: the folders it gives are the run's and never reach
// reports.xml, whatever the template names that the profile lacks; a template the person
// gives those folders keeps them.
#include "HostRunFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using host_test::ReadAll;
using host_test::WriteAll;

// The Report element of the template sName in a definitions text, by plain search.
std::string ReportOf(const std::string& sXml, const std::string& sName)
{
    const auto nName = sXml.find("<Name>" + sName + "</Name>");
    if (nName == std::string::npos)
        return {};
    const auto nStart = sXml.rfind("<Report>", nName);
    return sXml.substr(nStart, sXml.find("</Report>", nName) + 9 - nStart);
}

// A definitions text without the column widths: the window's close saves the widths the
// columns have, fitted to what the run read.
std::string WithoutWidths(const std::string& sXml)
{
    return std::regex_replace(sXml, std::regex("<Width>-?[0-9]+</Width>"), "<Width/>");
}

// The report's "Read: n of m" line.
std::string ReadLine(const std::string& sOutput)
{
    std::smatch m;
    return std::regex_search(sOutput, m, std::regex("(Read|Gelesen): [0-9]+ (of|von) [0-9]+"))
               ? m.str()
               : std::string("(no read)");
}

class FolderLoanRunTest : public host_test::HostRunFixture
{
protected:
    fs::path Settings() const { return oRoot / "Kestrova" / "Tallyman"; }
    fs::path Reports() const { return Settings() / "reports.xml"; }
    host_test::RunResult RunWith(const std::string& sArgs, const std::string& sAnswers) const
    {
        const fs::path oAnswers = oRoot / "answers.txt";
        WriteAll(oAnswers, sAnswers);
        return Run(sArgs + " --answers '" + oAnswers.string() + "'");
    }
    // A copy of the sample profile lacking the default store's folders that sWhere selects.
    fs::path ProfileLacking(const std::string& sName, const std::string& sWhere) const
    {
        const fs::path oProfile = oRoot / ("lacks " + sName);
        fs::remove_all(oProfile);
        fs::copy(Settings() / "SampleProfile", oProfile, fs::copy_options::recursive);
        fs::remove(oProfile / "tallyman.lock");
        const std::string sFolders = "(SELECT id FROM folders WHERE " + sWhere + ")";
        const auto r =
            host_test::RunShell("sqlite3 \"" + (oProfile / "store1.db").string() +
                                "\" \"DELETE FROM items WHERE folder_id IN " + sFolders +
                                "; DELETE FROM user_fields WHERE folder_id IN " + sFolders +
                                "; DELETE FROM folders WHERE " + sWhere + "\"");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return oProfile;
    }
};

TEST_F(FolderLoanRunTest, ATemplateNamingAFolderTheProfileLacksKeepsItsOwnFoldersAfterARunOfOthers)
{
    struct Case
    {
        const char* sLanguage;
        std::string sTemplate;
        std::string sLacks; // the default store's folders the profile lacks ("": none)
        const char* sRunFolder;
        std::string sFullRead; // what a plain run of the template reads on the full profile
    };
    for (const Case& c : std::vector<Case>{
             {"en", "Tasks by Status", "", "Archiv/Aufgaben", "Read: 600 of 600"},
             {"de", "Aufgaben nach Status", "", "Archiv/Aufgaben", "Gelesen: 600 von 600"},
             {"en", "Project Hours", "name = 'Projekte'", "Archiv/Kalender", ""},
             {"de", "Projektzeiten", "name = 'Projekte'", "Archiv/Kalender", ""},
         }) {
        SCOPED_TRACE(std::string(c.sLanguage) + ", " + c.sTemplate);
        fs::remove_all(oRoot / "Kestrova");
        const std::string sLang = std::string("--lang ") + c.sLanguage;
        ASSERT_EQ(RunWith(sLang + " --template '" + c.sTemplate + "'", "exit\n").exitCode, 0);
        std::string sBefore = ReadAll(Reports());
        std::string sProfile;
        if (c.sLacks.empty()) {
            // A folder of a store this profile does not hold, beside the template's own.
            const std::string sReport = ReportOf(sBefore, c.sTemplate);
            ASSERT_NE(sReport, "");
            std::string sChanged = sReport;
            sChanged.insert(sChanged.find("</Folders>"),
                            "<Folder><EntryID>00FOREIGNFOLDER</EntryID><StoreID>00FOREIGNSTORE"
                            "</StoreID></Folder>");
            sBefore.replace(sBefore.find(sReport), sReport.size(), sChanged);
            WriteAll(Reports(), sBefore);
        } else {
            sProfile = " --profile '" + ProfileLacking("projects", c.sLacks).string() + "'";
        }
        const auto r = RunWith(sLang + sProfile + " --template '" + c.sTemplate + "' --folder '" +
                                   c.sRunFolder + "'",
                               "exit\n");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // The template holds its own folders, the one the profile lacks among them.
        EXPECT_EQ(WithoutWidths(ReadAll(Reports())), WithoutWidths(sBefore)) << r.output;
        EXPECT_EQ(r.output.find("keeps the folders"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("behält die Ordner"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(Reports().string() + ".run-folders"));
        if (!c.sFullRead.empty()) {
            const auto rNext = RunWith(sLang + " --template '" + c.sTemplate + "'", "quit\n");
            EXPECT_EQ(ReadLine(rNext.output), c.sFullRead) << rNext.output;
        }
    }
}

TEST_F(FolderLoanRunTest, ATemplateThePersonGivesTheRunsFoldersKeepsThem)
{
    struct Case
    {
        const char* sLanguage;
        std::string sTemplate;
        std::string sWork; // ends in the template manager, which the editor's OK saved
        std::string sEnd;
        std::string sGiven; // the template given the run's folders
        std::string sRead;  // what its next run reads: the run's task folder
    };
    const std::string kNew = "templates\nclick cmdNew\nset txtNew Z\nclick cmdFolder\nfolder "
                             "Archiv/Aufgaben\nclick cmdOK\nclick cmdClose\n";
    const auto Renamed = [](const std::string& sTemplate) {
        return "templates\nselect fg " + sTemplate +
               "\nclick cmdEdit\nset txtNew Renamed\nclick cmdFolder\nfolder Archiv/Aufgaben\n"
               "click cmdOK\nclick cmdClose\n";
    };
    for (const Case& c : std::vector<Case>{
             {"en", "Tasks by Status", kNew, "exit\nquit\n", "Z", "Read: 150 of 150"},
             {"en", "Tasks by Status", kNew, "quit\n", "Z", "Read: 150 of 150"},
             {"en", "Tasks by Status", kNew, "", "Z", "Read: 150 of 150"},
             {"de", "Aufgaben nach Status", kNew, "exit\nquit\n", "Z", "Gelesen: 150 von 150"},
             {"en", "Tasks by Status", Renamed("Tasks by Status"), "exit\nquit\n", "Renamed",
              "Read: 150 of 150"},
             {"de", "Aufgaben nach Status", Renamed("Aufgaben nach Status"), "quit\n", "Renamed",
              "Gelesen: 150 von 150"},
         }) {
        SCOPED_TRACE(std::string(c.sLanguage) + ", " + c.sGiven + ", end \"" + c.sEnd + "\"");
        fs::remove_all(oRoot / "Kestrova");
        const std::string sLang = std::string("--lang ") + c.sLanguage;
        ASSERT_EQ(RunWith(sLang, "quit\n").exitCode, 0);
        const auto r =
            Run(sLang + " --template '" + c.sTemplate + "' --folder Archiv/Aufgaben --interactive",
                c.sWork + c.sEnd);
        // The end of the input in the prompt is an end of its own (code 3).
        EXPECT_EQ(r.exitCode, c.sEnd.empty() ? 3 : 0) << r.output;
        const auto rNext = RunWith(sLang + " --template '" + c.sGiven + "'", "quit\n");
        EXPECT_EQ(ReadLine(rNext.output), c.sRead) << r.output << "\n" << rNext.output;
    }
}

} // namespace
