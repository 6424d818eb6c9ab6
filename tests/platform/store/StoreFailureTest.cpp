#include "platform/store/KnownProperties.h"
#include "platform/store/NamedProperty.h"
#include "platform/store/StoreBuilder.h"
#include "platform/store/StoreError.h"
#include "tests/platform/store/StoreFixture.h"
#include "tests/platform/store/TestDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <sstream>

namespace platform::store::test {
namespace {

// What goes wrong while a read runs.
enum class Kind
{
    Damaged,   // another program wrote a value the store cannot read
    ReadError, // the disk fails to read the file
    DiskFull,  // the disk has no room for what the read writes (the mends of the open)
    Busy,      // another program holds the file locked
};

// Where in the store the read fails.
enum class Place
{
    Open,       // while the store is opened, then its folder's series are read
    Patterns,   // a folder's series, read whole and kept
    Exceptions, // the exceptions of given series (read by their ids)
    Items,      // a folder's items with their kept columns
    Properties, // an item's properties
    Counts,     // a folder's item count
};

// What the run does after the failure.
enum class Then
{
    Again,       // the same read, the cause still in place
    OtherFolder, // a read of another folder, which another program changed after the failure
    Mended,      // the same read once the disk came back or the other program let go of the
                 // file, and another program mended (changed) what the read shows
    Checkpoint,  // another program writes the file and folds its log into it
};

const char* Name(Kind k)
{
    static const char* names[] = {"Damaged", "ReadError", "DiskFull", "Busy"};
    return names[static_cast<int>(k)];
}
const char* Name(Place p)
{
    static const char* names[] = {"Open",  "Patterns",   "Exceptions",
                                  "Items", "Properties", "Counts"};
    return names[static_cast<int>(p)];
}
const char* Name(Then t)
{
    static const char* names[] = {"Again", "OtherFolder", "Mended", "Checkpoint"};
    return names[static_cast<int>(t)];
}

// Whether a kind of failure can strike a read at a place. A value that cannot be read is in
// the series, the exceptions, the items' kept columns or the properties (a count is a number
// the file keeps, checked when the store opens). Only the open writes (its mends), so only it
// can meet a full disk. And only the open can find the file locked: an open store holds its
// share of the file (write-ahead logging), which no other program can lock readers out of.
bool Arises(Kind kind, Place place)
{
    switch (kind) {
    case Kind::Damaged:
        return place != Place::Counts;
    case Kind::DiskFull:
    case Kind::Busy:
        return place == Place::Open;
    case Kind::ReadError:
        return true;
    }
    return false;
}

// The store file of every row: a calendar with a daily series (one modified occurrence) and
// a single appointment, and a second calendar with one appointment.
struct Made
{
    std::filesystem::path file;
    std::string cal, other, series, single;
    PropTag duration = 0;
};

Made MakeStore(const std::filesystem::path& file)
{
    Made m{file, {}, {}, {}, {}, 0};
    auto store = Store::Create(file, "S", StoreKind::UnicodePersonal);
    StoreBuilder b(*store);
    m.cal = b.DefaultFolder(FolderRole::Calendar).entryId;
    m.other = b.Folder("Termine", ItemType::Appointment).entryId;
    m.duration =
        b.NamedTag({std::string(PSETID_Appointment), props::LID_AppointmentDuration}, PT_LONG);
    RecurrencePattern daily;
    daily.type = RecurrenceType::Daily;
    daily.interval = 1;
    daily.startMinute = 9 * 60;
    daily.durationMinutes = 60;
    daily.patternStartDay = DayFromCivil({2024, 5, 6});
    OccurrenceChange moved;
    moved.start = MakeLocalTime(2024, 5, 8, 11);
    moved.end = MakeLocalTime(2024, 5, 8, 12);
    m.series =
        b.Appointment(m.cal, "Täglich", MakeLocalTime(2024, 5, 6, 9), MakeLocalTime(2024, 5, 6, 10))
            .Recur(daily)
            .ModifyOccurrence({2024, 5, 8}, moved)
            .EntryId();
    m.single = b.Appointment(m.cal, "Einzeln", MakeLocalTime(2024, 5, 9, 14),
                             MakeLocalTime(2024, 5, 9, 15))
                   .Set(props::PR_IMPORTANCE, std::int32_t{2})
                   .EntryId();
    b.Appointment(m.other, "Anderswo", MakeLocalTime(2024, 5, 10, 8),
                  MakeLocalTime(2024, 5, 10, 9));
    return m;
}

std::string Text(const std::optional<PropValue>& v)
{
    if (!v)
        return "-";
    std::ostringstream out;
    if (const auto* n = std::get_if<std::int32_t>(&*v))
        out << *n;
    else if (const auto* s = std::get_if<std::string>(&*v))
        out << *s;
    else
        out << "?";
    return out.str();
}

std::string PatternsText(const std::unordered_map<std::string, RecurrencePattern>& patterns)
{
    std::ostringstream out;
    for (const auto& [id, p] : patterns) {
        out << id << " from " << p.patternStartDay;
        for (const auto& e : p.exceptions)
            out << " [" << e.originalDay << " " << e.start.seconds << "]";
        out << ";";
    }
    return out.str();
}

// The read of a place (of `folder` where it reads a folder) as text, or the kind of failure
// it ends with.
std::string Read(Store& store, const Made& m, Place place, const std::string& folder)
{
    try {
        switch (place) {
        case Place::Open:
        case Place::Patterns:
            return PatternsText(*store.KeptFolderRecurrences(folder));
        case Place::Exceptions: {
            const std::string ids[] = {m.series};
            return PatternsText(store.Recurrences(m.cal, ids));
        }
        case Place::Items: {
            const PropTag columns[] = {props::PR_SUBJECT, m.duration};
            std::string text;
            for (const auto& row : store.ReadTable(folder, columns))
                text += Text(row.values[0]) + " " + Text(row.values[1]) + ";";
            return text;
        }
        case Place::Properties: {
            std::string text;
            for (const auto& [tag, value] : store.ItemProperties(m.single))
                if (tag == props::PR_IMPORTANCE)
                    text += Text(value);
            return text;
        }
        case Place::Counts:
            return std::to_string(store.ItemCount(folder));
        }
    } catch (const StoreError& e) {
        return "failed: " + std::to_string(static_cast<int>(e.Failure()));
    }
    return {};
}

// The value another program damages for a place, and the value it writes there to mend it
// (another than the store was made with, so that a read of the file as it was tells).
struct Damage
{
    std::string damage;
    std::string mend;
};

// Another program's change of a folder: an item more, with a subject of its own.
std::string AddedTo(const std::string& folder, const std::string& subject)
{
    return "INSERT INTO items(id, entry_id, folder_id, message_class, kind) SELECT MAX(id) + 1, "
           "'X' || (MAX(id) + 1), (SELECT id FROM folders WHERE entry_id = '" +
           folder +
           "'), 'IPM.Appointment', 0 FROM items; INSERT INTO props(item_id, tag, value) "
           "SELECT MAX(id), " +
           std::to_string(props::PR_SUBJECT) + ", '" + subject + "' FROM items";
}

Damage DamageOf(Place place, const Made& m)
{
    const std::string single = "(SELECT id FROM items WHERE entry_id = '" + m.single + "')";
    const auto prop = [&](PropTag tag, const std::string& value) {
        return "UPDATE props SET value = " + value + " WHERE item_id = " + single +
               " AND tag = " + std::to_string(tag);
    };
    switch (place) {
    case Place::Open:
    case Place::Patterns:
        return {"UPDATE recurrence SET start_date = 'not a date'",
                "UPDATE recurrence SET start_date = '2024-05-07'"};
    case Place::Exceptions:
        return {"UPDATE exceptions SET start_local = 'not a time'",
                "UPDATE exceptions SET start_local = '2024-05-08 13:00:00'"};
    case Place::Items:
        return {prop(m.duration, "'abc'"), prop(m.duration, "45")};
    case Place::Properties:
        return {prop(props::PR_IMPORTANCE, "'abc'"), prop(props::PR_IMPORTANCE, "1")};
    case Place::Counts:
        return {{}, AddedTo(m.cal, "Neu")};
    }
    return {};
}

// A read of another folder than the failed one: its items' subjects and its count.
std::string OtherFolderText(Store& store, const Made& m)
{
    return Read(store, m, Place::Items, m.other) + " " + Read(store, m, Place::Counts, m.other);
}

// (busy, log, checkpointed) of a checkpoint that empties the log, by another connection.
std::string CheckpointByAnother(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr),
              SQLITE_OK);
    std::string text = "none";
    if (sqlite3_step(st) == SQLITE_ROW)
        text = std::to_string(sqlite3_column_int(st, 0)) + "|" +
               std::to_string(sqlite3_column_int(st, 1)) + "|" +
               std::to_string(sqlite3_column_int(st, 2));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return text;
}

