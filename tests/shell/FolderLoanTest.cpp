// The folders a client lends a template for a run (the host's --folder) live in the run, never
// in reports.xml: every save writes the template's own folders, unless the person picked
// folders for it. One matrix crosses the profile, the loan, every change of the template list
// and the end of the run, and looks at the file after every step.
#include "ReportWindowFixture.h"

#include "dialogs/frmTemplate.h"
#include "dialogs/frmTemplateDetail.h"
#include "engine/Record.h"
#include "engine/Records.h"
#include "platform/forms/GridControl.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <set>

namespace {

using namespace shell_test;
namespace fs = std::filesystem;
namespace pf = platform::forms;

const std::string kArchive = "Archiv";

std::string ReadAll(const fs::path& oFile)
{
    std::ifstream oIn(oFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& oFile, const std::string& sText)
{
    std::ofstream(oFile, std::ios::binary) << sText;
}

// One folder as a template names it: entry id and store id.
using FolderId = std::pair<std::string, std::string>;

// The Report element of the template sName in a definitions text, found by plain search;
// empty when there is none.
std::string ReportOf(const std::string& sXml, const std::string& sName)
{
    for (std::size_t nAt = sXml.find("<Report>"); nAt != std::string::npos;
         nAt = sXml.find("<Report>", nAt + 1)) {
        const std::size_t nEnd = sXml.find("</Report>", nAt);
        const std::string sReport = sXml.substr(nAt, nEnd - nAt);
        const std::size_t nName = sReport.find("<Name>");
        if (nName != std::string::npos &&
            sReport.substr(nName + 6, sReport.find("</Name>") - nName - 6) == sName)
            return sReport;
    }
    return {};
}

// The folders a template names in a definitions text, in the file's order; nullopt when the
// file holds no such template.
std::optional<std::vector<FolderId>> FoldersOf(const std::string& sXml, const std::string& sName)
{
    const std::string sReport = ReportOf(sXml, sName);
    if (sReport.empty())
        return std::nullopt;
    std::vector<FolderId> v;
    const std::regex oFolder(
        "<Folder>\\s*<EntryID>([^<]*)</EntryID>\\s*<StoreID>([^<]*)</StoreID>");
    for (std::sregex_iterator it(sReport.begin(), sReport.end(), oFolder), end; it != end; ++it)
        v.emplace_back((*it)[1], (*it)[2]);
    return v;
}

// The names of the templates in a definitions text.
std::vector<std::string> NamesIn(const std::string& sXml)
{
    std::vector<std::string> v;
    const std::regex oName("<Report>\\s*<Name>([^<]*)</Name>");
    for (std::sregex_iterator it(sXml.begin(), sXml.end(), oName), end; it != end; ++it)
        v.push_back((*it)[1]);
    return v;
}

enum class Profile
{
    Full,        ///< lacks nothing
    LacksTasks,  ///< lacks its task folders (a kind of folder), which the template names
    LacksFolder, ///< the template names a folder deleted from a store the profile holds
    LacksStore,  ///< the template names a folder of a store the profile does not hold
};

enum class Change
{
    None,
    Rename,
    Delete,
    NewUnderOldName,
    TwoRenames,
    RenameAndAdd,
    Copy,
    NewGivenRunFolders, ///< a new template given the run's folders in the editor's picker
    OtherFoldersPicked, ///< the borrowed template given other folders in the window's picker
    CancelSelection,    ///< Cancel Folder Selection: a pick of no folders
};

// What a change does, as the rule reads it: the names the template list holds afterwards and
// what each template's folders are.
struct ChangeRule
{
    Change eChange;
    const char* sName;
    std::string sBorrowed;              ///< the borrowed template's name afterwards ("": deleted)
    std::vector<std::string> vNew{};    ///< templates made without folders
    std::vector<std::string> vCopies{}; ///< copies of the borrowed template: its own folders
    bool bPicked = false;               ///< the borrowed template's folders are the person's pick
    bool bSavedByTheWork = true;        ///< the manager's editor saved it before the end
};

class FolderLoanTest : public ReportWindowTest
{
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        oReports = common::modMain::GetUserDataPath() + "reports.xml";
        sShipped = ReadAll(oReports);
        ASSERT_NE(ReportOf(sShipped, kTasks), "");
        oLent = {FolderID(kArchive, "Aufgaben"), StoreID(kArchive)};
        oPicked = {FolderID(kArchive, "Kalender"), StoreID(kArchive)};
        ASSERT_FALSE(oLent.first.empty());
        // The connection of the fixture is this test's first run's.
        Disconnect();
    }

    std::string StoreID(const std::string& sStore)
    {
        for (const auto& oInfo : m_oProfile->Stores())
            if (oInfo.name == sStore)
                return oInfo.entryId;
        return {};
    }
    std::string FolderID(const std::string& sStore, const std::string& sFolder)
    {
        auto oStore = m_oProfile->OpenStore(StoreID(sStore));
        for (const auto& oFolder : oStore->SubFolders(oStore->RootFolder().entryId))
            if (oFolder.name == sFolder)
                return oFolder.entryId;
        return {};
    }

    void Connect()
    {
        oAddIn.reset(TallymanCreateAddIn());
        rt::Variant custom;
        oAddIn->OnConnection(oHost, 0, rt::Variant(), custom);
    }
    // The end of a run without a save (quit, and what kill -9 leaves).
    void Disconnect()
    {
        rt::Variant custom;
        if (oAddIn)
            oAddIn->OnDisconnection(0, custom);
        oAddIn.reset();
    }

    // Makes the profile lack its task folders: the template names folders it does not hold.
    void RemoveTaskFolders()
    {
        common::modRedemption::ReleaseSession(true);
        const auto vFiles = m_oProfile->StoreFiles();
        m_oProfile.reset();
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open((m_oProfileDir / vFiles.front().second).c_str(), &pDb), SQLITE_OK);
        const char* pSql = "DELETE FROM items WHERE folder_id IN (SELECT id FROM folders WHERE "
                           "item_type = 3); DELETE FROM user_fields WHERE folder_id IN (SELECT id "
                           "FROM folders WHERE item_type = 3); DELETE FROM folders WHERE "
                           "item_type = 3;";
        char* pError = nullptr;
        const int nDone = sqlite3_exec(pDb, pSql, nullptr, nullptr, &pError);
        EXPECT_EQ(nDone, SQLITE_OK) << (pError ? pError : "");
        sqlite3_free(pError);
        sqlite3_close(pDb);
        m_oProfile = st::Profile::Open(m_oProfileDir);
    }

