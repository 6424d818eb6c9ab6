#include "ViewsFixture.h"

#include "actions/Action.h"
#include "views/ViewSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace views::test {
namespace {

namespace rt = platform::runtime;

class ViewSettingsTest : public ViewsFixture
{
protected:
    static std::vector<std::string> Keys(ViewSettings& oView)
    {
        std::vector<std::string> a;
        for (const auto& o : *oView.Fields())
            a.push_back(o->Key());
        return a;
    }
};

TEST_F(ViewSettingsTest, NewViewHasTheDefaultColumns)
{
    ViewSettings oView;
    oView.CreateNew("(Standard)");
    EXPECT_TRUE(oView.IsLoaded());
    EXPECT_FALSE(oView.XmlNode());
    EXPECT_EQ(Keys(oView),
              (std::vector<std::string>{kSubjectKey, "Start", "End", "Duration", kKeywordsKey}));
    const auto oDuration = oView.Fields()->Item(rt::Variant("Duration"));
    EXPECT_EQ(oDuration->AlignmentSettings(), 7);
    EXPECT_EQ(oDuration->Width(), 735);
    EXPECT_EQ(oView.Fields()->Item(rt::Variant("Start"))->DataType(), 7);
    EXPECT_EQ(oView.Fields()->Parent(), &oView);
    EXPECT_EQ(oView.Folders()->Count(), 0);
    EXPECT_EQ(oView.Action()->Parent(), &oView);
    EXPECT_FALSE(oView.DontShowTime());
    EXPECT_EQ(oView.Filter()->RestrictTime(), engine::trTimeNone);
}

TEST_F(ViewSettingsTest, LevelIndexesOutsideTheThreeGiveNothing)
{
    ViewSettings oView;
    oView.CreateNew("v");
    for (int i : {-1, 3, 100})
        EXPECT_EQ(oView.GroupByLevel(i), nullptr);
    EXPECT_EQ(oView.SortByLevel(-1), nullptr);
    EXPECT_NE(oView.SortByLevel(2), nullptr);
}

TEST_F(ViewSettingsTest, SortSettingsMovesAppliedLevelsUpOneGapPerPass)
{
    using Flags = std::array<bool, 3>;
    struct Case
    {
        Flags aIn;
        Flags aOut;
        std::vector<int> vApplied; // the levels whose keys the applied ones hold, in order
    };
    // Every way of applying the three levels. A pass goes from the last gap to the first,
    // each level moving into an unapplied one right above it: a level meets only the gap it
    // finds when its turn comes.
    const Case aCases[] = {
        {{false, false, false}, {false, false, false}, {}},
        {{true, false, false}, {true, false, false}, {0}},
        {{false, true, false}, {true, false, false}, {1}},
        {{false, false, true}, {true, false, false}, {2}},
        {{true, true, false}, {true, true, false}, {0, 1}},
        {{true, false, true}, {true, true, false}, {0, 2}},
        {{false, true, true}, {true, false, true}, {1, 2}},
        {{true, true, true}, {true, true, true}, {0, 1, 2}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(::testing::PrintToString(c.aIn));
        ViewSettings oView;
        oView.CreateNew("v");
        for (int i = 0; i < 3; ++i) {
            oView.GroupByLevel(i)->SetApply(c.aIn[i]);
            oView.GroupByLevel(i)->ColKey = "g" + std::to_string(i);
            oView.GroupByLevel(i)->SortOrder = i % 2;
            oView.GroupByLevel(i)->DateGroupBy = c.aIn[i] ? 3 : 0;
            oView.SortByLevel(i)->Apply = c.aIn[i];
            oView.SortByLevel(i)->ColKey = "s" + std::to_string(i);
            oView.SortByLevel(i)->SortOrder = i % 2;
        }
        oView.SortSettings();
        std::vector<std::string> vGroups, vSorts, vGroupsExpected, vSortsExpected;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(oView.GroupByLevel(i)->Apply(), c.aOut[i]);
            EXPECT_EQ(oView.SortByLevel(i)->Apply, c.aOut[i]);
            // The key and direction travel; the date grouping stays with a level that stays
            // applied, and a level switched off has none.
            EXPECT_EQ(oView.GroupByLevel(i)->DateGroupBy, c.aIn[i] && c.aOut[i] ? 3 : 0);
            if (c.aOut[i]) {
                vGroups.push_back(oView.GroupByLevel(i)->ColKey +
                                  std::to_string(oView.GroupByLevel(i)->SortOrder));
                vSorts.push_back(oView.SortByLevel(i)->ColKey +
                                 std::to_string(oView.SortByLevel(i)->SortOrder));
            }
        }
        for (const int n : c.vApplied) {
            vGroupsExpected.push_back("g" + std::to_string(n) + std::to_string(n % 2));
            vSortsExpected.push_back("s" + std::to_string(n) + std::to_string(n % 2));
        }
        EXPECT_EQ(vGroups, vGroupsExpected);
        EXPECT_EQ(vSorts, vSortsExpected);
    }
}

TEST_F(ViewSettingsTest, ApplyFieldSelectionOrdersSelectedThenKeptColumns)
{
    ViewSettings oView;
    oView.CreateNew("v");
    auto oFields = oView.Fields();
    oFields->Item(rt::Variant("End"))->SetVisible(false);
    oFields->Item(rt::Variant("Duration"))->SetCalculation(2);
    const auto oOldSubject = oFields->Item(rt::Variant(kSubjectKey));
    ViewSettings::FieldSelection aSelection{
        {Field("End"), "Ende"}, {Field(kLocationKey), "Ort"}, {Field(kSubjectKey), "  "}};
    oView.ApplyFieldSelection(aSelection);
    EXPECT_EQ(Keys(oView),
              (std::vector<std::string>{"End", kLocationKey, kSubjectKey, "Duration"}));
    EXPECT_TRUE(oView.Fields()->Item(rt::Variant("End"))->Visible());
    EXPECT_EQ(oView.Fields()->Item(rt::Variant("End"))->Caption(), "Ende");
    EXPECT_EQ(oView.Fields()->Item(rt::Variant(kSubjectKey)), oOldSubject);
    EXPECT_NE(oOldSubject->Caption(), "  ");
    EXPECT_EQ(oView.Fields()->Item(rt::Variant(kLocationKey))->Width(), -1);
    EXPECT_NE(oView.Fields(), oFields);
    EXPECT_EQ(oOldSubject->Parent(), oView.Fields().get());

    oView.ApplyFieldSelection({});
    EXPECT_EQ(Keys(oView), (std::vector<std::string>{"Duration"}));
}

TEST_F(ViewSettingsTest, SmallMembers)
{
    EXPECT_EQ(ViewSettings::MapiTypeToVarType(7), 0);
    EXPECT_EQ(ViewSettings::MapiTypeToVarType(4126), 12);
    EXPECT_EQ(ViewSettings::MapiTypeToVarType(64), 7);
    EXPECT_EQ(ViewSettings::MapiTypeToVarType(13), 9);
    EXPECT_EQ(ViewSettings::MapiTypeToVarType(30), 8);

    ViewSettings oView;
    oView.CreateNew("v");
    oView.SetFolders(nullptr);
    ASSERT_TRUE(oView.Folders());
    EXPECT_EQ(oView.Folders()->Count(), 0);
    auto colFolders = std::make_shared<engine::FolderDataList>();
    oView.SetFolders(colFolders);
    EXPECT_EQ(oView.Folders(), colFolders);

    oView.AddField(Field(kLocationKey));
    oView.AddField(Field(kLocationKey));
    EXPECT_EQ(oView.Fields()->Count(), 6);
    oView.Fields()->Item(rt::Variant(kLocationKey))->SetCalculation(4);
    oView.Fields()->Item(rt::Variant("Duration"))->SetCalculation(2);
    EXPECT_EQ(oView.CalculatedFieldsCount(), 2);

    EXPECT_FALSE(oView.HasKeywordGrouping());
    oView.GroupByLevel(1)->SetApply(true);
    oView.GroupByLevel(1)->ColKey = "Gone";
    EXPECT_FALSE(oView.HasKeywordGrouping());
    EXPECT_FALSE(oView.HasBooleanGrouping());
    oView.GroupByLevel(2)->SetApply(true);
    oView.GroupByLevel(2)->ColKey = kKeywordsKey;
    EXPECT_TRUE(oView.HasKeywordGrouping());
    EXPECT_TRUE(oView.HasBooleanGrouping());
}

// Folders lent for the run are read, never taken for the template's own: however many loans
// follow one another, the own folders are those read, until the person picks others.
TEST_F(ViewSettingsTest, LoansInTurnKeepTheTemplatesOwnFoldersUntilThePersonPicks)
{
    enum class Step
    {
        Lend,
        Pick
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<Step, int>> vSteps; // each with the folder it lends or picks
        int nRead;                                // the folder read then
        bool bLent;
        int nOwn; // the folder read once the loan is returned
    };
    // The template's own folder is 0.
    const Case aCases[] = {
        {"one loan", {{Step::Lend, 1}}, 1, true, 0},
        {"two loans", {{Step::Lend, 1}, {Step::Lend, 2}}, 2, true, 0},
        {"three loans", {{Step::Lend, 1}, {Step::Lend, 2}, {Step::Lend, 3}}, 3, true, 0},
        {"a loan, then a pick", {{Step::Lend, 1}, {Step::Pick, 4}}, 4, false, 4},
        {"a loan, a pick, two loans",
         {{Step::Lend, 1}, {Step::Pick, 4}, {Step::Lend, 2}, {Step::Lend, 3}},
         3,
         true,
         4},
    };
    const auto list = [](int n) {
        auto col = std::make_shared<engine::FolderDataList>();
        col->Add(MissingFolder(n));
        return col;
    };
    const auto read = [](ViewSettings& oView) {
        const auto col = oView.Folders();
        return col && col->Count() == 1 ? col->Item(1)->EntryID() : std::string("none");
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.what);
        ViewSettings oView;
        oView.CreateNew("Geliehen");
        oView.SetFolders(list(0));
        for (const auto& [eStep, n] : c.vSteps)
            eStep == Step::Lend ? oView.LendFolders(list(n)) : oView.SetPickedFolders(list(n));
        EXPECT_EQ(read(oView), MissingFolder(c.nRead)->EntryID());
        EXPECT_EQ(oView.FoldersLent(), c.bLent);
        oView.ReturnLentFolders();
        EXPECT_FALSE(oView.FoldersLent());
        EXPECT_EQ(read(oView), MissingFolder(c.nOwn)->EntryID());
    }
}

} // namespace
} // namespace views::test