// Another program that holds the file locked, readers kept out, while it lives.
class Holder
{
public:
    explicit Holder(const std::filesystem::path& file)
    {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~Holder() { LetGo(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    void LetGo()
    {
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

std::string FailedAs(StoreFailure failure)
{
    return "failed: " + std::to_string(static_cast<int>(failure));
}

StoreFailure FailureOf(Kind kind)
{
    switch (kind) {
    case Kind::Damaged:
        return StoreFailure::Damaged;
    case Kind::ReadError:
        return StoreFailure::DiskError;
    case Kind::DiskFull:
        return StoreFailure::DiskFull;
    case Kind::Busy:
        return StoreFailure::InUse;
    }
    return StoreFailure::Other;
}

class StoreFailureTest : public StoreFixture
{
};

// A read that fails, whatever failed and wherever, leaves nothing of itself behind: no
// statement stopped in the middle of its rows and no transaction open, which would keep the
// connection on that moment of the file. What the run reads next is the file as it is then
// (what a new connection reads), and another program's checkpoint empties the log.
// Dimensions: 4 kinds x 6 places x 4 follow-ups = 96 rows, of which the 44 whose failure
// cannot arise at the place (see Arises) are left out: 52.
TEST_F(StoreFailureTest, TheReadAfterAFailureSeesTheFileAsItIs)
{
    const Kind kinds[] = {Kind::Damaged, Kind::ReadError, Kind::DiskFull, Kind::Busy};
    const Place places[] = {Place::Open,  Place::Patterns,   Place::Exceptions,
                            Place::Items, Place::Properties, Place::Counts};
    const Then thens[] = {Then::Again, Then::OtherFolder, Then::Mended, Then::Checkpoint};
    int rows = 0;
    for (const auto kind : kinds)
        for (const auto place : places)
            for (const auto then : thens) {
                if (!Arises(kind, place))
                    continue;
                ++rows;
                SCOPED_TRACE(std::string(Name(kind)) + " at " + Name(place) + ", then " +
                             Name(then));
                const auto file =
                    Dir() / (std::string(Name(kind)) + Name(place) + Name(then) + ".db");
                TestDisk disk;
                const Made m = MakeStore(file);
                // What a new connection reads of the file now.
                const auto fresh = [&](const std::string& folder) {
                    auto store = Store::Open(m.file);
                    return Read(*store, m, place, folder);
                };
                // What the store read before anything went wrong.
                const auto before = fresh(m.cal);
                std::unique_ptr<Store> store;
                if (place != Place::Open) {
                    store = Store::Open(file);
                    // Warm: both folders read and kept once.
                    ASSERT_EQ(Read(*store, m, place, m.cal), before);
                    ASSERT_EQ(Read(*store, m, place, m.other), fresh(m.other));
                    ASSERT_EQ(OtherFolderText(*store, m), [&] {
                        auto other = Store::Open(file);
                        return OtherFolderText(*other, m);
                    }());
                }
                // The store's reads open it where the row fails at the open.
                const auto read = [&](const std::string& folder) {
                    if (!store) {
                        try {
                            store = Store::Open(file);
                        } catch (const StoreError& e) {
                            return FailedAs(e.Failure());
                        }
                    }
                    return Read(*store, m, place, folder);
                };

                // The failure.
                std::optional<Holder> holder;
                const auto damage = DamageOf(place, m);
                switch (kind) {
                case Kind::Damaged:
                    Exec(file, damage.damage);
                    break;
                case Kind::ReadError:
                    // Another program's write makes the store read the file anew (a write of
                    // a value as it is changes nothing).
                    Exec(file, "INSERT OR REPLACE INTO store_props(tag, value) VALUES(1, 1)");
                    disk.FailReads(file);
                    break;
                case Kind::DiskFull:
                    // Counts that disagree with the items: the open counts them anew.
                    Exec(file, "UPDATE folder_counts SET items = items + 5");
                    disk.FailWrites(file);
                    break;
                case Kind::Busy:
                    holder.emplace(file);
                    break;
                }
                const auto failed = read(m.cal);
                if (kind == Kind::DiskFull) {
                    // The open cannot mend the counts; it reads on and counts the items (the
                    // series and the single appointment) on every read.
                    EXPECT_EQ(failed, before);
                    ASSERT_TRUE(store);
                    EXPECT_EQ(store->ItemCount(m.cal), 2u);
                } else {
                    EXPECT_EQ(failed, FailedAs(FailureOf(kind)));
                }

                // What follows.
                const auto letGo = [&] {
                    disk.Heal();
                    if (holder)
                        holder->LetGo();
                };
                switch (then) {
                case Then::Again:
                    EXPECT_EQ(read(m.cal), failed);
                    break;
                case Then::OtherFolder: {
                    // A damaged value stays; the disk comes back, the other program lets go.
                    if (kind != Kind::Damaged)
                        letGo();
                    Exec(file, AddedTo(m.other, "Neu"));
                    if (!store)
                        store = Store::Open(file);
                    const auto other = OtherFolderText(*store, m);
                    EXPECT_NE(other.find("Neu"), std::string::npos) << other;
                    auto second = Store::Open(file);
                    EXPECT_EQ(other, OtherFolderText(*second, m));
                    break;
                }
                case Then::Mended: {
                    letGo();
                    Exec(file, damage.mend);
                    const auto again = read(m.cal);
                    EXPECT_EQ(again, fresh(m.cal));
                    EXPECT_NE(again, before);
                    EXPECT_EQ(again.find("failed"), std::string::npos) << again;
                    break;
                }
                case Then::Checkpoint:
                    letGo();
                    Exec(file, AddedTo(m.other, "Neu"));
                    EXPECT_EQ(CheckpointByAnother(file), "0|0|0");
                    break;
                }
                disk.Heal();
                holder.reset();
                store.reset();
            }
    EXPECT_EQ(rows, 52);
}

} // namespace
} // namespace platform::store::test
