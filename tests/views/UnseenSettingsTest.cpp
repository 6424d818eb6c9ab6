// A template holds what one run cannot show (a field its catalogue does not know, a folder
// its profile does not hold, a level on such a field): every save writes it back as it was
// read, and only the person's own edit changes the template.
#include "ViewsFixture.h"

#include "common/modLanguage.h"
#include "platform/forms/Driver.h"
#include "platform/locale/Locale.h"
#include "platform/xml/Document.h"
#include "views/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sqlite3.h>

namespace views::test {
namespace {

namespace rt = platform::runtime;
namespace px = platform::xml;

// A field no catalogue knows, under the task fields' property set.
const std::string kGoneKey = "{00062003-0000-0000-C000-000000000046}/Verschwunden";

class UnseenSettingsTest : public ReportFileFixture
{
protected:
    // A folder of the store that the store reports gone.
    std::string GoneFolderId() { return Store().EntryId() + "01" + "00000000000FFFFF"; }
    std::string FolderXml(const std::string& sEntryID) const
    {
        return "<Folder><EntryID>" + sEntryID + "</EntryID><StoreID>" +
               const_cast<UnseenSettingsTest*>(this)->Store().EntryId() + "</StoreID></Folder>";
    }
    // A run of its own in that language: its catalogue cache, which the caller holds, has told
    // nothing yet.
    [[nodiscard]] std::shared_ptr<cMapiProps> StartRun(std::int32_t lLanguage)
    {
        common::modLanguage::SetLanguageID(lLanguage);
        auto oCache = std::make_shared<cMapiProps>();
        auto oCatalogue = std::make_shared<fieldcatalogue::Application>();
        oCache->SetCatalogueSource([oCatalogue] { return oCatalogue; });
        SetRootMapiProps(oCache);
        platform::forms::Driver::current().Reset();
        return oCache;
    }
    // A folder of a store this profile does not hold.
    static std::string LackedStoreFolderXml()
    {
        return "<Folder><EntryID>00000000AB00000000000000000000000000000001</EntryID>"
               "<StoreID>0000000038A1BB1005E5101AA1BB08002B2A56C2000000000000000000000000"
               "</StoreID></Folder>";
    }
    static std::string GroupXml(const std::string& sApply, const std::string& sKey, int nDate,
                                int nOrder)
    {
        return "<GroupBy><Apply>" + sApply + "</Apply><ColKey>" + sKey + "</ColKey><DateGroupBy>" +
               std::to_string(nDate) + "</DateGroupBy><SortOrdner>" + std::to_string(nOrder) +
               "</SortOrdner></GroupBy>";
    }
    static std::string SortXml(const std::string& sApply, const std::string& sKey, int nOrder)
    {
        return "<SortBy><Apply>" + sApply + "</Apply><ColKey>" + sKey + "</ColKey><SortOrdner>" +
               std::to_string(nOrder) + "</SortOrdner></SortBy>";
    }
    static std::string FieldXml(const std::string& sKey, const std::string& sCaption,
                                const std::string& sCalculation, const std::string& sColKey)
    {
        return "<Field><Key>" + sKey + "</Key><Caption>" + sCaption +
               "</Caption><Alignment>7</Alignment><Format>0.00</Format><Visible>True</Visible>"
               "<Width>1200</Width><Calculation>" +
               sCalculation + "</Calculation>" +
               (sColKey.empty() ? "<CalculatedColKey/>"
                                : "<CalculatedColKey>" + sColKey + "</CalculatedColKey>") +
               "</Field>";
    }
    // The element of `sTag` in sText (the first one from nFrom), start and end tag included.
    static std::string Element(const std::string& sText, const std::string& sTag,
                               std::size_t nFrom = 0)
    {
        const auto nStart = sText.find("<" + sTag + ">", nFrom);
        const auto nEnd = sText.find("</" + sTag + ">", nStart);
        EXPECT_NE(nEnd, std::string::npos) << sTag;
        return sText.substr(nStart, nEnd + sTag.size() + 3 - nStart);
    }
    static std::string Replaced(std::string sText, const std::string& sOld, const std::string& sNew)
    {
        const auto n = sText.find(sOld);
        EXPECT_NE(n, std::string::npos) << sOld;
        return n == std::string::npos ? sText : sText.replace(n, sOld.size(), sNew);
    }

