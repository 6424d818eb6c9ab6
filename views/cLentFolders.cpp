#include "views/cLentFolders.h"

#include "engine/FolderData.h"
#include "engine/FolderDataList.h"
#include "platform/runtime/Variant.h"
#include "views/Templates.h"
#include "views/ViewSettings.h"

namespace views {

namespace rt = platform::runtime;

void cLentFolders::Lend(const std::string& sTemplate, FolderIds vFolders)
{
    m_sTemplate = sTemplate;
    m_vFolders = std::move(vFolders);
}

std::shared_ptr<ViewSettings> cLentFolders::LendTo(const Templates& oTemplates) const
{
    if (!m_sTemplate)
        return nullptr;
    auto oView = oTemplates.Item(rt::Variant(*m_sTemplate));
    if (!oView)
        return nullptr;
    auto colFolders = std::make_shared<engine::FolderDataList>();
    for (const auto& [sEntryID, sStoreID] : m_vFolders) {
        auto oData = std::make_shared<engine::FolderData>();
        oData->Init(sEntryID, sStoreID, {}, 0, false);
        colFolders->Add(oData);
    }
    oView->LendFolders(std::move(colFolders));
    return oView;
}

void cLentFolders::NoteSaved(const Templates& oTemplates)
{
    if (!m_sTemplate)
        return;
    for (const auto& oView : oTemplates)
        if (oView && oView->FoldersLent()) {
            m_sTemplate = oView->Name();
            return;
        }
    m_sTemplate.reset();
}

} // namespace views
