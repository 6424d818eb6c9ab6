#include "platform/mapi/detail/MessageData.h"

#include "platform/mapi/Constants.h"
#include "platform/mapi/detail/Context.h"
#include "platform/mapi/detail/Prefetch.h"
#include "platform/mapi/detail/ViewPool.h"
#include "platform/runtime/Error.h"
#include "platform/store/LocalTime.h"
#include "platform/store/SeriesClock.h"

namespace platform::mapi::detail {

namespace {

// Properties the store computes rather than keeps: entry ids, class, attachment flag.
bool IsComputedId(std::uint16_t id)
{
    return id == 0x0FFF || id == 0x0FFB || id == 0x001A || id == 0x0E1B;
}

} // namespace

MessageData::MessageData(std::shared_ptr<detail::Context> context, std::string storeId,
                         std::string entryId)
    : m_context(std::move(context)), m_storeId(std::move(storeId)), m_entryId(std::move(entryId))
{
}

std::shared_ptr<MessageData> MessageData::NewItem(std::shared_ptr<detail::Context> context,
                                                  std::string storeId, std::string folderEntryId,
                                                  std::string messageClass)
{
    auto data = std::make_shared<MessageData>(std::move(context), std::move(storeId), "");
    data->m_folderEntryId = std::move(folderEntryId);
    data->m_messageClass = std::move(messageClass);
    return data;
}

void MessageData::UsePrefetch(std::shared_ptr<const Prefetch> prefetch, std::size_t row)
{
    m_prefetch = std::move(prefetch);
    m_prefetchRow = row;
    m_lastPatternOf = nullptr;
}

const Prefetch* MessageData::ValidPrefetch() const
{
    const Prefetch* prefetch = Prefetched();
    if (prefetch == nullptr || prefetch->generation != Context()->Generation())
        return nullptr;
    return prefetch;
}

const store::TableRow* MessageData::PrefetchedRow() const
{
    const auto* prefetch = m_ownItem ? nullptr : ValidPrefetch();
    return prefetch ? &prefetch->rows[m_prefetchRow] : nullptr;
}

std::string MessageData::MessageClass() const
{
    if (IsNew())
        return m_messageClass;
    if (m_ownItem && ValidPrefetch())
        return m_ownItem->messageClass;
    if (const auto* row = PrefetchedRow())
        return row->item.messageClass;
    return Info().messageClass;
}

store::ItemKind MessageData::Kind() const
{
    if (IsNew())
        return store::ItemKind::Normal;
    if (m_ownItem && ValidPrefetch())
        return m_ownItem->kind;
    if (const auto* row = PrefetchedRow())
        return row->item.kind;
    return Info().kind;
}

const store::RecurrencePattern* MessageData::Recurrence() const
{
    if (IsNew())
        return nullptr;
    if (m_ownItem)
        return nullptr; // a modified occurrence's own item is no series
    if (const auto* prefetch = ValidPrefetch()) {
        if (m_lastPatternOf != prefetch) {
            m_lastPattern = prefetch->Pattern(Store(), EntryId());
            m_lastPatternOf = prefetch;
        }
        return m_lastPattern;
    }
    return OwnRecurrence().get();
}

std::shared_ptr<const store::RecurrencePattern> MessageData::SharedRecurrence() const
{
    if (IsNew() || m_ownItem)
        return nullptr;
    if (const auto* prefetch = ValidPrefetch())
        return prefetch->SharedPattern(Store(), EntryId());
    return OwnRecurrence();
}

const std::shared_ptr<const store::RecurrencePattern>& MessageData::OwnRecurrence() const
{
    if (!m_patternRead || m_patternGeneration != Context()->Generation()) {
        auto pattern = Guard("RecurrencePattern", [&] { return Store().GetRecurrence(EntryId()); });
        m_pattern = pattern ? std::make_shared<const store::RecurrencePattern>(std::move(*pattern))
                            : nullptr;
        m_patternRead = true;
        m_patternGeneration = Context()->Generation();
    }
    return m_pattern;
}

store::Store& MessageData::Store() const
{
    // The context keeps its stores for its whole life.
    if (m_store == nullptr)
        m_store = &Context()->GetStore(StoreId());
    return *m_store;
}

store::ItemInfo MessageData::Info() const
{
    if (IsNew()) {
        store::ItemInfo info;
        info.folderEntryId = m_folderEntryId;
        info.messageClass = m_messageClass;
        return info;
    }
    if (m_ownItem && ValidPrefetch())
        return *m_ownItem;
    if (const auto* row = PrefetchedRow())
        return row->item;
    return Guard("Message", [&] { return Store().GetItem(EntryId()); });
}

Prefetch::OccurrenceTags MessageData::OccurrenceTags() const
{
    const auto tagsNow = [&] {
        auto& st = Store();
        Prefetch::OccurrenceTags t;
        t.apptStart =
            Context()->NamedTag(st, PSETID_Appointment, LID_APPT_START, store::PT_SYSTIME);
        t.commonStart = Context()->NamedTag(st, PSETID_Common, LID_COMMON_START, store::PT_SYSTIME);
        t.apptEnd = Context()->NamedTag(st, PSETID_Appointment, LID_APPT_END, store::PT_SYSTIME);
        t.commonEnd = Context()->NamedTag(st, PSETID_Common, LID_COMMON_END, store::PT_SYSTIME);
        t.duration = Context()->NamedTag(st, PSETID_Appointment, LID_APPT_DURATION, store::PT_LONG);
        t.clipStart =
            Context()->NamedTag(st, PSETID_Appointment, LID_APPT_CLIP_START, store::PT_SYSTIME);
        t.clipEnd =
            Context()->NamedTag(st, PSETID_Appointment, LID_APPT_CLIP_END, store::PT_SYSTIME);
        return t;
    };
    // The tags are the same for every item of a read: found once.
    if (const auto* prefetch = ValidPrefetch()) {
        if (!prefetch->occurrenceTags)
            prefetch->occurrenceTags = tagsNow();
        return *prefetch->occurrenceTags;
    }
    return tagsNow();
}

std::optional<store::PropValue> MessageData::OccurrenceValue(store::PropTag tag) const
{
    const auto& o = *m_occurrence;
    const Prefetch::OccurrenceTags own = OccurrenceTags();
    if (tag == own.apptStart || tag == own.commonStart)
        return store::PropValue{store::LocalToUtc(o.start)};
    if (tag == own.apptEnd || tag == own.commonEnd)
        return store::PropValue{store::LocalToUtc(o.end)};
    if (tag == own.duration)
        return store::PropValue{o.durationMinutes};
    return std::nullopt;
}

std::optional<store::PropValue> MessageData::Get(store::PropTag tag) const
{
    tag = store::NormalizeTag(tag);
    if (m_occurrence && store::PropIdOf(tag) >= 0x8000)
        if (auto own = OccurrenceValue(tag))
            return own;
    const bool anyType = store::PropTypeOf(tag) == store::PT_UNSPECIFIED;
    const auto id = store::PropIdOf(tag);
    if (IsNew()) {
        if (tag == static_cast<store::PropTag>(PR_MESSAGE_CLASS))
            return store::PropValue{m_messageClass};
        for (const auto& [t, v] : m_pending)
            if (t == tag || (anyType && store::PropIdOf(t) == id))
                return v;
        return std::nullopt;
    }
    // A modified occurrence answers what its own item carries; everything else is the
    // series' own value, as the client shows it.
    if (m_series && !m_idsOfSeries) {
        if (auto own = StoredValue(tag))
            return own;
        return m_series->Get(tag);
    }
    if (store::PropIdOf(tag) >= 0x8000 && store::PropTypeOf(tag) == store::PT_SYSTIME)
        if (auto clip = ClipOnTheReadersClock(tag))
            return clip;
    return StoredValue(tag);
}

std::optional<store::PropValue> MessageData::ClipOnTheReadersClock(store::PropTag tag) const
{
    // A series without a zone is walked on the reader's clock: its first and last day begin at
    // midnight there too, not at the maker's midnight its stored instants hold.
    const Prefetch::OccurrenceTags tags = OccurrenceTags();
    if (tag != tags.clipStart && tag != tags.clipEnd)
        return std::nullopt;
    const store::RecurrencePattern* pattern = Recurrence();
    if (!pattern || !store::SeriesClock(pattern->timeZone).IsLocal() || !StoredValue(tag))
        return std::nullopt;
    return store::PropValue{store::LocalToUtc(tag == tags.clipStart ? pattern->PatternStartDate()
                                                                    : pattern->PatternEndDate())};
}

std::optional<store::PropValue> MessageData::StoredValue(store::PropTag tag) const
{
    const bool anyType = store::PropTypeOf(tag) == store::PT_UNSPECIFIED;
    const auto id = store::PropIdOf(tag);
    // A modified occurrence's own item as the read found it: every stored property is there;
    // the computed ones (entry ids, class, attachments) come from the store.
    if (m_ownItem && ValidPrefetch() && !IsComputedId(id)) {
        if (!m_ownProps)
            m_ownProps = Guard("Message.Fields", [&] { return Store().ItemProperties(EntryId()); });
        for (const auto& [t, v] : *m_ownProps)
            if (t == tag || (anyType && store::PropIdOf(t) == id))
                return v;
        return std::nullopt;
    }
    if (const auto* row = anyType ? nullptr : PrefetchedRow()) {
        const auto& tags = Prefetched()->tags;
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i] == tag)
                return row->values[i];
    }
    return Guard("Message.Fields", [&]() -> std::optional<store::PropValue> {
        if (!anyType)
            return Store().GetItemProperty(EntryId(), tag);
        for (const auto& [t, v] : Store().ItemProperties(EntryId()))
            if (store::PropIdOf(t) == id)
                return v;
        return std::nullopt;
    });
}