    // The file as this program writes a template "Alles" that a run shows whole: two
    // folders, the default columns (a total on Duration), grouping on the categories and by
    // month of Start, sorting on Start and End.
    std::string WrittenFile()
    {
        Templates oTemplates;
        auto oView = std::make_shared<ViewSettings>();
        oView->CreateNew("Alles");
        oView->Folders()->Add(DataOf(Folder(st::FolderRole::Calendar)));
        oView->Folders()->Add(DataOf(Folder(st::FolderRole::Tasks)));
        oView->Fields()->Item(rt::Variant("Duration"))->SetCalculation(2);
        oView->Fields()->Item(rt::Variant("Duration"))->SetCalculatedColKey("c1");
        oView->GroupByLevel(0)->SetApply(true);
        oView->GroupByLevel(0)->ColKey = kKeywordsKey;
        oView->GroupByLevel(1)->SetApply(true);
        oView->GroupByLevel(1)->ColKey = "Start";
        oView->GroupByLevel(1)->DateGroupBy = 4;
        oView->SortByLevel(0)->Apply = true;
        oView->SortByLevel(0)->ColKey = "Start";
        oView->SortByLevel(1)->Apply = true;
        oView->SortByLevel(1)->ColKey = "End";
        oView->SortByLevel(1)->SortOrder = 1;
        oTemplates.Add(oView);
        oTemplates.Save();
        // Read and written once more: a filter read from the file holds no task status where
        // a new one holds 0, and the file is kept as a run writes it.
        auto oAgain = Loaded();
        oAgain->Item(rt::Variant("Alles"))->Fields();
        oAgain->Save();
        return ReadFileText();
    }
    // WrittenFile as another run wrote it, that knew a field and a folder this one does not:
    // a column on the field first, another with a total after Subject (its value column the
    // second, after Duration's in that run's grid), the folder between the two others, a
    // grouping level on the field before the month of Start (grouping on the categories now
    // third), and a sorting level on it between Start and End.
    std::string TemplateWithUnseen()
    {
        std::string s = WrittenFile();
        s = Replaced(s, "<CalculatedColKey>c1</CalculatedColKey>",
                     "<CalculatedColKey>c2</CalculatedColKey>");
        const std::string sSubject = Element(s, "Field");
        s = Replaced(s, sSubject,
                     FieldXml(kGoneKey + "Anfang", "Anfang", "0", "") + sSubject +
                         FieldXml(kGoneKey, "Weg &amp; fort", "2", "c1"));
        const std::string sCalendar = Element(s, "Folder");
        s = Replaced(s, sCalendar, sCalendar + FolderXml(GoneFolderId()));
        s = Replaced(s, Element(s, "Groups"),
                     "<Groups>" + GroupXml("True", kGoneKey, 0, 1) +
                         GroupXml("True", "Start", 4, 0) + GroupXml("True", kKeywordsKey, 0, 0) +
                         "</Groups>");
        s = Replaced(s, Element(s, "Sorts"),
                     "<Sorts>" + SortXml("True", "Start", 0) + SortXml("True", kGoneKey, 1) +
                         SortXml("True", "End", 1) + "</Sorts>");
        return s;
    }
};

TEST_F(UnseenSettingsTest, WhatTheRunCannotShowIsWrittenBackAsItWasReadWhereverTheSaveComesFrom)
{
    const std::string sFile = TemplateWithUnseen();
    const std::string sReport = Element(sFile, "Report");
    struct Case
    {
        const char* sName;
        std::function<void(Templates&, ViewSettings&)> fnRun;
        std::string sExpected;
    };
    const std::vector<Case> aCases = {
        {"opened and saved", [](Templates&, ViewSettings& oView) { oView.Fields(); }, sFile},
        {"the report window's column list and widths",
         [&](Templates&, ViewSettings& oView) {
             MapiProps().LoadUserProperties(*oView.Folders());
             MapiProps().PrepareViewFields(oView);
             for (const auto& oColumn : *oView.Fields())
                 oColumn->SetWidth(oColumn->Width());
             // This run's grid numbers Duration's value column first: it shows no other.
             oView.Fields()->Item(rt::Variant("Duration"))->SetCalculatedColKey("c1");
         },
         sFile},
        {"the view dialog's copy written back",
         [&](Templates&, ViewSettings& oView) {
             auto oCopy = std::make_shared<ViewSettings>();
             oCopy->Copy(oView);
             MapiProps().LoadUserProperties(*oCopy->Folders());
             MapiProps().PrepareViewFields(*oCopy);
             oView.Copy(*oCopy);
         },
         sFile},
        {"the manager's OK on its own name",
         [](Templates& oTemplates, ViewSettings& oView) {
             oView.SetName("Alles");
             oTemplates.Save();
         },
         sFile},
        {"the manager's copy",
         [](Templates& oTemplates, ViewSettings& oView) {
             auto oCopy = std::make_shared<ViewSettings>();
             oCopy->Copy(oView);
             oCopy->SetName("Kopie");
             oTemplates.Add(oCopy);
         },
         Replaced(sFile, "</Reports>",
                  Replaced(sReport, "<Name>Alles</Name>", "<Name>Kopie</Name>") + "</Reports>")},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sName);
        WriteFileText(sFile);
        auto oTemplates = Loaded();
        auto oView = oTemplates->Item(rt::Variant("Alles"));
        ASSERT_TRUE(oView);
        c.fnRun(*oTemplates, *oView);
        // The run shows what it can: no column, folder or level of the unknown field.
        EXPECT_FALSE(oView->Fields()->Item(rt::Variant(kGoneKey)));
        EXPECT_EQ(oView->Folders()->Count(), 2);
        EXPECT_EQ(oView->GroupByLevel(0)->ColKey, "Start");
        EXPECT_EQ(oView->SortByLevel(1)->ColKey, "End");
        oTemplates->Save();
        EXPECT_EQ(ReadFileText(), c.sExpected);
        // Another save of the same run writes the same.
        oTemplates->Save();
        EXPECT_EQ(ReadFileText(), c.sExpected);
    }
}

TEST_F(UnseenSettingsTest, ALevelOnAFieldTheRunLacksIsKeptAtEachOfTheThreeLevels)
{
    // Three grouping and three sorting levels on fields this run knows, one of them (each in
    // turn) on a field it lacks: the run shows the others moved up, and every save writes the
    // template back as it was read.
    const std::string sFile = WrittenFile();
    const std::vector<std::string> vGroups = {GroupXml("True", kKeywordsKey, 0, 0),
                                              GroupXml("True", "Start", 4, 0),
                                              GroupXml("True", "End", 0, 1)};
    const std::vector<std::string> vSorts = {SortXml("True", "Start", 0), SortXml("True", "End", 1),
                                             SortXml("True", kSubjectKey, 0)};
    const auto levels = [](const char* sTag, const std::vector<std::string>& v) {
        return "<" + std::string(sTag) + ">" + v[0] + v[1] + v[2] + "</" + sTag + ">";
    };
    for (const bool bGroups : {true, false}) {
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string(bGroups ? "grouping" : "sorting") + " level " +
                         std::to_string(i + 1));
            std::vector<std::string> vGroupsHere = vGroups;
            std::vector<std::string> vSortsHere = vSorts;
            if (bGroups)
                vGroupsHere[i] = GroupXml("True", kGoneKey, 0, 1);
            else
                vSortsHere[i] = SortXml("True", kGoneKey, 1);
            std::string sTemplate =
                Replaced(sFile, Element(sFile, "Groups"), levels("Groups", vGroupsHere));
            sTemplate =
                Replaced(sTemplate, Element(sTemplate, "Sorts"), levels("Sorts", vSortsHere));
            WriteFileText(sTemplate);
            auto oTemplates = Loaded();
            auto oView = oTemplates->Item(rt::Variant("Alles"));
            ASSERT_TRUE(oView);
            oView->Fields();
            // The run's levels: the known ones in their order, the unknown one left out.
            std::vector<std::string> vShown;
            for (std::size_t k = 0; k < 3; ++k)
                if (bGroups ? oView->GroupByLevel(static_cast<int>(k))->Apply()
                            : oView->SortByLevel(static_cast<int>(k))->Apply)
                    vShown.push_back(bGroups ? oView->GroupByLevel(static_cast<int>(k))->ColKey
                                             : oView->SortByLevel(static_cast<int>(k))->ColKey);
            std::vector<std::string> vKnown =
                bGroups ? std::vector<std::string>{kKeywordsKey, "Start", "End"}
                        : std::vector<std::string>{"Start", "End", kSubjectKey};
            vKnown.erase(vKnown.begin() + static_cast<std::ptrdiff_t>(i));
            EXPECT_EQ(vShown, vKnown);
            for (int nSave = 0; nSave < 2; ++nSave) {
                oTemplates->Save();
                EXPECT_EQ(ReadFileText(), sTemplate) << "save " << nSave + 1;
            }
            // Loaded again from what was written, the same.
            const auto oAgain = Loaded();
            oAgain->Item(rt::Variant("Alles"))->Fields();
            oAgain->Save();
            EXPECT_EQ(ReadFileText(), sTemplate);
        }
    }
}