    // The definitions before each run of a profile: the shipped ones, where the template
    // names a folder the profile lacks.
    std::string Base(Profile eProfile)
    {
        std::string sBase = sShipped;
        std::string sExtra;
        if (eProfile == Profile::LacksFolder)
            sExtra = "<Folder><EntryID>00DELETEDFOLDER</EntryID><StoreID>" +
                     StoreID("Persönliche Ordner") + "</StoreID></Folder>";
        if (eProfile == Profile::LacksStore)
            sExtra = "<Folder><EntryID>00FOREIGNFOLDER</EntryID><StoreID>00FOREIGNSTORE</StoreID>"
                     "</Folder>";
        const std::string sReport = ReportOf(sBase, kTasks);
        std::string sChanged = sReport;
        sChanged.insert(sChanged.find("</Folders>"), sExtra);
        sBase.replace(sBase.find(sReport), sReport.size(), sChanged);
        return sBase;
    }

    // After every step: the file holds the run's folders only where the person picked them.
    void ExpectNoRunFolders(const std::string& sStep)
    {
        const std::string sNow = ReadAll(oReports);
        for (const auto& sName : NamesIn(sNow)) {
            if (sName == "Z")
                continue;
            const auto v = FoldersOf(sNow, sName).value_or(std::vector<FolderId>{});
            EXPECT_EQ(std::count(v.begin(), v.end(), oLent), 0)
                << sStep << ": \"" << sName << "\" holds the run's folder";
        }
    }

    // Picks the folder Archiv/sFolder in the next folder picker and confirms it.
    static void QueuePick(const std::string& sFolder)
    {
        pf::Driver::current().QueueModal("frmDialog", [sFolder](pf::Form& oPicker) {
            auto& oTree = dynamic_cast<pf::GridControl&>(*oPicker.FindControl("fg")).Grid();
            int r = 0;
            while (r < oTree.Rows() && oTree.TextMatrix(r, 0) != " " + kArchive)
                ++r;
            for (++r; r < oTree.Rows() && oTree.RowOutlineLevel(r) > 0; ++r)
                if (oTree.RowOutlineLevel(r) == 1 &&
                    oTree.TextMatrix(r, 0).rfind(" " + sFolder + " (", 0) == 0) {
                    oTree.UserToggleCheck(r, 0);
                    break;
                }
            dynamic_cast<pf::CommandButton&>(*oPicker.FindControl("cmdOK")).Click();
        });
    }

