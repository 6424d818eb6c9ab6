#pragma once

#include "platform/store/RecurrencePattern.h"
#include "platform/store/detail/Sqlite.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::store::detail {

/// When the occurrences of a series can lie, in UTC seconds: from the earliest start (the
/// pattern's first day, or a moved occurrence before it) to the latest end (the last
/// occurrence's end, a moved occurrence after it, or `kEndless` when the pattern never ends),
/// widened by two days for any zone offset. A window read skips a series whose reach misses
/// the window.
struct SeriesReach
{
    std::int64_t first = 0;
    std::int64_t last = 0;
};

/// The reach of a series that never ends.
inline constexpr std::int64_t kEndless = std::numeric_limits<std::int64_t>::max();
/// The reach of a series whose pattern cannot be read: every window.
inline constexpr SeriesReach kUnknownReach{std::numeric_limits<std::int64_t>::min(), kEndless};

/// The reach of a stored pattern; nullopt when the pattern is unusable.
std::optional<SeriesReach> ReachOf(const RecurrencePattern& pattern);

/// What a series' stored pattern gives for its reach.
struct StoredReach
{
    /// Whether the item has a pattern at all (without one it keeps no reach: NULL).
    bool hasPattern = false;
    /// The pattern's reach; nullopt where the pattern cannot be read or is unusable.
    std::optional<SeriesReach> reach;
};

/// What the reach check reads of the store's patterns.
struct ReachSources
{
    /// Writes every series' reach, inside the caller's transaction.
    std::function<void()> fill;
    /// Whether every series' kept reach holds what its pattern gives; nullopt when a pattern
    /// cannot be read.
    std::function<std::optional<bool>()> agree;
    /// The reach one item's stored pattern gives.
    std::function<StoredReach(std::int64_t item)> stored;
};

/// Makes the file keep each series' reach in its item row (`reach_start`, `reach_end`; NULL
/// for an item without a pattern) and the index `items_reach` on the items with a pattern by
/// folder and reach: adds the columns, the triggers that make a reach unknown (the widest)
/// whenever its pattern or one of its exceptions changes (whichever program writes), the index,
/// and the marks: triggers that note in `reach_unchecked` every item whose kept reach any
/// program changed (those triggers included) or wrote with a new row. `fill` writes every
/// series' reach once, inside the same transaction. A file that keeps them already has only its
/// marked series checked: each has its reach worked out again from its pattern and written, and
/// its mark taken away (a pattern that cannot be read keeps the widest reach and its mark); in a
/// file that cannot be written the kept reach of each marked series is compared instead. A file
/// that keeps the reaches without the marks (written before them) has every series checked once
/// (`agree`) and gets the marks; where a reach is not the one its pattern gives every reach is
/// written anew; nullopt where a pattern cannot be read, so that no fill can write them (the
/// reaches are then not used). Answers whether the reads may use the kept reaches (a read-only
/// file without them, or with reaches that do not agree, reads every series).
bool KeepSeriesReach(Database& db, const ReachSources& sources);

/// Whether each trigger named is there with exactly its text (as the file keeps the text of a
/// CREATE TRIGGER without IF NOT EXISTS).
bool TriggersAsWritten(Database& db,
                       const std::vector<std::pair<std::string, std::string>>& triggers);

/// The triggers that mark the items whose kept reach changed, by name, each as the file keeps
/// its text.
std::vector<std::pair<std::string, std::string>> ReachMarkTriggers();

/// The statements that make the triggers keeping the reaches (where missing).
std::string ReachTriggers();

/// The definition of the reach index `items_reach`, as the file keeps its text.
std::string ReachIndex();

/// Whether a kept reach still holds every occurrence of the series whose reach (by ReachOf)
/// is `reach`: it holds that reach without its slack, so that one kept under another zone
/// agrees, and it is unknown where `reach` is, endless where `reach` is.
bool KeptReachHolds(const SeriesReach& kept, const std::optional<SeriesReach>& reach);

/// Writes a series' reach (nullopt: unknown); a known one is its pattern's, and the series'
/// mark goes.
void WriteReach(Database& db, std::int64_t item, const std::optional<SeriesReach>& reach);

} // namespace platform::store::detail