TEST_F(UnseenSettingsTest, ThePersonsOwnEditChangesTheTemplateAndKeepsWhatTheRunCannotShow)
{
    const std::string sFile = TemplateWithUnseen();
    const std::string sSubject = Element(sFile, "Field", sFile.find("</Field>"));
    const std::string sTasks = FolderXml(Folder(st::FolderRole::Tasks).entryId);
    struct Case
    {
        const char* sName;
        std::function<void(ViewSettings&)> fnEdit;
        std::string sExpected;
    };
    const std::vector<Case> aCases = {
        // The column the kept one stood after is gone: it moves up to the one before that.
        {"a visible column removed",
         [](ViewSettings& oView) { oView.Fields()->Remove(rt::Variant(kSubjectKey)); },
         Replaced(sFile, sSubject, "")},
        // The kept folder is one its store no longer has: the person picked without it.
        {"other folders picked",
         [&](ViewSettings& oView) {
             auto colFolders = std::make_shared<engine::FolderDataList>();
             colFolders->Add(DataOf(Folder(st::FolderRole::Tasks)));
             oView.SetPickedFolders(colFolders);
         },
         Replaced(sFile, Element(sFile, "Folders"), "<Folders>" + sTasks + "</Folders>")},
        // The levels the person set stay as set; the kept ones take their slots beside them.
        {"grouping on End instead of Start",
         [](ViewSettings& oView) { oView.GroupByLevel(0)->ColKey = "End"; },
         Replaced(sFile, Element(sFile, "Groups"),
                  "<Groups>" + GroupXml("True", kGoneKey, 0, 1) + GroupXml("True", "End", 0, 0) +
                      GroupXml("True", kKeywordsKey, 0, 0) + "</Groups>")},
        {"sorting on Start descending",
         [](ViewSettings& oView) { oView.SortByLevel(0)->SortOrder = 1; },
         Replaced(sFile, Element(sFile, "Sorts"),
                  "<Sorts>" + SortXml("True", "Start", 1) + SortXml("True", kGoneKey, 1) +
                      SortXml("True", "End", 1) + "</Sorts>")},
        // Three levels of the person's leave no slot for the kept one.
        {"a third sorting level of the person's",
         [](ViewSettings& oView) {
             oView.SortByLevel(2)->Apply = true;
             oView.SortByLevel(2)->ColKey = kSubjectKey;
         },
         Replaced(sFile, Element(sFile, "Sorts"),
                  "<Sorts>" + SortXml("True", "Start", 0) + SortXml("True", "End", 1) +
                      SortXml("True", kSubjectKey, 1) + "</Sorts>")},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sName);
        WriteFileText(sFile);
        auto oTemplates = Loaded();
        auto oView = oTemplates->Item(rt::Variant("Alles"));
        ASSERT_TRUE(oView);
        c.fnEdit(*oView);
        oTemplates->Save();
        EXPECT_EQ(ReadFileText(), c.sExpected);
    }
}

