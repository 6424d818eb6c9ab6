#include "platform/store/detail/SeriesReach.h"

#include "platform/store/StoreError.h"
#include "platform/store/detail/Definitions.h"
#include "platform/store/detail/HotColumns.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace platform::store::detail {

namespace {

// Local times become UTC through the zone's rules; two days cover any offset and change.
constexpr std::int64_t kSlack = 2 * kSecondsPerDay;

// Whenever a program changes a pattern or an exception, the series' reach becomes unknown
// (the widest): reads take the series until this program computes it again. A series without
// a pattern has none. The triggers name no kept column, so that those can change apart.
constexpr const char* kReachTriggers = R"sql(
CREATE TRIGGER IF NOT EXISTS recurrence_reach_insert AFTER INSERT ON recurrence BEGIN
  UPDATE items SET reach_start = -9223372036854775808, reach_end = 9223372036854775807
  WHERE id = new.item_id; END;
CREATE TRIGGER IF NOT EXISTS recurrence_reach_update AFTER UPDATE ON recurrence BEGIN
  UPDATE items SET reach_start = NULL, reach_end = NULL WHERE id = old.item_id;
  UPDATE items SET reach_start = -9223372036854775808, reach_end = 9223372036854775807
  WHERE id = new.item_id; END;
CREATE TRIGGER IF NOT EXISTS recurrence_reach_delete AFTER DELETE ON recurrence BEGIN
  UPDATE items SET reach_start = NULL, reach_end = NULL WHERE id = old.item_id; END;
CREATE TRIGGER IF NOT EXISTS exceptions_reach_insert AFTER INSERT ON exceptions BEGIN
  UPDATE items SET reach_start = -9223372036854775808, reach_end = 9223372036854775807
  WHERE id = new.item_id AND reach_end IS NOT NULL; END;
CREATE TRIGGER IF NOT EXISTS exceptions_reach_update AFTER UPDATE ON exceptions BEGIN
  UPDATE items SET reach_start = -9223372036854775808, reach_end = 9223372036854775807
  WHERE id IN (old.item_id, new.item_id) AND reach_end IS NOT NULL; END;
CREATE TRIGGER IF NOT EXISTS exceptions_reach_delete AFTER DELETE ON exceptions BEGIN
  UPDATE items SET reach_start = -9223372036854775808, reach_end = 9223372036854775807
  WHERE id = old.item_id AND reach_end IS NOT NULL; END;
)sql";

// The items with a pattern, by folder and reach.
constexpr const char* kReachIndex =
    "CREATE INDEX items_reach ON items(folder_id, kind, reach_end, reach_start) "
    "WHERE reach_end IS NOT NULL";

constexpr const char* kReachTriggerNames[] = {"recurrence_reach_insert", "recurrence_reach_update",
                                              "recurrence_reach_delete", "exceptions_reach_insert",
                                              "exceptions_reach_update", "exceptions_reach_delete"};

// Whether an item without a pattern keeps a reach: it would be read as a series. Cheap: the
// reach index holds only the items with one.
bool StrayReaches(Database& db)
{
    auto st = db.Prepare("SELECT 1 FROM items i INDEXED BY items_reach WHERE i.reach_end IS NOT "
                         "NULL AND NOT EXISTS (SELECT 1 FROM recurrence r WHERE r.item_id = "
                         "i.id) LIMIT 1");
    const bool stray = st.Step();
    st.Reset();
    return stray;
}

bool Kept(Database& db)
{
    auto st = db.Prepare("SELECT value FROM meta WHERE key = 'series_reach'");
    const bool kept = st.Step() && st.Text(0) == "1";
    st.Reset();
    // An index defined otherwise (its schema text rewritten) finds the wrong series.
    if (!kept || !IndexAsDefined(db, "items_reach", kReachIndex))
        return false;
    for (const char* trigger : kReachTriggerNames)
        if (!AsDefined(db, trigger))
            return false;
    return true;
}

// Notes an item whose kept reach another program (or a trigger) changed.
constexpr const char* kMarkItem =
    " BEGIN INSERT OR IGNORE INTO reach_unchecked(item_id) VALUES(new.id); END";

// Whether the file has the marks' table and triggers as this program writes them.
bool MarksKept(Database& db)
{
    if (!db.FindSchemaObject("table", "reach_unchecked"))
        return false;
    return TriggersAsWritten(db, ReachMarkTriggers());
}

