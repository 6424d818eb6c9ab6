#include "platform/store/detail/HotColumns.h"

#include "platform/store/KnownProperties.h"
#include "platform/store/StoreError.h"
#include "platform/store/detail/RunLanguage.h"
#include "platform/store/detail/SeriesReach.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
#include <string>

namespace platform::store::detail {

namespace {

namespace kp = platform::store::props;

constexpr HotProperty kHot[] = {
    {{}, 0x0037001E, 0}, // subject
    {PSETID_Appointment, kp::LID_AppointmentStart, PT_SYSTIME},
    {PSETID_Appointment, kp::LID_AppointmentEnd, PT_SYSTIME},
    {PSETID_Appointment, kp::LID_AppointmentDuration, PT_LONG},
    {PSETID_Appointment, kp::LID_Recurring, PT_BOOLEAN},
    {PSETID_Appointment, kp::LID_AllDayEvent, PT_BOOLEAN},
    {PSETID_Appointment, kp::LID_ClipStart, PT_SYSTIME},
    {PSETID_Appointment, kp::LID_ClipEnd, PT_SYSTIME},
    {PSETID_Common, kp::LID_CommonStart, PT_SYSTIME},
    {PSETID_Common, kp::LID_CommonEnd, PT_SYSTIME},
    {PSETID_Task, kp::LID_TaskStartDate, PT_SYSTIME},
    {PSETID_Task, kp::LID_TaskDueDate, PT_SYSTIME},
    {PSETID_Log, kp::LID_LogStart, PT_SYSTIME},
    {PSETID_Log, kp::LID_LogEnd, PT_SYSTIME},
    {{}, 0x0E060040, 0}, // delivery time
    {{}, 0x30070040, 0}, // creation time
};
constexpr int kSlots = static_cast<int>(std::size(kHot));

std::string Column(int slot)
{
    return "h" + std::to_string(slot);
}

// "(h0, h1, ...) = (SELECT iif(slot = 0, <value>, items.h0), ... FROM hot_tags WHERE tag = <tag>)"
std::string SetSlot(const char* value, const char* tag)
{
    std::string columns;
    std::string values;
    for (int k = 0; k < kSlots; ++k) {
        const auto c = Column(k);
        columns += (k ? ", " : "") + c;
        values += std::string(k ? ", " : "") + "iif(slot = " + std::to_string(k) + ", " + value +
                  ", items." + c + ")";
    }
    return "UPDATE items SET (" + columns + ") = (SELECT " + values +
           " FROM hot_tags WHERE tag = " + tag + ")";
}

// "h0, h1, ..., h15".
std::string ColumnList()
{
    std::string columns;
    for (int k = 0; k < kSlots; ++k)
        columns += (k ? ", " : "") + Column(k);
    return columns;
}

// Whether a written item row holds a copy that is not its value in `props`: of the columns
// the write changed (all of them for a new row), each compared with `props`, by value and by
// type: SQL's IS NOT takes 5 and 5.0 or '5' and 5 for the same, and a read takes the copy's
// type for the value's. quote() writes both apart; a missing value is NULL, as its copy.
std::string CopyDiffers(bool update)
{
    std::string sql;
    for (int k = 0; k < kSlots; ++k) {
        const auto c = Column(k);
        sql += std::string(k ? " OR " : "") + "(" +
               (update ? "quote(new." + c + ") IS NOT quote(old." + c + ") AND " : "") +
               "quote(new." + c +
               ") IS NOT coalesce((SELECT quote(p.value) FROM props p WHERE p.item_id = new.id "
               "AND p.tag = (SELECT tag FROM hot_tags WHERE slot = " +
               std::to_string(k) + ")), 'NULL'))";
    }
    return sql;
}

constexpr const char* kMarkUnchecked =
    "INSERT OR REPLACE INTO meta(key, value) VALUES('hot_unchecked', '1');";

// Whether a write since the copies were last written may have left one that disagrees with
// `props` (or the file never said).
bool Unchecked(Database& db)
{
    auto st = db.Prepare("SELECT value FROM meta WHERE key = 'hot_unchecked'");
    const bool checked = st.Step() && st.Text(0) == "0";
    st.Reset();
    return !checked;
}

int SlotOfName(const NamedProperty& name)
{
    const auto* lid = std::get_if<std::uint32_t>(&name.id);
    if (lid == nullptr)
        return -1;
    for (int k = 0; k < kSlots; ++k)
        if (!kHot[k].propertySet.empty() && kHot[k].propertySet == name.propertySet &&
            kHot[k].id == *lid)
            return k;
    return -1;
}

// The number of slots the file keeps; 0 where it says none, -1 where what it says is no number
// of slots (another program wrote the key): the copies are then written anew as for a file
// that keeps fewer.
int KeptSlots(Database& db)
{
    auto st = db.Prepare("SELECT value FROM meta WHERE key = 'hot_columns'");
    if (!st.Step())
        return 0;
    const auto text = st.Text(0);
    st.Reset();
    int kept = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kept);
    return error == std::errc() && end == text.data() + text.size() && kept >= 0 ? kept : -1;
}

// The hot tags the file has, by tag, with their slots: each unnamed one, and each named one
// the file has an id for.
std::vector<std::pair<std::int64_t, int>> ExpectedTags(Database& db)
{
    std::vector<std::pair<std::int64_t, int>> tags;
    for (int k = 0; k < kSlots; ++k)
        if (kHot[k].propertySet.empty())
            tags.emplace_back(static_cast<std::int64_t>(kHot[k].id), k);
    auto st = db.Prepare("SELECT id, guid, lid FROM named_props WHERE lid IS NOT NULL");
    while (st.Step()) {
        const int k = SlotOfName(NamedProperty::Lid(st.Text(1), st.Int(2)));
        if (k >= 0)
            tags.emplace_back(static_cast<std::int64_t>(
                                  MakeTag(static_cast<std::uint16_t>(st.Int(0)), kHot[k].type)),
                              k);
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Registers every hot property the file has a tag for, without filling the columns; tags kept
// before are not trusted.
void RegisterAll(Database& db)
{
    db.Exec("DELETE FROM hot_tags");
    auto insert = db.Prepare("INSERT OR IGNORE INTO hot_tags(tag, slot) VALUES(?, ?)");
    for (const auto& [tag, k] : ExpectedTags(db))
        insert.Bind(1, tag).Bind(2, std::int64_t{k}).Run();
}

// Whether `hot_tags` holds each hot tag of the file at its slot, and nothing else.
bool TagsAgree(Database& db)
{
    const auto expected = ExpectedTags(db);
    std::vector<std::pair<std::int64_t, int>> kept;
    auto st = db.Prepare("SELECT tag, slot FROM hot_tags ORDER BY tag");
    while (st.Step()) {
        if (st.ColumnType(0) != SQLITE_INTEGER || st.ColumnType(1) != SQLITE_INTEGER) {
            st.Reset();
            return false;
        }
        kept.emplace_back(st.Int(0), static_cast<int>(st.Int(1)));
    }
    return kept == expected;
}

// Whether each trigger that keeps the columns is there as this program writes it.
bool TriggersAgree(Database& db)
{
    return TriggersAsWritten(db, HotTriggers());
}

// Fills every column from `props` in one pass over the items.
void FillAll(Database& db)
{
    std::string columns;
    std::string values;
    for (int k = 0; k < kSlots; ++k) {
        columns += (k ? ", " : "") + Column(k);
        values += std::string(k ? ", " : "") +
                  "max(iif(p.tag = (SELECT tag FROM hot_tags WHERE slot = " + std::to_string(k) +
                  "), p.value, NULL))";
    }
    db.Exec("UPDATE items SET (" + columns + ") = (SELECT " + values +
            " FROM props p WHERE p.item_id = items.id AND p.tag IN (SELECT tag FROM hot_tags))");
}

void Migrate(Database& db)
{
    // The window indexes are made again after the fill (KeepWindowIndexes): one made under
    // another definition would fail the fill's writes, and a fill that kept them up would cost
    // more than making them anew.
    db.Exec("DROP INDEX IF EXISTS items_start; DROP INDEX IF EXISTS items_series");
    for (int k = 0; k < kSlots; ++k)
        if (!HasColumn(db, Column(k)))
            db.Exec("ALTER TABLE items ADD COLUMN " + Column(k));
    db.Exec("CREATE TABLE IF NOT EXISTS hot_tags(tag INTEGER PRIMARY KEY, "
            "slot INTEGER NOT NULL UNIQUE)");
    for (const auto& [name, sql] : HotTriggers())
        db.Exec("DROP TRIGGER IF EXISTS " + name);
    RegisterAll(db);
    FillAll(db);
    // Made after the fill, which writes every copy as `props` holds it.
    for (const auto& [name, sql] : HotTriggers())
        db.Exec(sql);
    db.Exec("INSERT OR REPLACE INTO meta(key, value) VALUES('hot_unchecked', '0')");
    db.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES('hot_columns', ?)")
        .Bind(1, std::to_string(kSlots))
        .Run();
}

std::vector<PropTag> LoadTags(Database& db, int kept)
{
    std::vector<PropTag> tags(static_cast<std::size_t>(kSlots), 0);
    auto st = db.Prepare("SELECT tag, slot FROM hot_tags WHERE slot < ?");
    st.Bind(1, std::int64_t{std::min(kept, kSlots)});
    while (st.Step())
        tags[static_cast<std::size_t>(st.Int(1))] = static_cast<PropTag>(st.Int(0));
    return tags;
}

// What the window indexes hold besides their keys: the hot columns of a calendar read
// (subject, start, end, duration, recurring and all-day flags, clip dates) and the rest of the
// item row a read returns.
constexpr const char* kWindowColumns = "h1, h2, h3, h4, h5, h6, h7, h0, message_class, owner_id";

// The triggers keep the columns in the writing transaction, whichever program writes: a
// rollback, an older program or the sqlite3 command leave them right. By name, each as the
// file keeps its text.
std::vector<std::pair<std::string, std::string>> MakeHotTriggers()
{
    const std::string isHot = " IN (SELECT tag FROM hot_tags)";
    return {{"props_hot_insert", "CREATE TRIGGER props_hot_insert AFTER INSERT ON props WHEN "
                                 "new.tag" +
                                     isHot + " BEGIN " + SetSlot("new.value", "new.tag") +
                                     " WHERE id = new.item_id; END"},
            {"props_hot_delete", "CREATE TRIGGER props_hot_delete AFTER DELETE ON props WHEN "
                                 "old.tag" +
                                     isHot + " BEGIN " + SetSlot("NULL", "old.tag") +
                                     " WHERE id = old.item_id; END"},
            {"props_hot_update",
             "CREATE TRIGGER props_hot_update AFTER UPDATE ON props WHEN old.tag" + isHot +
                 " OR new.tag" + isHot + " BEGIN " + SetSlot("NULL", "old.tag") +
                 " WHERE id = old.item_id AND old.tag" + isHot +
                 " AND (old.item_id IS NOT new.item_id OR old.tag IS NOT new.tag); " +
                 SetSlot("new.value", "new.tag") + " WHERE id = new.item_id AND new.tag" + isHot +
                 "; END"},
            // Whoever writes a copy that is not what `props` holds for it (another program
            // changing the item rows themselves) leaves the copies marked unchecked, and the
            // next open writes them anew. The copies the triggers above write always agree.
            {"items_hot_update", "CREATE TRIGGER items_hot_update AFTER UPDATE OF " + ColumnList() +
                                     " ON items WHEN " + CopyDiffers(true) + " BEGIN " +
                                     kMarkUnchecked + " END"},
            {"items_hot_insert", "CREATE TRIGGER items_hot_insert AFTER INSERT ON items WHEN " +
                                     CopyDiffers(false) + " BEGIN " + kMarkUnchecked + " END"}};
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& HotTriggers()
{
    // Worked out once: every check of a store compares them with the file's.
    static const auto triggers = MakeHotTriggers();
    return triggers;
}

void Atomically(Database& db, const std::function<void()>& work)
{
    db.Exec("BEGIN IMMEDIATE");
    try {
        work();
        db.Exec("COMMIT");
    } catch (const StoreError&) {
        db.Exec("ROLLBACK");
        throw;
    }
}

bool HasColumn(Database& db, const std::string& column)
{
    auto st = db.Prepare("SELECT 1 FROM pragma_table_info('items') WHERE name = ?");
    const bool has = st.Bind(1, column).Step();
    st.Reset();
    return has;
}

bool HasIndex(Database& db, const char* name)
{
    return db.FindSchemaObject("index", name).has_value();
}

bool IndexAsDefined(Database& db, const char* name, const std::string& sql)
{
    const auto held = db.FindSchemaObject("index", name);
    return held && held->sql.value_or("") == sql;
}

void MakeIndex(Database& db, const char* name, const std::string& sql)
{
    db.Exec(std::string("DROP INDEX IF EXISTS ") + name);
    db.Exec(sql);
}

void RemakeMisdefinedIndex(Database& db, const char* name, const std::string& sql)
{
    const auto held = db.FindSchemaObject("index", name);
    const bool misdefined = held && held->sql.value_or("") != sql;
    if (!misdefined)
        return;
    try {
        if (db.ReadOnly())
            throw StoreError(StoreErrorKind::Database, "read-only", StoreFailure::CannotOpen);
        Atomically(db, [&] { MakeIndex(db, name, sql); });
    } catch (const StoreError& e) {
        if (e.Failure() == StoreFailure::DiskError || e.Failure() == StoreFailure::InUse)
            throw;
        // SQLite would take the index for reads that then find the wrong rows.
        throw StoreError(
            StoreErrorKind::Database,
            InRunLanguage("der Index \"" + std::string(name) +
                              "\" ist anders definiert als vom Speicher; der Speicher legt ihn "
                              "beim Öffnen neu an, wenn er die Datei schreiben kann, und diese "
                              "kann er nicht schreiben",
                          "the index \"" + std::string(name) +
                              "\" is defined otherwise than by the store; the store makes it "
                              "anew when it opens a file it can write, and this one it cannot"),
            StoreFailure::Damaged);
    }
}

std::vector<std::pair<const char*, std::string>> WindowIndexes()
{
    return {{"items_start", std::string("CREATE INDEX items_start ON items(folder_id, kind, ") +
                                kWindowColumns + ")"},
            {"items_series", std::string("CREATE INDEX items_series ON items(folder_id, kind, ") +
                                 kWindowColumns + ") WHERE h4 = 1"}};
}

bool KeepWindowIndexes(Database& db)
{
    const auto indexes = WindowIndexes();
    // An index whose definition is not this program's (another program changed it, or the
    // schema's text was rewritten under it) finds the wrong rows: it is made anew from the
    // items.
    std::vector<const std::pair<const char*, std::string>*> wrong;
    for (const auto& index : indexes) {
        RemakeMisdefinedIndex(db, index.first, index.second);
        if (!IndexAsDefined(db, index.first, index.second))
            wrong.push_back(&index);
    }
    if (wrong.empty())
        return true;
    try {
        Atomically(db, [&] {
            for (const auto* index : wrong)
                MakeIndex(db, index->first, index->second);
        });
    } catch (const StoreError&) {
        return false;
    }
    return true;
}

std::span<const HotProperty> HotProperties()
{
    return kHot;
}

std::vector<PropTag> KeepHotColumns(Database& db)
{
    // The copies are checked before they serve: the slots and the triggers, and whether a
    // write since they were last written left one that disagrees with `props` (the triggers
    // on the item rows compare each copy written). A file that keeps fewer slots (made
    // before), or copies that may disagree, gets them written anew.
    bool agree = false;
    try {
        agree = KeptSlots(db) == kSlots && TagsAgree(db) && TriggersAgree(db) && !Unchecked(db);
    } catch (const StoreError& e) {
        // A disk that fails or a file held by another program is told as such; a file whose
        // tables or pages cannot be read still opens, and its reads say what fails.
        if (e.Failure() == StoreFailure::DiskError || e.Failure() == StoreFailure::InUse)
            throw;
        return {};
    }
    if (!agree) {
        try {
            Atomically(db, [&] { Migrate(db); });
        } catch (const StoreError&) {
            // A read-only file: its copies cannot be trusted nor mended, and reads take every
            // value from `props`.
            return {};
        }
    }
    return LoadTags(db, kSlots);
}

int RegisterHotName(Database& db, std::uint16_t id, const NamedProperty& name)
{
    const int k = SlotOfName(name);
    if (k < 0)
        return -1;
    const auto tag = static_cast<std::int64_t>(MakeTag(id, kHot[k].type));
    db.Prepare("INSERT OR IGNORE INTO hot_tags(tag, slot) VALUES(?, ?)")
        .Bind(1, tag)
        .Bind(2, std::int64_t{k})
        .Run();
    if (db.Changes() == 0)
        return -1;
    // Values stored under the id before it was named (a raw tag) join the column too.
    db.Prepare("UPDATE items SET " + Column(k) +
               " = p.value FROM props p WHERE p.item_id = items.id AND p.tag = ?")
        .Bind(1, tag)
        .Run();
    return k;
}

} // namespace platform::store::detail
