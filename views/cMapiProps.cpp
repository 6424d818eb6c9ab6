#include "views/cMapiProps.h"

#include "common/Deliverable.h"
#include "common/ErrorHandling.h"
#include "common/ErrorObject.h"
#include "common/modLanguage.h"
#include "common/modMain.h"
#include "common/modRedemption.h"
#include "platform/forms/Driver.h"
#include "platform/mapi/ErrorNumbers.h"
#include "platform/mapi/Folder.h"
#include "platform/mapi/Folders.h"
#include "platform/mapi/Session.h"
#include "platform/mapi/Store.h"
#include "platform/mapi/Stores.h"
#include "platform/outlook/NameSpace.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ResumeNext.h"
#include "views/ViewSettings.h"

namespace views {

namespace rt = platform::runtime;
using fieldcatalogue::cField;
using fieldcatalogue::cFields;

namespace {

constexpr const char* kModule = "cMapiProps";
// A default folder the profile lacks (#0 which one), with no other folder of its kind and
// with one (#1 its name).
constexpr long kResNoDefaultFolder = 2381;
constexpr long kResStandInFolder = 2382;
// The default store itself cannot be read (#0 why).
constexpr long kResStoreUnread = 2387;
// A template holds what this run cannot show (#0 the template, #1 the lines below), the fields
// the catalogue does not know (#0), the number of folders the profile does not hold (#0), and
// how a field's name is quoted.
constexpr long kResUnseen = 2383;
constexpr long kResUnseenSeveral = 2389;
constexpr long kResUnseenFields = 2384;
constexpr long kResUnseenFolders = 2385;
constexpr long kResGoneFolders = 2388;
constexpr long kResQuoted = 2386;
constexpr int kExclamation = 48;

std::weak_ptr<cMapiProps>& RootCache()
{
    static std::weak_ptr<cMapiProps> oCache;
    return oCache;
}

// The kind of item a default folder holds by the client's numbers (journal 11: journal
// entries, tasks 13: tasks, calendar 9: appointments); -1 for the others.
long ItemTypeOfDefaultFolder(std::int32_t lFolderType)
{
    switch (lFolderType) {
    case 9:
        return 1;
    case 11:
        return 4;
    case 13:
        return 3;
    default:
        return -1;
    }
}

// The first folder below oParent, depth first in the store's order, that holds items of that
// kind; null when none does.
std::shared_ptr<platform::mapi::Folder>
FirstFolderHolding(const std::shared_ptr<platform::mapi::Folder>& oParent, long lItemType)
{
    const auto oChildren = oParent->GetFolders();
    for (const auto& oChild : *oChildren) {
        if (oChild->DefaultItemType() == lItemType)
            return oChild;
        if (auto oFound = FirstFolderHolding(oChild, lItemType))
            return oFound;
    }
    return nullptr;
}

std::shared_ptr<cField> Lookup(const std::shared_ptr<cFields>& oFields, const std::string& sKey)
{
    return oFields ? oFields->Item(rt::Variant(sKey)) : nullptr;
}

} // namespace

std::shared_ptr<cMapiProps> RootMapiProps()
{
    return RootCache().lock();
}

void SetRootMapiProps(std::shared_ptr<cMapiProps> oMapiProps)
{
    RootCache() = oMapiProps;
}

std::shared_ptr<cField> cMapiProps::FindField(const std::string& Key) const
{
    for (const auto* oFields : {&m_oAppointmentFields, &m_oJournalFields, &m_oTaskFields})
        if (auto oField = Lookup(*oFields, Key))
            return oField;
    if (m_colUserFields.Contains(Key))
        return m_colUserFields.Item(Key);
    return nullptr;
}

void cMapiProps::PrepareViewFields(ViewSettings& oView) const
{
    rt::ResumeNext oSteps;
    oSteps([&] {
        auto oFields = oView.Fields();
        for (std::int32_t i = oFields->Count(); i >= 1; --i) {
            oSteps([&] {
                if (!FindField(oFields->Item(rt::Variant(i))->Key()))
                    oFields->Remove(rt::Variant(i));
            });
        }
    });
    for (std::int32_t l = 0; l <= 2; ++l) {
        oSteps([&] {
            GroupBy* oGroup = oView.GroupByLevel(l);
            if (oGroup && oGroup->Apply() && !FindField(oGroup->ColKey))
                oGroup->SetApply(false);
        });
    }
    for (std::int32_t l = 0; l <= 2; ++l) {
        oSteps([&] {
            SortBy* oSort = oView.SortByLevel(l);
            if (oSort && oSort->Apply && !FindField(oSort->ColKey))
                oSort->Apply = false;
        });
    }
    oSteps([&] { oView.SortSettings(); });
}

std::shared_ptr<fieldcatalogue::Application> cMapiProps::Catalogue() const
{
    return m_fnCatalogue ? m_fnCatalogue() : nullptr;
}

void cMapiProps::LoadStandardProperties()
{
    common::Rethrowing(kModule, "LoadStandardProperties", [&](int& nLine) {
        nLine = 1;
        const auto oCatalogue = Catalogue();
        if (!oCatalogue)
            rt::Raise(rt::errors::ObjectNotSet);
        nLine = 2;
        // A profile may lack the default calendar as it may lack the journal or the task
        // folder (a store another program made, a mail-only profile): the templates are read
        // all the same, and what they hold of appointments stays in them unseen.
        auto oAppointments = oCatalogue->GetFields(TryDefFolder(9));
        nLine = 3;
        auto oJournal = oCatalogue->GetFields(TryDefFolder(11));
        nLine = 4;
        auto oTasks = oCatalogue->GetFields(TryDefFolder(13));
        m_oAppointmentFields = std::move(oAppointments);
        m_oJournalFields = std::move(oJournal);
        m_oTaskFields = std::move(oTasks);
    });
}

std::shared_ptr<platform::mapi::Folder> cMapiProps::TryDefFolder(std::int32_t lFolderType)
{
    std::shared_ptr<platform::mapi::Folder> oFolder;
    std::string sWhy;
    const bool bFound = common::Logging(
        kModule, "TryDefFolder",
        [&] { oFolder = common::modRedemption::g_Session()->GetDefaultFolder(lFolderType); },
        // A store that fails is told by its cause, as its logon is: SQLite calls a disk that
        // fails to read a malformed file.
        [&](common::ErrorObject& oError) {
            sWhy = platform::mapi::DescribeStoreFailure(oError.Number(), oError.Description());
        });
    if (bFound)
        return oFolder;
    const bool bFallback = common::Logging(kModule, "TryDefFolder", [&] {
        const auto& oNameSpace = common::modMain::G().g_oNameSpace;
        if (!oNameSpace)
            rt::Raise(rt::errors::ObjectNotSet);
        oFolder = common::modRedemption::GetRdoFolder(oNameSpace->GetDefaultFolder(lFolderType));
    });
    if (bFallback)
        return oFolder;
    // The profile has no such default folder. The built-in fields of a kind are the same in
    // every folder of that kind: another one of the default store gives them, so that the
    // templates keep their columns of that kind. Without one the catalogue stays empty. The
    // other catalogues, the templates and their folders are read all the same.
    std::shared_ptr<platform::mapi::Folder> oStandIn;
    bool bStoreReached = false;
    common::Logging(kModule, "TryDefFolder", [&] {
        const auto oRoot = common::modRedemption::g_Session()->GetStores()->DefaultStore();
        const auto oTop = oRoot->RootFolder();
        bStoreReached = true;
        oStandIn = FirstFolderHolding(oTop, ItemTypeOfDefaultFolder(lFolderType));
    });
    if (!bStoreReached)
        m_bStoreUnreachable = true;
    TellMissingFolder(lFolderType, sWhy, oStandIn ? oStandIn->Name() : std::string());
    return oStandIn;
}

void cMapiProps::TellMissingFolder(std::int32_t lFolderType, const std::string& sWhy,
                                   const std::string& sStandIn)
{
    // Every template load asks again; the user hears of it once.
    if (!m_setToldMissing.insert(lFolderType).second || !m_setToldWhy.insert(sWhy).second)
        return;
    // A store that cannot be read lacks no folder: none of it is read, whatever its kind.
    const long lText = m_bStoreUnreachable ? kResStoreUnread
                       : sStandIn.empty()  ? kResNoDefaultFolder
                                           : kResStandInFolder;
    // The store's text ends the cause's sentence itself.
    std::string sCause = sWhy;
    if (m_bStoreUnreachable && !sCause.empty() && sCause.back() == '.')
        sCause.pop_back();
    const std::string sText = common::ErrorObject::FillPlaceholdersOnce(
        common::modLanguage::GetResString(lText), {sCause, sStandIn});
    platform::forms::MsgBox(sText, kExclamation, common::ThisDeliverable().sAppTitle);
}

void cMapiProps::TellUnseen(const std::string& sTemplate, const std::vector<std::string>& vFields,
                            std::size_t nFolders, std::size_t nGone)
{
    // Each load of the template finds the same; the user hears of it once.
    // A store that cannot be reached was told already, with the words that no field of it is
    // offered; listing every field of every template as unknown would blame the templates.
    if ((vFields.empty() && nFolders == 0 && nGone == 0) || m_bStoreUnreachable ||
        !m_setToldUnseen.insert(sTemplate).second)
        return;
    const auto fill = [](long lId, const std::vector<std::string>& vArgs) {
        return common::ErrorObject::FillPlaceholdersOnce(common::modLanguage::GetResString(lId),
                                                         vArgs);
    };
    std::vector<std::string> vLines;
    if (!vFields.empty()) {
        std::string sNames;
        for (const std::string& sName : vFields)
            sNames += (sNames.empty() ? "" : ", ") + fill(kResQuoted, {sName});
        vLines.push_back(fill(kResUnseenFields, {sNames}));
    }
    if (nFolders > 0)
        vLines.push_back(fill(kResUnseenFolders, {std::to_string(nFolders)}));
    if (nGone > 0)
        vLines.push_back(fill(kResGoneFolders, {std::to_string(nGone)}));
    std::string sWhat;
    for (const std::string& sLine : vLines)
        sWhat += (sWhat.empty() ? "" : "\r\n") + sLine;
    // One field or one folder is "it", several are "they".
    const long lText = vFields.size() + nFolders + nGone > 1 ? kResUnseenSeveral : kResUnseen;
    platform::forms::MsgBox(fill(lText, {sTemplate, sWhat}), kExclamation,
                            common::ThisDeliverable().sAppTitle);
}

void cMapiProps::LoadUserProperties(engine::FolderDataList& colFolders)
{
    m_colUserFields = FieldCollection();
    try {
        m_oCatalogue = Catalogue();
        cLimitedFolderLoop oLoop;
        oLoop.Init(this, m_lChunkSize);
        oLoop.LoopFolders(colFolders);
        m_oCatalogue.reset();
    } catch (...) {
        m_oCatalogue.reset();
        common::ErrorObject oError;
        bool bFlag = false;
        oError.LogError(common::SourceText(kModule, "LoadUserProperties", 0), bFlag);
        oError.ReRaise();
    }
}

void cMapiProps::CallFromLoopFolders(std::shared_ptr<platform::mapi::Folder>& F)
{
    if (!F || !m_oCatalogue)
        return;
    rt::ResumeNext oSteps;
    std::shared_ptr<cFields> oFields;
    oSteps([&] { oFields = m_oCatalogue->GetUserFields(F); });
    if (!oFields)
        return;
    for (std::int32_t i = 1; i <= oFields->Count(); ++i) {
        oSteps([&] {
            auto oField = oFields->Item(rt::Variant(i));
            // The first folder's field of a key is kept.
            if (oField && !m_colUserFields.Contains(oField->Key()))
                m_colUserFields.Add(oField, oField->Key());
        });
    }
}

void cMapiProps::Init(rt::Object* lParentPtr, const std::string&)
{
    m_pParent = lParentPtr;
}

} // namespace views