// Makes the marks anew, none marked: the caller checked or wrote every reach.
void MakeMarks(Database& db)
{
    db.Exec("CREATE TABLE IF NOT EXISTS reach_unchecked(item_id INTEGER PRIMARY KEY)");
    for (const auto& [name, sql] : ReachMarkTriggers()) {
        db.Exec("DROP TRIGGER IF EXISTS " + name);
        db.Exec(sql);
    }
    db.Exec("DELETE FROM reach_unchecked");
}

// The marked items that still exist.
std::vector<std::int64_t> MarkedItems(Database& db)
{
    std::vector<std::int64_t> items;
    auto st = db.Prepare("SELECT m.item_id FROM reach_unchecked m WHERE EXISTS (SELECT 1 FROM "
                         "items i WHERE i.id = m.item_id)");
    while (st.Step())
        items.push_back(st.Int(0));
    return items;
}

// Works out the reach of each marked series again and writes it; a mark stays only where the
// pattern cannot be read. Inside the caller's write transaction.
void MendMarked(Database& db, const std::function<StoredReach(std::int64_t)>& stored)
{
    for (const auto item : MarkedItems(db)) {
        const auto reach = stored(item);
        if (reach.hasPattern) {
            WriteReach(db, item, reach.reach);
            continue;
        }
        db.Prepare("UPDATE items SET reach_start = NULL, reach_end = NULL WHERE id = ?1 AND "
                   "(reach_start IS NOT NULL OR reach_end IS NOT NULL)")
            .Bind(1, item)
            .Run();
        db.Prepare("DELETE FROM reach_unchecked WHERE item_id = ?").Bind(1, item).Run();
    }
    db.Exec("DELETE FROM reach_unchecked WHERE item_id NOT IN (SELECT id FROM items)");
}

// Whether each marked series' kept reach holds what its pattern gives (a file that cannot be
// written).
bool MarkedHold(Database& db, const std::function<StoredReach(std::int64_t)>& stored)
{
    auto kept = db.Prepare("SELECT reach_start, reach_end FROM items WHERE id = ?");
    for (const auto item : MarkedItems(db)) {
        const auto reach = stored(item);
        kept.Bind(1, item).Step();
        const bool none = kept.IsNull(0) && kept.IsNull(1);
        const auto number = [&](int column) {
            return kept.ColumnType(column) == SQLITE_INTEGER ||
                   kept.ColumnType(column) == SQLITE_FLOAT;
        };
        const bool numbers = number(0) && number(1);
        const SeriesReach held{numbers ? kept.Int(0) : 0, numbers ? kept.Int(1) : 0};
        kept.Reset();
        const bool holds = reach.hasPattern ? numbers && KeptReachHolds(held, reach.reach) : none;
        if (!holds)
            return false;
    }
    return true;
}

// Checks the marked series: mends them where the file can be written, compares them where not.
bool CheckMarked(Database& db, const std::function<StoredReach(std::int64_t)>& stored)
{
    auto any = db.Prepare("SELECT 1 FROM reach_unchecked LIMIT 1");
    const bool marked = any.Step();
    any.Reset();
    if (!marked)
        return true;
    if (!db.ReadOnly()) {
        try {
            Atomically(db, [&] { MendMarked(db, stored); });
            return true;
        } catch (const StoreError&) {
            // Held by another program's write, or not writable after all: compared instead.
        }
    }
    return MarkedHold(db, stored);
}

} // namespace

std::optional<SeriesReach> ReachOf(const RecurrencePattern& pattern)
{
    try {
        pattern.Validate();
    } catch (const StoreError&) {
        return std::nullopt;
    }
    // Occurrences lie on or after the pattern's first day; the last ends its duration after
    // its start on the last day.
    LocalTime first = pattern.PatternStartDate();
    std::optional<LocalTime> last;
    if (pattern.end != RecurrenceEnd::Never) {
        const auto day = pattern.LastDay().value_or(pattern.patternStartDay);
        last = LocalTime{StartOfDay(day).seconds +
                         (std::int64_t{pattern.startMinute} + pattern.durationMinutes) * 60};
    }
    for (const auto& e : pattern.exceptions) {
        if (e.deleted)
            continue;
        first = std::min(first, e.start);
        if (last)
            last = std::max(*last, e.end);
    }
    SeriesReach reach;
    reach.first = LocalToUtc(first).seconds - kSlack;
    reach.last = last ? LocalToUtc(*last).seconds + kSlack : kEndless;
    return reach;
}