std::optional<store::PropValue> MessageData::GetNamed(const char* set, long lid,
                                                      std::uint16_t type) const
{
    const auto tag = Context()->NamedTag(Store(), set, lid, type);
    if (tag == 0)
        return std::nullopt;
    return Get(tag);
}

void MessageData::Set(store::PropTag tag, const store::PropValue& value)
{
    Context()->Touch();
    tag = store::NormalizeTag(tag);
    if (IsNew()) {
        if (tag == static_cast<store::PropTag>(PR_MESSAGE_CLASS)) {
            if (const auto* text = std::get_if<std::string>(&value))
                m_messageClass = *text;
            return;
        }
        if (!store::FitsType(value, store::PropTypeOf(tag)))
            runtime::Raise(runtime::errors::TypeMismatch, "Message.Fields",
                           "The value does not fit the property's type.");
        m_pending[tag] = value;
        return;
    }
    if (tag == static_cast<store::PropTag>(PR_MESSAGE_CLASS)) {
        if (const auto* text = std::get_if<std::string>(&value))
            SetMessageClass(*text);
        return;
    }
    Guard("Message.Fields", [&] { Store().SetItemProperty(EntryId(), tag, value); });
}

void MessageData::SetNamed(const char* set, long lid, const store::PropValue& value)
{
    const auto id = Context()->CreateNamedId(Store(), store::NamedProperty::Lid(set, lid));
    Set(store::MakeTag(id, store::NaturalType(value)), value);
}

