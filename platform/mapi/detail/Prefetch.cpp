#include "platform/mapi/detail/Prefetch.h"

#include "platform/mapi/detail/Context.h"
#include "platform/store/Store.h"

#include <algorithm>

namespace platform::mapi::detail {

const store::RecurrencePattern* Prefetch::Pattern(const store::Store& store,
                                                  const std::string& entryId) const
{
    if (!m_patterns)
        m_patterns = Guard("RecurrencePattern", [&] {
            if (!followsRows)
                return store.KeptFolderRecurrences(folderEntryId);
            std::vector<std::string> ids;
            ids.reserve(rows.size());
            for (const auto& row : rows)
                ids.push_back(row.item.entryId);
            return store.SharedRecurrences(folderEntryId, ids);
        });
    const auto it = m_patterns->find(entryId);
    return it == m_patterns->end() ? nullptr : &it->second;
}

std::shared_ptr<const store::RecurrencePattern>
Prefetch::SharedPattern(const store::Store& store, const std::string& entryId) const
{
    const auto* pattern = Pattern(store, entryId);
    if (pattern == nullptr)
        return nullptr;
    return std::shared_ptr<const store::RecurrencePattern>(m_patterns, pattern);
}

const store::ItemInfo* Prefetch::ExceptionItem(const store::Store& store,
                                               const std::string& entryId) const
{
    if (!m_exceptionItems)
        m_exceptionItems = Guard("RecurrencePattern", [&] {
            // The folder's series all read name its modified occurrences all: those the store
            // keeps between reads as it keeps the patterns.
            Pattern(store, entryId);
            if (!followsRows || m_patterns == store.CurrentFolderRecurrences(folderEntryId))
                return store.KeptFolderExceptionItems(folderEntryId);
            // The modified occurrences the rows' patterns name, in one pass (kept by the store
            // for the next read of the same rows).
            std::vector<std::string> ids;
            for (const auto& [series, pattern] : *m_patterns)
                for (const auto& e : pattern.exceptions)
                    if (!e.itemEntryId.empty())
                        ids.push_back(e.itemEntryId);
            return store.SharedExceptionItems(folderEntryId, ids);
        });
    const auto it = m_exceptionItems->find(entryId);
    return it == m_exceptionItems->end() ? nullptr : &it->second;
}

std::optional<std::size_t> Prefetch::RowOf(const std::string& entryId) const
{
    if (!m_rowOf) {
        m_rowOf.emplace();
        m_rowOf->reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            m_rowOf->emplace(rows[i].item.entryId, i);
    }
    const auto it = m_rowOf->find(entryId);
    return it == m_rowOf->end() ? std::nullopt : std::optional(it->second);
}

bool Prefetch::Covers(const std::vector<store::PropTag>& wanted) const
{
    return std::all_of(wanted.begin(), wanted.end(), [&](store::PropTag t) {
        return std::find(tags.begin(), tags.end(), t) != tags.end();
    });
}

} // namespace platform::mapi::detail