TEST_F(UnseenSettingsTest, TheRunSaysOnceInItsLanguageWhichFieldsItLeavesOut)
{
    // One field or folder left out is "it", several (fields, folders or both) are "they".
    const std::string sOneField = [&] {
        std::string s = WrittenFile();
        const std::string sSubject = Element(s, "Field");
        return Replaced(s, sSubject, FieldXml(kGoneKey + "Anfang", "Anfang", "0", "") + sSubject);
    }();
    const std::string sFieldAndFolder = [&] {
        std::string s = sOneField;
        const std::string sCalendar = Element(s, "Folder");
        return Replaced(s, sCalendar, sCalendar + FolderXml(GoneFolderId()));
    }();
    const std::string sGerman =
        "Die Vorlage „Alles“ enthält, was dieser Lauf nicht zeigen kann.\r\n";
    const std::string sEnglish = "The template \"Alles\" holds what this run cannot show.\r\n";
    const std::string sGermanOne = "Es fehlt in diesem Bericht; die Vorlage behält es unverändert.";
    const std::string sGermanSeveral =
        "Sie fehlen in diesem Bericht; die Vorlage behält sie unverändert.";
    const std::string sEnglishOne =
        "It is left out of this report; the template keeps it unchanged.";
    const std::string sEnglishSeveral =
        "They are left out of this report; the template keeps them unchanged.";
    struct Case
    {
        const char* sName;
        std::string sFile;
        std::int32_t lLanguage;
        std::string sSaid;
    };
    const std::vector<Case> aCases = {
        {"two fields and a folder", TemplateWithUnseen(), common::modLanguage::LANG_GERMAN,
         sGerman +
             "Felder, die dieser Lauf nicht kennt: „Anfang“, „Weg & fort“.\r\n"
             "Ordner, die es in ihrer Speicherdatei nicht mehr gibt: 1. Wählen Sie die Ordner der "
             "Vorlage neu aus, entfallen sie aus ihr.\r\n" +
             sGermanSeveral},
        {"two fields and a folder", TemplateWithUnseen(), common::modLanguage::LANG_ENGLISH,
         sEnglish +
             "Fields this run does not know: \"Anfang\", \"Weg & fort\".\r\n"
             "Folders no longer in their store: 1. Picking the template's folders again drops them "
             "from it.\r\n" +
             sEnglishSeveral},
        {"one field", sOneField, common::modLanguage::LANG_GERMAN,
         sGerman + "Felder, die dieser Lauf nicht kennt: „Anfang“.\r\n" + sGermanOne},
        {"one field", sOneField, common::modLanguage::LANG_ENGLISH,
         sEnglish + "Fields this run does not know: \"Anfang\".\r\n" + sEnglishOne},
        {"a field and a folder", sFieldAndFolder, common::modLanguage::LANG_GERMAN,
         sGerman +
             "Felder, die dieser Lauf nicht kennt: „Anfang“.\r\n"
             "Ordner, die es in ihrer Speicherdatei nicht mehr gibt: 1. Wählen Sie die Ordner der "
             "Vorlage neu aus, entfallen sie aus ihr.\r\n" +
             sGermanSeveral},
        {"a field and a folder", sFieldAndFolder, common::modLanguage::LANG_ENGLISH,
         sEnglish +
             "Fields this run does not know: \"Anfang\".\r\n"
             "Folders no longer in their store: 1. Picking the template's folders again drops them "
             "from it.\r\n" +
             sEnglishSeveral},
    };
    auto& oDriver = platform::forms::Driver::current();
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::string(c.sName) + " " + std::to_string(c.lLanguage));
        WriteFileText(c.sFile);
        // A run of its own: its catalogue cache has told nothing yet.
        const auto oCache = StartRun(c.lLanguage);
        for (int i = 0; i < 2; ++i)
            Loaded()->Item(rt::Variant("Alles"))->Fields();
        ASSERT_EQ(oDriver.MessageBoxes().size(), 1U);
        EXPECT_EQ(oDriver.MessageBoxes()[0].prompt, c.sSaid);
    }
    oDriver.Reset();
    common::modLanguage::ResetLanguageForTests();
}