void MessageData::Remove(store::PropTag tag)
{
    Context()->Touch();
    tag = store::NormalizeTag(tag);
    if (IsNew()) {
        m_pending.erase(tag);
        return;
    }
    Guard("Message.Fields", [&] { Store().DeleteItemProperty(EntryId(), tag); });
}

void MessageData::SetMessageClass(const std::string& messageClass)
{
    Context()->Touch();
    if (IsNew()) {
        m_messageClass = messageClass;
        return;
    }
    Guard("Message", [&] { Store().SetMessageClass(EntryId(), messageClass); });
}

std::vector<store::Recipient> MessageData::Recipients() const
{
    if (IsNew())
        return m_recipients;
    return Guard("Recipients", [&] { return Store().Recipients(EntryId()); });
}

void MessageData::AddRecipient(const store::Recipient& recipient)
{
    if (IsNew()) {
        m_recipients.push_back(recipient);
        return;
    }
    Guard("Recipients.Add", [&] { Store().AddRecipient(EntryId(), recipient); });
}

void MessageData::SetRecipient(std::size_t row, const store::Recipient& recipient)
{
    if (IsNew()) {
        m_recipients.at(row) = recipient;
        return;
    }
    Guard("Recipient", [&] { Store().SetRecipient(EntryId(), row, recipient); });
}

void MessageData::RemoveRecipient(std::size_t row)
{
    if (IsNew()) {
        m_recipients.erase(m_recipients.begin() + static_cast<std::ptrdiff_t>(row));
        return;
    }
    Guard("Recipients.Remove", [&] {
        auto& st = Store();
        auto recipients = st.Recipients(EntryId());
        recipients.erase(recipients.begin() + static_cast<std::ptrdiff_t>(row));
        // The store keeps the rows in order: the others are written again after the gap.
        auto transaction = st.BeginTransaction();
        st.ClearRecipients(EntryId());
        for (const auto& r : recipients)
            st.AddRecipient(EntryId(), r);
        transaction.Commit();
    });
}

std::vector<store::Attachment> MessageData::Attachments() const
{
    if (IsNew())
        return m_attachments;
    return Guard("Attachments", [&] { return Store().Attachments(EntryId()); });
}

void MessageData::AddAttachment(const std::string& fileName, std::vector<std::uint8_t> data,
                                std::int32_t position, const std::string& displayName)
{
    if (IsNew()) {
        store::Attachment a;
        a.number = static_cast<int>(m_attachments.size());
        a.fileName = fileName;
        a.displayName = displayName;
        a.position = position;
        a.data = std::move(data);
        m_attachments.push_back(std::move(a));
        return;
    }
    Guard("Attachments.Add",
          [&] { Store().AddFileAttachment(EntryId(), fileName, data, position, displayName); });
}