    // In the template manager: the editor on the row sName (or a new template when empty)
    // named sNew, with the run's folder picked when bPick; its OK saves the templates.
    void Edit(dialogs::frmTemplate& oManager, const std::string& sName, const std::string& sNew,
              pf::CommandButton& oButton, bool bPick = false)
    {
        auto& fg = oManager.fg();
        for (int r = 0; r < fg.Rows(); ++r)
            if (fg.TextMatrix(r, 0) == sName)
                fg.UserClick(r, 0, 0);
        pf::Driver::current().QueueModal("frmTemplateDetail", [&, sNew, bPick](pf::Form& oForm) {
            auto& oEditor = dynamic_cast<dialogs::frmTemplateDetail&>(oForm);
            oEditor.txtNew().SetText(sNew);
            if (bPick) {
                QueuePick("Aufgaben");
                oEditor.cmdFolder().Click();
                ExpectNoRunFolders("the editor's pick");
            }
            oEditor.cmdOK().Click();
        });
        oButton.Click();
        ExpectNoRunFolders("the editor's OK for " + sNew);
    }

    // Works the change in the template manager or the report window.
    void Work(Change eChange)
    {
        auto& oDriver = pf::Driver::current();
        if (eChange == Change::None)
            return;
        if (eChange == Change::OtherFoldersPicked) {
            QueuePick("Kalender");
            Window().CommandbarClick("select");
            return;
        }
        if (eChange == Change::CancelSelection) {
            Window().CommandbarClick("remove_folder");
            return;
        }
        oDriver.QueueModal("frmTemplate", [&](pf::Form& oForm) {
            auto& oManager = dynamic_cast<dialogs::frmTemplate&>(oForm);
            switch (eChange) {
            case Change::Rename:
                Edit(oManager, kTasks, "T2", oManager.cmdEdit());
                break;
            case Change::Delete: {
                auto& fg = oManager.fg();
                for (int r = 0; r < fg.Rows(); ++r)
                    if (fg.TextMatrix(r, 0) == kTasks)
                        fg.UserClick(r, 0, 0);
                oDriver.QueueMsgBoxAnswer(pf::vbYes);
                oManager.cmdRemove().Click();
                break;
            }
            case Change::NewUnderOldName:
                Edit(oManager, kTasks, "T2", oManager.cmdEdit());
                Edit(oManager, "", kTasks, oManager.cmdNew());
                break;
            case Change::TwoRenames:
                Edit(oManager, kTasks, "T2", oManager.cmdEdit());
                Edit(oManager, "T2", "T3", oManager.cmdEdit());
                break;
            case Change::RenameAndAdd:
                Edit(oManager, kTasks, "T2", oManager.cmdEdit());
                Edit(oManager, "", "Added", oManager.cmdNew());
                break;
            case Change::Copy:
                Edit(oManager, kTasks, "Copied", oManager.cmdCopy());
                break;
            case Change::NewGivenRunFolders:
                Edit(oManager, "", "Z", oManager.cmdNew(), true);
                break;
            default:
                break;
            }
            oManager.cmdClose().Click();
        });
        Window().CommandbarClick("templates");
    }

