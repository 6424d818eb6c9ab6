// What the store relies on in its file besides the rows (its indexes, its triggers, the keys of
// `meta`) is checked when the file is opened: another program may have changed any of it.
#include "platform/locale/Locale.h"
#include "platform/store/KnownProperties.h"
#include "platform/store/StoreBuilder.h"
#include "platform/store/StoreError.h"
#include "tests/platform/store/StoreFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace platform::store::test {
namespace {

class StoreDefinitionsTest : public StoreFixture
{
};

// Each index and trigger of a store file by name, with its text.
std::map<std::string, std::string> Schema(const std::filesystem::path& file)
{
    std::map<std::string, std::string> schema;
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw,
                                 "SELECT name, sql FROM sqlite_master WHERE type IN ('index', "
                                 "'trigger') AND sql IS NOT NULL",
                                 -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        schema.emplace(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return schema;
}

// A calendar with what each index serves: folders under folders, named properties, items,
// series with a moved occurrence (an item owned by its series).
struct Calendar
{
    std::string folder;
    std::string series;
    NamedProperty location = NamedProperty::Lid(PSETID_Appointment, props::LID_Location);

    explicit Calendar(Store& store)
    {
        StoreBuilder b(store);
        folder = b.Folder("Kalender", ItemType::Appointment).entryId;
        b.Folder("Unterordner", ItemType::Appointment);
        for (int d = 1; d <= 20; ++d) {
            auto item = b.Appointment(folder, "Tag " + std::to_string(d),
                                      MakeLocalTime(2024, 3, d, 9), MakeLocalTime(2024, 3, d, 10));
            item.Location("Raum " + std::to_string(d));
            if (d == 5) {
                RecurrencePattern weekly;
                weekly.type = RecurrenceType::Weekly;
                weekly.dayOfWeekMask = kTuesday;
                weekly.patternStartDay = DayFromCivil({2024, 3, 5});
                weekly.startMinute = 9 * 60;
                weekly.durationMinutes = 60;
                item.Recur(weekly);
                series = item.EntryId();
            }
        }
        auto pattern = *store.GetRecurrence(series);
        const auto moved = store.CreateExceptionItem(series);
        RecurrenceException e;
        e.originalDay = DayFromCivil({2024, 3, 12});
        e.start = MakeLocalTime(2024, 3, 13, 14);
        e.end = MakeLocalTime(2024, 3, 13, 15);
        e.itemEntryId = moved.entryId;
        pattern.exceptions.push_back(e);
        store.SetRecurrence(series, pattern);
    }
};

// Makes a store file holding the calendar above; answers the calendar folder's entry id.
std::string CalendarFile(const std::filesystem::path& file)
{
    auto store = Store::Create(file, "W", StoreKind::UnicodePersonal);
    return Calendar(*store).folder;
}

// Every index and trigger the store makes is checked against its definition on open: one
// defined otherwise (its schema text rewritten) or dropped is made anew, and the reads give
// what the rows hold; a file that cannot be written refuses a misdefined index by its name
// (SQLite would take it for reads that find the wrong rows) and reads without the triggers'
// work where one is misdefined.
TEST_F(StoreDefinitionsTest, EveryIndexAndTriggerDefinedOtherwiseIsMadeAnewOnOpen)
{
    const auto made = Dir() / "made.db";
    std::string folder;
    std::string series;
    NamedProperty location;
    {
        auto store = Store::Create(made, "W", StoreKind::UnicodePersonal);
        const Calendar cal(*store);
        folder = cal.folder;
        series = cal.series;
        location = cal.location;
    }
    const auto fresh = Schema(made);
    // Each index's definition changed so that the rows it holds are read otherwise.
    const std::map<std::string, std::pair<std::string, std::string>> indexes = {
        {"named_props_lid", {"(guid, lid)", "(lid, guid)"}},
        {"named_props_name", {"(guid, name)", "(name, guid)"}},
        {"folders_parent", {"(parent_id, id)", "(id, parent_id)"}},
        {"items_folder", {"(folder_id, kind, id)", "(kind, folder_id, id)"}},
        {"items_owner", {"WHERE owner_id IS NOT NULL", "WHERE owner_id > 0"}},
        {"props_number", {"(tag, value)", "(value, tag)"}},
        {"items_start", {"(folder_id, kind, h1, h2", "(folder_id, kind, h2, h1"}},
        {"items_series", {"WHERE h4 = 1", "WHERE h4 = 0"}},
        {"items_reach", {"reach_end, reach_start", "reach_start, reach_end"}},
    };
    struct Case
    {
        std::string name;
        std::string sql;
        bool index;
    };
    std::vector<Case> cases;
    for (const auto& [name, text] : fresh) {
        const auto it = indexes.find(name);
        const bool index =
            text.rfind("CREATE INDEX", 0) == 0 || text.rfind("CREATE UNIQUE INDEX", 0) == 0;
        // A new index of the store needs its case here.
        if (index && it == indexes.end()) {
            ADD_FAILURE() << "no case for the index " << name;
            continue;
        }
        // A trigger that does nothing.
        const std::string change =
            index ? "replace(sql, '" + it->second.first + "', '" + it->second.second + "')"
                  : "substr(sql, 1, instr(sql, ' BEGIN') - 1) || ' BEGIN SELECT 1; END'";
        cases.push_back({name + " redefined",
                         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = " + change +
                             " WHERE name = '" + name + "'",
                         index});
    }
    EXPECT_GE(cases.size(), 9u + 14u);
    cases.push_back({"items_folder dropped", "DROP INDEX items_folder", false});
    cases.push_back({"items_owner dropped", "DROP INDEX items_owner", false});

    const std::string before = locale::Current().name;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Dir() / (c.name + ".db");
        std::filesystem::copy_file(made, file);
        Exec(file, c.sql);
        // What the rows hold, read without the store's indexes.
        const std::int64_t folderRow = std::stoll(folder.substr(folder.size() - 16), nullptr, 16);
        const auto items =
            Scalar(file, "SELECT COUNT(*) FROM items NOT INDEXED WHERE folder_id = " +
                             std::to_string(folderRow) + " AND kind = 0");
        const auto folders = Scalar(file, "SELECT COUNT(*) FROM folders NOT INDEXED");
        const auto id = Scalar(file, "SELECT id FROM named_props NOT INDEXED WHERE lid = " +
                                         std::to_string(props::LID_Location));
        const auto check = [&](Store& store) {
            EXPECT_EQ(static_cast<std::int64_t>(store.Items(folder).size()), items);
            EXPECT_EQ(static_cast<std::int64_t>(store.ItemCount(folder)), items);
            EXPECT_EQ(static_cast<std::int64_t>(store.AllFolders().size()), folders);
            EXPECT_EQ(
                static_cast<std::int64_t>(store.SubFolders(store.RootFolder().entryId).size()),
                Scalar(file, "SELECT COUNT(*) FROM folders NOT INDEXED WHERE parent_id = "
                             "1"));
            const auto found = store.GetIdFromName(location);
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, id);
            EXPECT_EQ(store.GetRecurrence(series)->exceptions.size(), 1u);
        };
        {
            // A copy of its own: SQLite keeps a file's descriptors for the next connection to
            // it in the process, and one opened read-only would stay so.
            const auto copy = Dir() / ("read-only " + c.name + ".db");
            std::filesystem::copy_file(file, copy);
            const ReadOnlyFile unwritable(copy);
            if (unwritable.Held() && c.index) {
                for (const auto& [language, words] :
                     {std::pair{"en-US", "makes it anew when it opens a file it can write"},
                      std::pair{"de-DE", "legt ihn beim Öffnen neu an, wenn er die Datei "
                                         "schreiben kann"}}) {
                    locale::SetCurrent(language);
                    try {
                        Store::Open(copy);
                        ADD_FAILURE() << "a misdefined index in a read-only file opened";
                    } catch (const StoreError& e) {
                        EXPECT_EQ(e.Failure(), StoreFailure::Damaged) << e.what();
                        EXPECT_THAT(
                            e.what(),
                            ::testing::HasSubstr("\"" + c.name.substr(0, c.name.find(' ')) + "\""));
                        EXPECT_THAT(e.what(), ::testing::HasSubstr(words));
                    }
                }
                locale::SetCurrent(before);
            } else if (unwritable.Held()) {
                check(*Store::Open(copy));
            }
        }
        check(*Store::Open(file));
        EXPECT_EQ(Schema(file), fresh);
        // Made anew, the triggers keep what they keep again.
        StoreBuilder(*Store::Open(file))
            .Appointment(folder, "Neu", MakeLocalTime(2024, 4, 1, 9),
                         MakeLocalTime(2024, 4, 1, 10));
        EXPECT_EQ(Scalar(file, "SELECT items FROM folder_counts WHERE folder_id = " +
                                   std::to_string(folderRow)),
                  items + 1);
        EXPECT_EQ(Scalar(file, "SELECT COUNT(*) FROM items WHERE h0 = 'Neu'"), 1);
    }
}

