// The view's members that read and write its `Report` element of "reports.xml".
#include "views/ViewSettings.h"

#include "actions/Action.h"
#include "common/ErrorHandling.h"
#include "common/modMain.h"
#include "common/modRedemption.h"
#include "fieldcatalogue/cField.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ResumeNext.h"
#include "platform/xml/Document.h"
#include "views/XmlHandler.h"
#include "views/cMapiProps.h"

#include <set>
#include <vector>

namespace views {

namespace rt = platform::runtime;
namespace px = platform::xml;

namespace {

constexpr const char* kModule = "ViewSettings";

// The child at a position of an element, as the reader takes it: a missing child reads as
// the empty value.
rt::Variant At(const px::NodeList& oList, long lPosition)
{
    return XmlHandler::GetChildValue(oList, lPosition);
}

px::Node RequireChild(const px::NodeList& oList, long lPosition)
{
    px::Node oNode = oList.Item(lPosition);
    if (!oNode)
        rt::Raise(rt::errors::ObjectNotSet);
    return oNode;
}

// Twips per pixel of the screen the columns are shown on.
constexpr std::int32_t kTwipsPerPixelX = 15;

// Reads the folder descriptors of a `Folders` element into colFolders; an element that lacks
// an id names no folder and is passed over.
std::vector<cUnseenSettings::ReadElement> ReadFolders(const px::Node& oFolders,
                                                      engine::FolderDataList& colFolders)
{
    std::vector<cUnseenSettings::ReadElement> vRead;
    for (const px::Node& oFolder : oFolders.ChildNodes()) {
        const px::NodeList oIds = oFolder.ChildNodes();
        const std::string sEntry = XmlHandler::ReadText(At(oIds, 0));
        const std::string sStore = XmlHandler::ReadText(At(oIds, 1));
        if (sEntry.empty() || sStore.empty())
            continue;
        auto oData = std::make_shared<engine::FolderData>();
        oData->Init(sEntry, sStore, {}, 0, false);
        colFolders.Add(oData);
        vRead.push_back({oFolder, cUnseenSettings::FolderIdentity(sEntry, sStore), true});
    }
    return vRead;
}

// Whether a folder the run could not open is one its store, which the profile holds, no
// longer has. A store that cannot be asked counts as one the profile lacks: what cannot be
// told apart stays in the template even after the person's pick.
bool GoneFromHeldStore(const px::Node& oFolder)
{
    const std::string sStore = XmlHandler::ReadText(At(oFolder.ChildNodes(), 1));
    bool bHeld = false;
    rt::ResumeNext oSteps;
    oSteps([&] { bHeld = common::modRedemption::HoldsStore(sStore); });
    return bHeld;
}

// The folders read that are no longer in the run's list (the profile does not hold them) stay
// in the template; those of a store the profile holds leave it at the person's pick.
void KeepUnseenFolders(std::vector<cUnseenSettings::ReadElement> vRead,
                       const engine::FolderDataList& colFolders, cUnseenSettings& oUnseen)
{
    std::multiset<std::string> setLeft;
    for (const auto& oData : colFolders)
        if (oData)
            setLeft.insert(cUnseenSettings::FolderIdentity(oData->EntryID(), oData->StoreID()));
    for (auto& o : vRead) {
        const auto it = setLeft.find(o.sIdentity);
        o.bShown = it != setLeft.end();
        if (o.bShown)
            setLeft.erase(it);
    }
    oUnseen.KeepFolders(vRead, GoneFromHeldStore);
}

} // namespace

void ViewSettings::LoadPartly(const px::Node& oElement)
{
    common::Rethrowing(kModule, "LoadPartly", [&] {
        if (!oElement)
            rt::Raise(rt::errors::ObjectNotSet);
        Init();
        m_bInMemory = false;
        m_oXmlNode = oElement;
        m_lFileVersion = common::modMain::G().g_lReportFileVersion;
        const px::Node oName = RequireChild(oElement.ChildNodes(), 0);
        m_sName = oName.Text();
    });
}

void ViewSettings::LoadCompletely()
{
    if (m_bLoading)
        return;
    m_bLoading = true;
    try {
        common::Rethrowing(kModule, "LoadCompletely", [&] {
            if (!m_oXmlNode || m_oXmlNode.Type() != px::NodeType::Element)
                rt::Raise(rt::errors::ObjectNotSet);
            ReadReport(m_oXmlNode);
        });
        m_bInMemory = true;
        m_bLoading = false;
    } catch (...) {
        m_bLoading = false;
        throw;
    }
}

void ViewSettings::ReadReport(const px::Node& oReport)
{
    const auto oMapiProps = RootMapiProps();
    if (!oMapiProps)
        rt::Raise(rt::errors::ObjectNotSet);
    LoadDefaultProperties();
    m_oUnseen.Clear();
    const px::NodeList oChildren = oReport.ChildNodes();
    long lPos = 0;
    m_bCalculateItemsCount = XmlHandler::ReadBool(At(oChildren, ++lPos));
    m_bDisplayFunctionName = XmlHandler::ReadBool(At(oChildren, ++lPos));
    m_bDisplayResultsOnly = XmlHandler::ReadBool(At(oChildren, ++lPos));
    if (m_lFileVersion >= kDontShowTimeVersion)
        m_bDontShowTime = XmlHandler::ReadBool(At(oChildren, ++lPos));
    ReadActions(RequireChild(oChildren, ++lPos));

    m_colFolders = std::make_shared<engine::FolderDataList>();
    auto vFolders = ReadFolders(RequireChild(oChildren, ++lPos), *m_colFolders);

    const px::Node oGroupsElement = RequireChild(oChildren, ++lPos);
    const px::NodeList oGroups = oGroupsElement.ChildNodes();
    for (long i = 0; i < oGroups.Length() && i < 3; ++i) {
        const px::NodeList o = oGroups.Item(i).ChildNodes();
        GroupBy& oLevel = *m_aGroupBy[static_cast<std::size_t>(i)];
        oLevel.SetApply(XmlHandler::ReadBool(At(o, 0)));
        oLevel.ColKey = XmlHandler::ReadText(At(o, 1));
        oLevel.DateGroupBy = XmlHandler::ReadLong(At(o, 2));
        oLevel.SortOrder = XmlHandler::ReadLong(At(o, 3));
    }
    const px::Node oSortsElement = RequireChild(oChildren, ++lPos);
    const px::NodeList oSorts = oSortsElement.ChildNodes();
    for (long i = 0; i < oSorts.Length() && i < 3; ++i) {
        const px::NodeList o = oSorts.Item(i).ChildNodes();
        SortBy& oLevel = *m_aSortBy[static_cast<std::size_t>(i)];
        oLevel.Apply = XmlHandler::ReadBool(At(o, 0));
        oLevel.ColKey = XmlHandler::ReadText(At(o, 1));
        oLevel.SortOrder = XmlHandler::ReadLong(At(o, 2));
    }

    // The user-defined fields of the view's folders; a failure here does not stop the load.
    // The folders the store reports gone leave the run's list, not the template.
    rt::ResumeNext oSteps;
    oSteps([&] { oMapiProps->LoadUserProperties(*m_colFolders); });
    KeepUnseenFolders(std::move(vFolders), *m_colFolders, m_oUnseen);
    InitNewGridFields();
    const bool bUnseenLevels = KeepUnseenLevels(oGroupsElement, oSortsElement);
    oMapiProps->PrepareViewFields(*this);
    if (bUnseenLevels) {
        // The preparation closes one gap per pass, and the report window prepares the view
        // again: the gaps the unknown levels left are closed now, so that the levels stay as
        // noted below until the person changes them.
        SortSettings();
        SortSettings();
    }
    m_oUnseen.SetPreparedLevels(GroupLevels(), SortLevels());

    ReadFields(RequireChild(oChildren, ++lPos));
    ReadFilter(RequireChild(oChildren, ++lPos));
    TellUnseen();
}

bool ViewSettings::KeepUnseenLevels(const px::Node& oGroups, const px::Node& oSorts)
{
    // A level on a field this run does not know is switched off by the preparation; the
    // template keeps it.
    const auto oMapiProps = RootMapiProps();
    const auto unknown = [&](bool bApply, const std::string& sKey) {
        return bApply && !oMapiProps->FindField(sKey);
    };
    std::vector<std::size_t> vGroups;
    std::vector<std::size_t> vSorts;
    for (std::size_t i = 0; i < 3; ++i) {
        if (unknown(m_aGroupBy[i]->Apply(), m_aGroupBy[i]->ColKey))
            vGroups.push_back(i);
        if (unknown(m_aSortBy[i]->Apply, m_aSortBy[i]->ColKey))
            vSorts.push_back(i);
    }
    const bool bAny = !vGroups.empty() || !vSorts.empty();
    if (!vGroups.empty())
        m_oUnseen.KeepGroups(oGroups, std::move(vGroups));
    if (!vSorts.empty())
        m_oUnseen.KeepSorts(oSorts, std::move(vSorts));
    return bAny;
}

cUnseenSettings::Levels ViewSettings::GroupLevels() const
{
    cUnseenSettings::Levels a;
    for (std::size_t i = 0; i < 3; ++i) {
        const GroupBy& o = *m_aGroupBy[i];
        a[i] = {o.Apply(), o.ColKey, o.SortOrder, o.DateGroupBy};
    }
    return a;
}

cUnseenSettings::Levels ViewSettings::SortLevels() const
{
    cUnseenSettings::Levels a;
    for (std::size_t i = 0; i < 3; ++i) {
        const SortBy& o = *m_aSortBy[i];
        a[i] = {o.Apply, o.ColKey, o.SortOrder, 0};
    }
    return a;
}

void ViewSettings::TellUnseen() const
{
    const std::vector<std::string> vFields = m_oUnseen.FieldNames();
    const std::size_t nGone = m_oUnseen.GoneFolderCount();
    const std::size_t nLacked = m_oUnseen.FolderCount() - nGone;
    if (vFields.empty() && nLacked == 0 && nGone == 0)
        return;
    rt::ResumeNext oSteps;
    oSteps([&] {
        if (const auto oMapiProps = RootMapiProps())
            oMapiProps->TellUnseen(m_sName, vFields, nLacked, nGone);
    });
}

void ViewSettings::ReadFields(const px::Node& oFieldsElement)
{
    const auto oMapiProps = RootMapiProps();
    // A field this run does not know gets no column; the template keeps it where it stands.
    std::vector<cUnseenSettings::ReadElement> vRead;
    for (const px::Node& oFieldElement : oFieldsElement.ChildNodes()) {
        const px::NodeList o = oFieldElement.ChildNodes();
        const std::string sKey = XmlHandler::ReadText(At(o, 0));
        const auto oField = oMapiProps->FindField(sKey);
        vRead.push_back({oFieldElement, oField ? oField->Key() : sKey, oField != nullptr});
        if (!oField)
            continue;
        auto oColumn = std::make_shared<GridField>();
        oColumn->InitField(oField->Key(), oField->Name(), oField->Caption(),
                           oField->IsUserDefined(), oField->HiddenProperty(),
                           MapiTypeToVarType(static_cast<std::int32_t>(oField->MapiPropertyType())),
                           oField->PropertyType(), 4, 32 * kTwipsPerPixelX, true, {},
                           oField->MappingValue(), oField->EnumValue(), 0, {});
        oColumn->SetCaption(XmlHandler::ReadText(At(o, 1)));
        oColumn->SetAlignmentSettings(XmlHandler::ReadLong(At(o, 2)));
        oColumn->SetFormat(XmlHandler::ReadText(At(o, 3)));
        oColumn->SetVisible(XmlHandler::ReadBool(At(o, 4)));
        oColumn->SetWidth(XmlHandler::ReadLong(At(o, 5)));
        oColumn->SetCalculation(XmlHandler::ReadLong(At(o, 6)));
        oColumn->SetCalculatedColKey(XmlHandler::ReadText(At(o, 7)));
        m_oUnseen.NoteCalculatedColKey(oColumn->Key(), oColumn->CalculatedColKey());
        m_oFields->Add(oColumn);
    }
    m_oUnseen.KeepFields(vRead);
}

px::Node ViewSettings::Update(px::Document& oDoc, XmlHandler& oHandler, px::Node oElement)
{
    return common::Rethrowing(kModule, "Update", [&] {
        if (!m_bInMemory) {
            if (!m_oXmlNode || m_lFileVersion >= kDontShowTimeVersion || !oElement)
                return m_oXmlNode;
            // The file is written as the current version, whose readers expect DontShowTime
            // at position 4: an older element gets it, False, so that it stays readable.
            long lPos = 0;
            for (const px::Node& oChild : m_oXmlNode.ChildNodes()) {
                if (lPos++ == 4)
                    oHandler.AddElement(oElement, "DontShowTime", rt::Variant(false));
                oElement.AppendChild(oChild);
            }
            return oElement;
        }
        if (!oDoc || !oElement)
            rt::Raise(rt::errors::ObjectNotSet);
        oHandler.AddElement(oElement, "Name", rt::Variant(m_sName));
        oHandler.AddElement(oElement, "CountItems", rt::Variant(m_bCalculateItemsCount));
        oHandler.AddElement(oElement, "DisplayFunctionName", rt::Variant(m_bDisplayFunctionName));
        oHandler.AddElement(oElement, "DisplayOnlyResults", rt::Variant(m_bDisplayResultsOnly));
        oHandler.AddElement(oElement, "DontShowTime", rt::Variant(m_bDontShowTime));
        WriteActions(oHandler, oElement);

        px::Node oFolders = oHandler.AddElement(oElement, "Folders", {});
        // Folders lent for the run are never written: the template keeps its own.
        const auto& colWritten = m_colOwnFolders ? m_colOwnFolders : m_colFolders;
        for (const auto& oData : *colWritten) {
            px::Node oFolder = oHandler.AddElement(oFolders, "Folder", {});
            if (!oData)
                continue;
            oHandler.AddElement(oFolder, "EntryID", rt::Variant(oData->EntryID()));
            oHandler.AddElement(oFolder, "StoreID", rt::Variant(oData->StoreID()));
        }
        m_oUnseen.RestoreFolders(oFolders);
        px::Node oGroups = oHandler.AddElement(oElement, "Groups", {});
        for (const auto& oLevel : m_aGroupBy) {
            px::Node o = oHandler.AddElement(oGroups, "GroupBy", {});
            oHandler.AddElement(o, "Apply", rt::Variant(oLevel->Apply()));
            oHandler.AddElement(o, "ColKey", rt::Variant(oLevel->ColKey));
            oHandler.AddElement(o, "DateGroupBy", rt::Variant(oLevel->DateGroupBy));
            oHandler.AddElement(o, "SortOrdner", rt::Variant(oLevel->SortOrder));
        }
        m_oUnseen.RestoreGroups(oGroups, GroupLevels());
        px::Node oSorts = oHandler.AddElement(oElement, "Sorts", {});
        for (const auto& oLevel : m_aSortBy) {
            px::Node o = oHandler.AddElement(oSorts, "SortBy", {});
            oHandler.AddElement(o, "Apply", rt::Variant(oLevel->Apply));
            oHandler.AddElement(o, "ColKey", rt::Variant(oLevel->ColKey));
            oHandler.AddElement(o, "SortOrdner", rt::Variant(oLevel->SortOrder));
        }
        m_oUnseen.RestoreSorts(oSorts, SortLevels());
        if (!m_oFields)
            rt::Raise(rt::errors::ObjectNotSet);
        px::Node oFields = oHandler.AddElement(oElement, "Fields", {});
        for (const auto& oColumn : *m_oFields) {
            px::Node o = oHandler.AddElement(oFields, "Field", {});
            oHandler.AddElement(o, "Key", rt::Variant(oColumn->Key()));
            oHandler.AddElement(o, "Caption", rt::Variant(oColumn->Caption()));
            oHandler.AddElement(o, "Alignment", rt::Variant(oColumn->AlignmentSettings()));
            oHandler.AddElement(o, "Format", rt::Variant(oColumn->Format()));
            oHandler.AddElement(o, "Visible", rt::Variant(oColumn->Visible()));
            oHandler.AddElement(o, "Width", rt::Variant(oColumn->Width()));
            oHandler.AddElement(o, "Calculation", rt::Variant(oColumn->Calculation()));
            oHandler.AddElement(o, "CalculatedColKey", rt::Variant(oColumn->CalculatedColKey()));
        }
        m_oUnseen.RestoreFields(oFields);
        WriteFilter(oHandler, oElement);
        m_oXmlNode = oElement;
        m_lFileVersion = kReportFileVersion;
        return oElement;
    });
}

} // namespace views