// The folders of a template that one run cannot open: one its held store no longer has, one of
// a store the profile does not hold, or both, each between the calendar and the task folder.
struct UnopenedFolders
{
    const char* sName;
    bool bGone;
    bool bLacked;
};
const std::vector<UnopenedFolders> kUnopened = {
    {"a folder its held store no longer has", true, false},
    {"a folder of a store the profile lacks", false, true},
    {"both", true, true},
};

TEST_F(UnseenSettingsTest, ThePersonsPickDropsTheFoldersTheirHeldStoreNoLongerHas)
{
    const std::string sCalendar = FolderXml(Folder(st::FolderRole::Calendar).entryId);
    const std::string sTasks = FolderXml(Folder(st::FolderRole::Tasks).entryId);
    const std::string sGone = FolderXml(GoneFolderId());
    const std::string sLacked = LackedStoreFolderXml();
    const std::string sWritten = WrittenFile();
    const auto taskFolder = [&] {
        auto colFolders = std::make_shared<engine::FolderDataList>();
        colFolders->Add(DataOf(Folder(st::FolderRole::Tasks)));
        return colFolders;
    };
    struct Act
    {
        const char* sName;
        std::function<void(ViewSettings&)> fnAct;
        bool bPersonsPick;
        std::vector<std::string> vShown; // the folders the view holds afterwards
    };
    const std::vector<Act> aActs = {
        {"no pick", [](ViewSettings& oView) { oView.Fields(); }, false, {sCalendar, sTasks}},
        {"the task folder picked",
         [&](ViewSettings& oView) { oView.SetPickedFolders(taskFolder()); },
         true,
         {sTasks}},
        {"Cancel Folder Selection",
         [](ViewSettings& oView) { oView.SetPickedFolders(nullptr); },
         true,
         {}},
        {"the task folder picked in the template editor's copy",
         [&](ViewSettings& oView) {
             auto oCopy = std::make_shared<ViewSettings>();
             oCopy->Copy(oView);
             oCopy->SetPickedFolders(taskFolder());
             oView.Copy(*oCopy);
         },
         true,
         {sTasks}},
        // Folders given to the view by anything but the person's pick drop nothing.
        {"the task folder set without a pick",
         [&](ViewSettings& oView) { oView.SetFolders(taskFolder()); },
         false,
         {sTasks}},
    };
    for (const auto& k : kUnopened) {
        std::vector<std::string> vRead = {sCalendar};
        if (k.bGone)
            vRead.push_back(sGone);
        if (k.bLacked)
            vRead.push_back(sLacked);
        vRead.push_back(sTasks);
        std::string sRead;
        for (const auto& o : vRead)
            sRead += o;
        const std::string sFile =
            Replaced(sWritten, Element(sWritten, "Folders"), "<Folders>" + sRead + "</Folders>");
        for (const auto& c : aActs) {
            SCOPED_TRACE(std::string(k.sName) + ", " + c.sName);
            // The rule: the folders the view holds, the lacked store's always, and the gone
            // one unless the person picked; in the order read.
            std::string sFolders;
            for (const auto& o : vRead) {
                const bool bShown =
                    std::find(c.vShown.begin(), c.vShown.end(), o) != c.vShown.end();
                if (bShown || o == sLacked || (o == sGone && !c.bPersonsPick))
                    sFolders += o;
            }
            const std::string sExpected =
                Replaced(sFile, Element(sFile, "Folders"),
                         sFolders.empty() ? "<Folders/>" : "<Folders>" + sFolders + "</Folders>");
            WriteFileText(sFile);
            auto oTemplates = Loaded();
            auto oView = oTemplates->Item(rt::Variant("Alles"));
            ASSERT_TRUE(oView);
            EXPECT_EQ(oView->Folders()->Count(), 2);
            c.fnAct(*oView);
            EXPECT_EQ(oView->FoldersPicked(), c.bPersonsPick);
            oTemplates->Save();
            EXPECT_EQ(ReadFileText(), sExpected);
            oTemplates->Save();
            EXPECT_EQ(ReadFileText(), sExpected);
        }
    }
}