// The store knows each index and trigger by the text SQLite keeps of it: a file as the store
// made it is taken as it is, and its opens and reads change nothing of its schema (an index or
// trigger taken for defined otherwise would be made anew at every open).
TEST_F(StoreDefinitionsTest, AFileAsTheStoreMadeItKeepsItsSchemaOverOpensAndReads)
{
    const auto file = Dir() / "made.db";
    const auto folder = CalendarFile(file);
    const auto version = Scalar(file, "PRAGMA schema_version");
    const auto schema = Schema(file);
    for (int open = 0; open < 2; ++open) {
        const auto store = Store::Open(file);
        const PropTag columns[] = {props::PR_SUBJECT};
        EXPECT_EQ(store->ReadTable(folder, columns).size(), 20u);
        EXPECT_EQ(store->ItemCount(folder), 20u);
    }
    EXPECT_EQ(Scalar(file, "PRAGMA schema_version"), version);
    EXPECT_EQ(Schema(file), schema);
}

// The number of hot columns the file keeps is the store's own note: where another program
// wrote anything else there, the copies are written anew (in a file that cannot be written,
// reads take every value from the properties), as for a file that keeps fewer.
TEST_F(StoreDefinitionsTest, AKeptSlotCountThatIsNoNumberHasTheCopiesWrittenAnew)
{
    const auto made = Dir() / "made.db";
    const auto folder = CalendarFile(made);
    const auto slots = Scalar(made, "SELECT value FROM meta WHERE key = 'hot_columns'");
    for (const char* value : {"abc", "99999999999", "-3", "", "16 "}) {
        SCOPED_TRACE(std::string("\"") + value + "\"");
        const auto file = Dir() / (std::string("w") + value + ".db");
        std::filesystem::copy_file(made, file);
        Exec(file, std::string("UPDATE meta SET value = '") + value +
                       "' WHERE key = 'hot_columns'; UPDATE items SET h0 = 'Falsch'");
        const auto check = [&](const std::filesystem::path& at) {
            const auto store = Store::Open(at);
            const PropTag columns[] = {props::PR_SUBJECT};
            const auto rows = store->ReadTable(folder, columns);
            ASSERT_EQ(rows.size(), 20u);
            for (const auto& row : rows)
                EXPECT_THAT(std::get<std::string>(*row.values[0]), ::testing::StartsWith("Tag "));
        };
        {
            const auto copy = Dir() / (std::string("read-only w") + value + ".db");
            std::filesystem::copy_file(file, copy);
            const ReadOnlyFile unwritable(copy);
            if (unwritable.Held())
                check(copy);
        }
        check(file);
        EXPECT_EQ(Scalar(file, "SELECT value FROM meta WHERE key = 'hot_columns'"), slots);
    }
}

} // namespace
} // namespace platform::store::test
