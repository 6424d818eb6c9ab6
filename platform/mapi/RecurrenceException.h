#pragma once

#include "platform/runtime/Date.h"
#include "platform/runtime/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform::mapi {

class Message;

/// A deleted or modified occurrence of a recurring item.
class RecurrenceException : public runtime::Object
{
public:
    RecurrenceException(runtime::Date originalDate, bool deleted, std::shared_ptr<Message> item)
        : m_originalDate(originalDate), m_deleted(deleted), m_item(std::move(item))
    {
    }
    /// A modified occurrence whose item is made when first asked for, with the local start
    /// and end that item answers (TryStart, TryEnd): a walk that only compares those makes no
    /// item for the occurrences it leaves out.
    RecurrenceException(runtime::Date originalDate, std::function<std::shared_ptr<Message>()> makeItem,
                        std::optional<runtime::Date> start, std::optional<runtime::Date> end)
        : m_originalDate(originalDate), m_deleted(false), m_makeItem(std::move(makeItem)),
          m_times(std::in_place, start, end)
    {
    }
    std::string TypeName() const override { return "Exception"; }

    /// The pattern's start of the occurrence it replaces (local time).
    runtime::Date OriginalDate() const { return m_originalDate; }
    bool Deleted() const { return m_deleted; }
    /// The modified occurrence (RecurrenceState 3); throws error 91 for a deleted one.
    std::shared_ptr<Message> Item() const;
    /// The modified occurrence's start as its item's TryStart answers it (nothing when local
    /// time cannot show it); throws error 91 for a deleted one, as Item does.
    std::optional<runtime::Date> TryStart() const;
    /// Its end as its item's TryEnd answers it.
    std::optional<runtime::Date> TryEnd() const;

private:
    runtime::Date m_originalDate;
    bool m_deleted;
    mutable std::shared_ptr<Message> m_item;
    /// Makes m_item when it is first asked for; empty once made (or for an item given).
    mutable std::function<std::shared_ptr<Message>()> m_makeItem;
    /// The item's start and end, when known without it.
    std::optional<std::pair<std::optional<runtime::Date>, std::optional<runtime::Date>>> m_times;
};

} // namespace platform::mapi