TEST_F(UnseenSettingsTest, TheMessageSaysThatAPickDropsOnlyTheFoldersTheirHeldStoreNoLongerHas)
{
    struct Language
    {
        std::int32_t lLanguage;
        std::string sHead, sLacked, sGone, sTail, sTailSeveral;
    };
    const std::vector<Language> aLanguages = {
        {common::modLanguage::LANG_GERMAN,
         "Die Vorlage „Alles“ enthält, was dieser Lauf nicht zeigen kann.\r\n",
         "Ordner, die es in diesem Profil nicht gibt: 1.\r\n",
         "Ordner, die es in ihrer Speicherdatei nicht mehr gibt: 1. Wählen Sie die Ordner der "
         "Vorlage neu aus, entfallen sie aus ihr.\r\n",
         "Es fehlt in diesem Bericht; die Vorlage behält es unverändert.",
         "Sie fehlen in diesem Bericht; die Vorlage behält sie unverändert."},
        {common::modLanguage::LANG_ENGLISH,
         "The template \"Alles\" holds what this run cannot show.\r\n",
         "Folders this profile does not hold: 1.\r\n",
         "Folders no longer in their store: 1. Picking the template's folders again drops them "
         "from it.\r\n",
         "It is left out of this report; the template keeps it unchanged.",
         "They are left out of this report; the template keeps them unchanged."},
    };
    const std::string sWritten = WrittenFile();
    const std::string sCalendar = Element(sWritten, "Folder");
    auto& oDriver = platform::forms::Driver::current();
    for (const auto& k : kUnopened) {
        std::string sAdded;
        if (k.bGone)
            sAdded += FolderXml(GoneFolderId());
        if (k.bLacked)
            sAdded += LackedStoreFolderXml();
        WriteFileText(Replaced(sWritten, sCalendar, sCalendar + sAdded));
        for (const auto& l : aLanguages) {
            SCOPED_TRACE(std::string(k.sName) + ", language " + std::to_string(l.lLanguage));
            const auto oCache = StartRun(l.lLanguage);
            Loaded()->Item(rt::Variant("Alles"))->Fields();
            ASSERT_EQ(oDriver.MessageBoxes().size(), 1U);
            EXPECT_EQ(oDriver.MessageBoxes()[0].prompt,
                      l.sHead + (k.bLacked ? l.sLacked : "") + (k.bGone ? l.sGone : "") +
                          (k.bLacked && k.bGone ? l.sTailSeveral : l.sTail));
        }
    }
    oDriver.Reset();
    common::modLanguage::ResetLanguageForTests();
}