    // What the file holds at the end, from the rule: every template its own folders as the
    // file held them before, the changes of the list the end kept, the person's picks.
    void ExpectEnd(const std::string& sBase, const ChangeRule& oRule, bool bSaved, Profile eProfile)
    {
        const std::string sNow = ReadAll(oReports);
        const auto vOwn = *FoldersOf(sBase, kTasks);
        const bool bChanged = bSaved || oRule.bSavedByTheWork;
        std::set<std::string> setExpected;
        for (const auto& sName : NamesIn(sBase))
            if (sName != kTasks)
                setExpected.insert(sName);
        if (!bChanged) {
            setExpected.insert(kTasks);
            EXPECT_EQ(FoldersOf(sNow, kTasks), vOwn);
        } else {
            if (!oRule.sBorrowed.empty())
                setExpected.insert(oRule.sBorrowed);
            for (const auto& sName : oRule.vNew) {
                setExpected.insert(sName);
                EXPECT_EQ(FoldersOf(sNow, sName), std::vector<FolderId>{}) << sName;
            }
            for (const auto& sName : oRule.vCopies) {
                setExpected.insert(sName);
                EXPECT_EQ(FoldersOf(sNow, sName), vOwn) << sName;
            }
            if (oRule.eChange == Change::NewGivenRunFolders) {
                setExpected.insert("Z");
                EXPECT_EQ(FoldersOf(sNow, "Z"), std::vector<FolderId>{oLent});
            }
            if (!oRule.sBorrowed.empty() && !oRule.bPicked) {
                EXPECT_EQ(FoldersOf(sNow, oRule.sBorrowed), vOwn) << oRule.sBorrowed;
            }
            if (oRule.bPicked) {
                // The pick; beside it the folders of stores this profile does not hold, which
                // the picker cannot show.
                const auto vNow = FoldersOf(sNow, kTasks).value_or(std::vector<FolderId>{});
                const std::set<FolderId> setNow(vNow.begin(), vNow.end());
                EXPECT_EQ(setNow.count(oPicked),
                          oRule.eChange == Change::OtherFoldersPicked ? 1u : 0u);
                // The shown folders the pick replaced are gone. (What a pick does with a
                // folder of a held store that the store no longer has is not this matrix's.)
                for (const auto& o : vOwn) {
                    if (o.first == "00FOREIGNFOLDER") {
                        EXPECT_EQ(setNow.count(o), 1u);
                    } else if (o.first != "00DELETEDFOLDER" && eProfile != Profile::LacksTasks) {
                        EXPECT_EQ(setNow.count(o), 0u);
                    }
                }
            }
        }
        const auto vNames = NamesIn(sNow);
        EXPECT_EQ(std::set<std::string>(vNames.begin(), vNames.end()), setExpected);
        // The templates the change did not touch keep their folders as read.
        for (const auto& sName : NamesIn(sBase)) {
            if (sName != kTasks) {
                EXPECT_EQ(FoldersOf(sNow, sName), FoldersOf(sBase, sName)) << sName;
            }
        }
    }

    // The window reads the borrowed template with the run's folders while the loan holds, and
    // every other template (a copy of it too) with its own.
    void ExpectLent(const ChangeRule& oRule, bool bLoanHolds)
    {
        std::vector<std::string> vNames;
        for (int i = 0; i < Window().cboTemplate().ListCount(); ++i)
            vNames.push_back(Window().cboTemplate().List(i));
        for (const auto& sName : vNames) {
            Window().cboTemplate().SetText(sName);
            ASSERT_EQ(Window().GetViewSettings()->Name(), sName);
            std::vector<FolderId> vRead;
            for (const auto& oFolder : *Window().GetViewSettings()->Folders())
                vRead.emplace_back(oFolder->EntryID(), oFolder->StoreID());
            // "Z" reads them as its own: the person picked them for it.
            const bool bRunsFolders = (bLoanHolds && sName == oRule.sBorrowed) || sName == "Z";
            EXPECT_EQ(vRead == std::vector<FolderId>{oLent}, bRunsFolders) << sName;
        }
    }
    // The stores of the items the window read.
    std::set<std::string> StoresRead()
    {
        std::set<std::string> setStores;
        if (const auto oRecords = Window().Records())
            for (const auto& oRecord : *oRecords)
                setStores.insert(oRecord->StoreID());
        return setStores;
    }
    // The next opening of the window loads the templates anew: the loan stays.
    void ExpectLentAfterReopening(const ChangeRule& oRule, bool bLoanHolds)
    {
        ClickReportButton();
        ExpectLent(oRule, bLoanHolds);
    }