std::string ReachTriggers()
{
    return kReachTriggers;
}

std::string ReachIndex()
{
    return kReachIndex;
}

bool KeptReachHolds(const SeriesReach& kept, const std::optional<SeriesReach>& reach)
{
    if (!reach)
        return kept.first == kUnknownReach.first && kept.last == kUnknownReach.last;
    if (kept.first > reach->first + kSlack)
        return false;
    return reach->last == kEndless ? kept.last == kEndless : kept.last >= reach->last - kSlack;
}

void WriteReach(Database& db, std::int64_t item, const std::optional<SeriesReach>& reach)
{
    const auto known = reach.value_or(kUnknownReach);
    db.Prepare("UPDATE items SET reach_start = ?1, reach_end = ?2 WHERE id = ?3")
        .Bind(1, known.first)
        .Bind(2, known.last)
        .Bind(3, item)
        .Run();
    // The write marked it; a pattern that cannot be read keeps its mark, so that a mended one
    // is worked out again.
    if (reach)
        db.Prepare("DELETE FROM reach_unchecked WHERE item_id = ?").Bind(1, item).Run();
}

bool TriggersAsWritten(Database& db,
                       const std::vector<std::pair<std::string, std::string>>& triggers)
{
    for (const auto& [name, sql] : triggers) {
        const auto held = db.FindSchemaObject("trigger", name);
        if (!held || held->sql.value_or("") != sql)
            return false;
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> ReachMarkTriggers()
{
    return {{"items_reach_mark_update",
             std::string("CREATE TRIGGER items_reach_mark_update AFTER UPDATE OF reach_start, "
                         "reach_end ON items WHEN new.reach_start IS NOT old.reach_start OR "
                         "new.reach_end IS NOT old.reach_end OR typeof(new.reach_start) IS NOT "
                         "typeof(old.reach_start) OR typeof(new.reach_end) IS NOT "
                         "typeof(old.reach_end)") +
                 kMarkItem},
            {"items_reach_mark_insert",
             std::string("CREATE TRIGGER items_reach_mark_insert AFTER INSERT ON items WHEN "
                         "new.reach_start IS NOT NULL OR new.reach_end IS NOT NULL") +
                 kMarkItem}};
}

bool KeepSeriesReach(Database& db, const ReachSources& sources)
{
    // A file whose tables or pages cannot be read still opens: its reads say what fails.
    bool kept = false;
    try {
        kept = Kept(db);
        if (kept && MarksKept(db))
            return CheckMarked(db, sources.stored);
        if (kept && !StrayReaches(db)) {
            // Kept before the marks: every series checked once, and the marks made in the same
            // transaction, so that no change slips between the two.
            std::optional<bool> agreed;
            if (db.ReadOnly())
                agreed = sources.agree();
            else
                Atomically(db, [&] {
                    agreed = sources.agree();
                    if (agreed == true)
                        MakeMarks(db);
                });
            if (!agreed)
                return false;
            if (*agreed)
                return true;
        }
    } catch (const StoreError&) {
        return false;
    }
    try {
        Atomically(db, [&] {
            // Made again after the fill: one made under another definition would fail its
            // writes.
            db.Exec("DROP INDEX IF EXISTS items_reach");
            bool had = false;
            for (const char* column : {"reach_start", "reach_end"}) {
                if (HasColumn(db, column))
                    had = true;
                else
                    db.Exec(std::string("ALTER TABLE items ADD COLUMN ") + column + " INTEGER");
            }
            // Reaches kept before are not trusted: every item loses its own, and the fill
            // gives each series its reach anew.
            if (had)
                db.Exec("UPDATE items SET reach_start = NULL, reach_end = NULL WHERE "
                        "reach_start IS NOT NULL OR reach_end IS NOT NULL");
            db.Exec(kReachTriggers);
            // The fill's writes each take their own mark away.
            MakeMarks(db);
            sources.fill();
            db.Exec(kReachIndex);
            db.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES('series_reach', '1')").Run();
        });
    } catch (const StoreError&) {
        return false;
    }
    return true;
}

} // namespace platform::store::detail