TEST_F(UnseenSettingsTest, AProfileLackingADefaultFolderOfAKindLoadsTheTemplateAndKeepsItWhole)
{
    // "Alles" reads the default calendar and task folders. A profile whose default store holds
    // no folder of one kind (its folders gone, so that none stands in): the run says so once,
    // in its language, loads the template with what it can show, and writes it back whole.
    const std::string sFile = WrittenFile();
    struct Kind
    {
        const char* sName;
        int nItemType;
        std::int32_t lLanguage;
        const char* sLocale;
        std::string sSaid;
        std::int32_t lFoldersShown;
    };
    const std::vector<Kind> aKinds = {
        {"calendar", 1, common::modLanguage::LANG_ENGLISH, "en-US",
         "The store \"Persönliche Ordner\" has no default Calendar folder.\r\n"
         "The fields of that kind of folder are therefore not offered to the reports; the "
         "templates keep them unchanged, and every other folder is read.",
         1},
        {"calendar", 1, common::modLanguage::LANG_GERMAN, "de-DE",
         "Der Speicher „Persönliche Ordner“ hat keinen Standardordner „Kalender“.\r\n"
         "Die Felder dieser Ordnerart stehen den Berichten darum nicht zur Auswahl; die Vorlagen "
         "behalten sie unverändert, und alle anderen Ordner werden gelesen.",
         1},
        {"tasks", 3, common::modLanguage::LANG_ENGLISH, "en-US",
         "The store \"Persönliche Ordner\" has no default Tasks folder.\r\n"
         "The fields of that kind of folder are therefore not offered to the reports; the "
         "templates keep them unchanged, and every other folder is read.",
         1},
        {"journal", 4, common::modLanguage::LANG_GERMAN, "de-DE",
         "Der Speicher „Persönliche Ordner“ hat keinen Standardordner „Journal“.\r\n"
         "Die Felder dieser Ordnerart stehen den Berichten darum nicht zur Auswahl; die Vorlagen "
         "behalten sie unverändert, und alle anderen Ordner werden gelesen.",
         2},
    };
    // Takes the folders of a kind out of the store (another row, which is another entry id,
    // no kind and no default role) and puts them back; the fixture's store holds one empty
    // folder of each kind.
    const auto sql = [&](const std::string& sStatement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().File().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sStatement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    auto& oDriver = platform::forms::Driver::current();
    for (const Kind& k : aKinds) {
        SCOPED_TRACE(std::string(k.sName) + " " + k.sLocale);
        const std::string sType = std::to_string(k.nItemType);
        sql("UPDATE folders SET id = id + 1000000, item_type = -100 - item_type, "
            "role = -100 - role WHERE item_type = " +
            sType);
        common::modLanguage::SetLanguageID(k.lLanguage);
        platform::locale::SetCurrent(k.sLocale);
        // A run of its own, whose catalogue cache has told nothing yet.
        auto oCache = std::make_shared<cMapiProps>();
        auto oCatalogue = std::make_shared<fieldcatalogue::Application>();
        oCache->SetCatalogueSource([&] { return oCatalogue; });
        SetRootMapiProps(oCache);
        oDriver.Reset();
        WriteFileText(sFile);
        for (int i = 0; i < 2; ++i) {
            const auto oTemplates = Loaded();
            const auto oView = oTemplates->Item(rt::Variant("Alles"));
            ASSERT_TRUE(oView);
            EXPECT_NO_THROW(EXPECT_EQ(oView->Folders()->Count(), k.lFoldersShown));
            EXPECT_NO_THROW(oTemplates->Save());
            EXPECT_EQ(ReadFileText(), sFile);
        }
        int nSaid = 0;
        for (const auto& oBox : oDriver.MessageBoxes())
            nSaid += oBox.prompt == k.sSaid ? 1 : 0;
        EXPECT_EQ(nSaid, 1);
        sql("UPDATE folders SET id = id - 1000000, item_type = -100 - item_type, "
            "role = -100 - role WHERE item_type = " +
            std::to_string(-100 - k.nItemType));
    }
    oDriver.Reset();
    platform::locale::SetCurrent("de-DE");
    common::modLanguage::ResetLanguageForTests();
}

} // namespace
} // namespace views::test