    void RunMatrix(Profile eProfile)
    {
        const std::vector<ChangeRule> vRules = {
            {Change::None, "none", kTasks, {}, {}, false, true},
            {Change::Rename, "rename", "T2"},
            {Change::Delete, "delete", "", {}, {}, false, false},
            {Change::NewUnderOldName, "a new template under the old name", "T2", {kTasks}},
            {Change::TwoRenames, "two renames", "T3"},
            {Change::RenameAndAdd, "rename and add", "T2", {"Added"}},
            {Change::Copy, "copy", kTasks, {}, {"Copied"}},
            {Change::NewGivenRunFolders, "a new template given the run's folders", kTasks},
            {Change::OtherFoldersPicked, "other folders picked", kTasks, {}, {}, true, false},
            {Change::CancelSelection, "cancel folder selection", kTasks, {}, {}, true, false},
        };
        const std::string sBase = Base(eProfile);
        for (const bool bLend : {true, false})
            for (const ChangeRule& oRule : vRules)
                for (const bool bExit : {true, false}) {
                    SCOPED_TRACE(std::string(bLend ? "--folder, " : "") + oRule.sName +
                                 (bExit ? ", exit" : ", quit / kill -9"));
                    pf::Driver::current().Reset();
                    WriteAll(oReports, sBase);
                    Connect();
                    ClickReportButton();
                    ASSERT_TRUE(G().g_oApplication->MainForm()) << ErrorLog();
                    Window().cboTemplate().SetText(kTasks);
                    if (bLend) {
                        const char* aEntry[] = {oLent.first.c_str()};
                        const char* aStore[] = {oLent.second.c_str()};
                        ASSERT_TRUE(TallymanLendFolders(kTasks.c_str(), aEntry, aStore, 1));
                        EXPECT_EQ(Window().FolderCount(), 1);
                        // The window shows the borrowed template: it reads the lent folders
                        // at once.
                        EXPECT_EQ(StoresRead(), std::set<std::string>{oLent.second});
                    }
                    ExpectNoRunFolders("the loan");
                    Work(oRule.eChange);
                    ExpectNoRunFolders("the change");
                    if (bLend)
                        ExpectLent(oRule, !oRule.bPicked && !oRule.sBorrowed.empty());
                    if (bExit) {
                        ASSERT_TRUE(Window().UserClose());
                        ExpectNoRunFolders("exit");
                        ExpectEnd(sBase, oRule, true, eProfile);
                        // The loan stays for the whole run, also across a new opening.
                        if (bLend)
                            ExpectLentAfterReopening(oRule,
                                                     !oRule.bPicked && !oRule.sBorrowed.empty());
                        Disconnect();
                    } else {
                        // What kill -9 leaves is the file as it stands now; quit adds nothing.
                        ExpectEnd(sBase, oRule, false, eProfile);
                        Disconnect();
                        ExpectEnd(sBase, oRule, false, eProfile);
                        // The next start has nothing to put back.
                        const std::string sLeft = ReadAll(oReports);
                        Connect();
                        ClickReportButton();
                        Disconnect();
                        EXPECT_EQ(ReadAll(oReports), sLeft);
                    }
                    EXPECT_FALSE(fs::exists(oReports.string() + ".run-folders"));
                }
    }

    fs::path oReports;
    std::string sShipped;
    FolderId oLent;
    FolderId oPicked;
};

TEST_F(FolderLoanTest, ASecondHostSavingMeanwhileFindsNoneOfTheRunsFolders)
{
    const std::string sBase = Base(Profile::LacksStore);
    for (const bool bExit : {true, false}) {
        SCOPED_TRACE(bExit ? "the first ends with exit" : "the first ends with quit");
        pf::Driver::current().Reset();
        WriteAll(oReports, sBase);
        Connect();
        ClickReportButton();
        Window().cboTemplate().SetText(kTasks);
        const char* aEntry[] = {oLent.first.c_str()};
        const char* aStore[] = {oLent.second.c_str()};
        ASSERT_TRUE(TallymanLendFolders(kTasks.c_str(), aEntry, aStore, 1));
        Work(Change::Rename);
        // A second host reads the templates as they are now and saves them, one changed.
        {
            views::Templates oSecond;
            oSecond.Load();
            ASSERT_TRUE(oSecond.Item(rt::Variant(std::string("T2"))));
            oSecond.Remove(rt::Variant(std::string("Projektzeiten")));
            oSecond.Save();
        }
        ExpectNoRunFolders("the second host's save");
        const std::string sSecond = ReadAll(oReports);
        EXPECT_EQ(FoldersOf(sSecond, "T2"), FoldersOf(sBase, kTasks));
        if (bExit) {
            ASSERT_TRUE(Window().UserClose());
            ExpectNoRunFolders("exit");
            // The first run's save writes what it holds (the second's version kept aside).
            EXPECT_EQ(FoldersOf(ReadAll(oReports), "T2"), FoldersOf(sBase, kTasks));
            ExpectLentAfterReopening({Change::Rename, "rename", "T2"}, true);
        }
        Disconnect();
        ExpectNoRunFolders("the end");
        if (!bExit) {
            EXPECT_EQ(ReadAll(oReports), sSecond);
        }
    }
}

TEST_F(FolderLoanTest, AProfileThatLacksNothing)
{
    RunMatrix(Profile::Full);
}

TEST_F(FolderLoanTest, AProfileThatLacksTheTaskFoldersTheTemplateNames)
{
    RemoveTaskFolders();
    RunMatrix(Profile::LacksTasks);
}

TEST_F(FolderLoanTest, ATemplateThatNamesAFolderDeletedFromAHeldStore)
{
    RunMatrix(Profile::LacksFolder);
}

TEST_F(FolderLoanTest, ATemplateThatNamesAFolderOfAStoreTheProfileLacks)
{
    RunMatrix(Profile::LacksStore);
}

} // namespace