void MessageData::Write()
{
    Context()->Touch();
    if (!IsNew())
        return;
    Guard("Message.Save", [&] {
        auto& st = Store();
        auto transaction = st.BeginTransaction();
        const auto info = st.CreateItem(m_folderEntryId, m_messageClass);
        for (const auto& [tag, value] : m_pending)
            st.SetItemProperty(info.entryId, tag, value);
        for (const auto& r : m_recipients)
            st.AddRecipient(info.entryId, r);
        for (const auto& a : m_attachments)
            st.AddFileAttachment(info.entryId, a.fileName, a.data, a.position, a.displayName);
        transaction.Commit();
        m_entryId = info.entryId;
    });
    m_pending.clear();
    m_recipients.clear();
    m_attachments.clear();
}

std::shared_ptr<MessageData> MessageData::MoveTo(const std::string& storeId,
                                                 const std::string& folderEntryId)
{
    Context()->Touch();
    auto& target = Context()->GetStore(storeId);
    if (IsNew()) {
        m_storeId = storeId;
        m_store = &target;
        m_folderEntryId = folderEntryId;
        Write();
        return std::make_shared<MessageData>(Context(), StoreId(), EntryId());
    }
    if (&target == &Store()) {
        Guard("Message.Move", [&] { Store().MoveItem(EntryId(), folderEntryId); });
        return std::make_shared<MessageData>(Context(), StoreId(), EntryId());
    }
    // Across stores: copy into the target store under its own named-property ids, then
    // remove the item from its old store.
    auto copy = NewItem(Context(), storeId, folderEntryId, Info().messageClass);
    Guard("Message.Move", [&] {
        auto& source = Store();
        for (const auto& [tag, value] : source.ItemProperties(EntryId())) {
            auto newTag = tag;
            if (store::PropIdOf(tag) >= 0x8000) {
                auto name = source.GetNameFromId(store::PropIdOf(tag));
                if (!name)
                    continue;
                newTag =
                    store::MakeTag(Context()->CreateNamedId(target, *name), store::PropTypeOf(tag));
            }
            copy->m_pending[newTag] = value;
        }
        copy->m_recipients = source.Recipients(EntryId());
        copy->m_attachments = source.Attachments(EntryId());
    });
    copy->Write();
    Delete();
    return std::make_shared<MessageData>(Context(), storeId, copy->EntryId());
}

void MessageData::Delete()
{
    Context()->Touch();
    if (IsNew())
        return;
    Guard("Message.Delete", [&] { Store().DeleteItem(EntryId()); });
}

std::shared_ptr<MessageData> MessageData::OccurrenceView(const store::Occurrence& occurrence) const
{
    // A modified occurrence shows its own item's properties where that item is of the
    // series' class; otherwise the series' properties with the occurrence's times.
    const std::string* ownEntryId = nullptr;
    const store::ItemInfo* ownItem = nullptr;
    std::optional<store::ItemInfo> found;
    if (!occurrence.itemEntryId.empty()) {
        if (const auto* prefetch = ValidPrefetch()) {
            ownItem = prefetch->ExceptionItem(Store(), occurrence.itemEntryId);
            if (ownItem && ownItem->messageClass == MessageClass())
                ownEntryId = &ownItem->entryId;
            else
                ownItem = nullptr;
        } else {
            found = Guard("RecurrencePattern",
                          [&] { return Store().FindItem(occurrence.itemEntryId); });
            if (found && found->messageClass == MessageClass())
                ownEntryId = &found->entryId;
        }
    }
    // A view holds its series, and with it the series' context and read: it does not hold
    // them itself (a read makes one view for every occurrence it shows).
    auto view = std::allocate_shared<MessageData>(PooledAllocator<MessageData>{}, nullptr,
                                                  ownEntryId ? StoreId() : std::string(),
                                                  ownEntryId ? *ownEntryId : std::string());
    view->m_store = m_store;
    if (ownItem) {
        view->m_prefetch = Prefetched() == m_prefetch.get() ? m_prefetch : m_series->m_prefetch;
        view->m_ownItem = ownItem;
    }
    view->m_occurrence = occurrence;
    auto self = weak_from_this().lock();
    view->m_series = self ? std::shared_ptr<const MessageData>(std::move(self))
                          : std::make_shared<MessageData>(*this);
    if (!ownEntryId) {
        // A plain occurrence is the series' row: it reads what the series has read.
        view->m_idsOfSeries = true;
        view->m_prefetchRow = m_prefetchRow;
    }
    return view;
}

} // namespace platform::mapi::detail
