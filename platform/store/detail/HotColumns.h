#pragma once

#include "platform/store/NamedProperty.h"
#include "platform/store/PropValue.h"
#include "platform/store/detail/Sqlite.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::store::detail {

/// A property that reads ask for on nearly every item (times, flags, subject). Besides its
/// row in `props` each item keeps it in its own `items` row, in column "h<slot>", so that a
/// read fetches an item's hot properties with the item in one look-up instead of one per tag.
struct HotProperty
{
    std::string_view propertySet; ///< empty: `id` is a full tag
    std::uint32_t id;             ///< a full tag, or the LID in `propertySet`
    std::uint16_t type;           ///< the property type of a named one
};

/// The hot properties; a property's slot is its position. New ones go at the end only: the
/// slots are part of the file.
std::span<const HotProperty> HotProperties();

/// Makes the file keep the hot columns: adds the columns, the `hot_tags` table (tag -> slot),
/// the triggers that keep the columns equal to `props`, and those that mark the copies
/// unchecked (`meta` key `hot_unchecked`) when any program writes a copy that is not its value
/// in `props`, and fills them. A file that keeps them has them checked first, without a walk of
/// the items: the slots of `hot_tags` against the file's named properties, the triggers' text
/// and the mark; where anything differs (a copy changed by another program, a trigger
/// dropped, a slot moved, a hot name mapped since) every copy is written anew. Answers the
/// tags by slot that reads may take from the columns (0: not kept); empty where the copies
/// cannot be trusted and not be written (a read-only file) or the file's pages cannot be read.
/// Throws StoreError where the disk fails or another program holds the file.
std::vector<PropTag> KeepHotColumns(Database& db);

/// The triggers that keep the hot columns, by name, each with its definition as the file keeps
/// its text.
const std::vector<std::pair<std::string, std::string>>& HotTriggers();

/// The kept slots of an appointment's start and of the recurring flag, which the window indexes
/// lead with.
inline constexpr int kStartSlot = 1;
inline constexpr int kRecurringSlot = 4;

/// Makes the file keep the window indexes on the hot columns: `items_start` on (folder, kind,
/// start) and `items_series` on the recurring items of a folder, each holding the columns a
/// calendar read takes, so that a window read finds its rows without visiting the items
/// table. Made where missing (files written before them get them on first open) or defined
/// otherwise than here (made anew from the items); answers whether the file has them as
/// defined (a read-only file without them reads through the value index).
bool KeepWindowIndexes(Database& db);

/// The window indexes by name, each with its definition as the file keeps its text.
std::vector<std::pair<const char*, std::string>> WindowIndexes();

/// Whether the file has the index `name` defined by exactly `sql` (as the file keeps the text
/// of a CREATE INDEX: without IF NOT EXISTS).
bool IndexAsDefined(Database& db, const char* name, const std::string& sql);
/// Makes the index `name` anew by `sql`, in place of any of that name.
void MakeIndex(Database& db, const char* name, const std::string& sql);
/// Where the file has an index `name` defined otherwise than by `sql` (its schema text
/// rewritten), makes it anew by `sql`. Throws StoreError (Damaged) where it cannot be written:
/// SQLite would take the index for reads that then find the wrong rows.
void RemakeMisdefinedIndex(Database& db, const char* name, const std::string& sql);

/// After a name got an id: when it is a hot property, the columns start keeping it (filled
/// from any values already stored under the tag). Answers the slot, or -1.
int RegisterHotName(Database& db, std::uint16_t id, const NamedProperty& name);

/// Runs `work` in one write transaction; rolls it back and rethrows on a StoreError (a
/// read-only file fails at the start).
void Atomically(Database& db, const std::function<void()>& work);
/// Whether the `items` table has a column.
bool HasColumn(Database& db, const std::string& column);
/// Whether the file has an index of that name.
bool HasIndex(Database& db, const char* name);

} // namespace platform::store::detail
