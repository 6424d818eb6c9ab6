#include "CalendarRead.h"
#include "MapiFixture.h"

#include "platform/mapi/Folder.h"
#include "platform/mapi/Items.h"
#include "platform/mapi/Message.h"
#include "platform/mapi/RecurrencePattern.h"
#include "platform/mapi/Table.h"
#include "platform/mapi/TableFilter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::mapi::test {

namespace {

// How a read of the series' folder comes to the modified occurrence's item.
enum class Path
{
    Kept,  // a window holding the folder's series all: its series and their exception items
           // read whole and kept
    ById,  // a window holding a small part of the folder: its rows' series and exception items
           // read by their ids
    Plain, // an item list without columns: the item looked up by itself
};

/// A calendar with a daily series whose modified occurrence keeps its item in another folder
/// (as a file written by another program may), and ten older series beside it.
class ExceptionItemTest : public MapiFixture
{
protected:
    void SetUp() override
    {
        MapiFixture::SetUp();
        m_calendar = Store().DefaultFolder(st::FolderRole::Calendar)->entryId;
        m_elsewhere = Builder().Folder("Anderswo", st::ItemType::Appointment).entryId;
        const auto named = [&](std::uint32_t lid, std::uint16_t type) {
            return Builder().NamedTag(st::NamedProperty::Lid(PSETID_Appointment, lid), type);
        };
        m_start = named(st::props::LID_AppointmentStart, st::PT_SYSTIME);
        m_end = named(st::props::LID_AppointmentEnd, st::PT_SYSTIME);
        m_recurring = named(st::props::LID_Recurring, st::PT_BOOLEAN);
        for (int k = 0; k < 10; ++k)
            Builder()
                .Appointment(m_calendar, "älter", st::MakeLocalTime(2023, 1, 2 + k, 8),
                             st::MakeLocalTime(2023, 1, 2 + k, 9))
                .Recur(Daily({2023, 1, 2 + k}, st::CivilDate{2023, 1, 20}));
        st::OccurrenceChange change;
        change.start = st::MakeLocalTime(2024, 5, 8, 11);
        change.end = st::MakeLocalTime(2024, 5, 8, 12);
        change.subject = "Eigener Betreff";
        m_series = Builder()
                       .Appointment(m_calendar, "Serie", st::MakeLocalTime(2024, 5, 6, 9),
                                    st::MakeLocalTime(2024, 5, 6, 10))
                       .Recur(Daily({2024, 5, 6}, st::CivilDate{2024, 5, 12}))
                       .ModifyOccurrence({2024, 5, 8}, change)
                       .EntryId();
        const auto moved = Store().GetRecurrence(m_series)->exceptions.at(0).itemEntryId;
        // Another program keeps the modified occurrence's item in the other folder.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().File().c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE items SET folder_id = (SELECT id FROM folders WHERE "
                                "entry_id = '" +
                                m_elsewhere + "') WHERE kind = 1";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_EQ(Store().GetItem(moved).folderEntryId, m_elsewhere);
    }

    static st::RecurrencePattern Daily(st::CivilDate first, st::CivilDate last)
    {
        st::RecurrencePattern p;
        p.type = st::RecurrenceType::Daily;
        p.interval = 1;
        p.startMinute = 9 * 60;
        p.durationMinutes = 60;
        p.patternStartDay = st::DayFromCivil(first);
        p.end = st::RecurrenceEnd::ByDate;
        p.patternEndDay = st::DayFromCivil(last);
        return p;
    }

    /// The subject of the series' occurrence of 8 May 2024 through a read of its folder.
    std::string OccurrenceSubject(Path path)
    {
        auto items = LoggedOnSession()->GetFolderFromID(m_calendar)->GetItems();
        if (path != Path::Plain) {
            Table table;
            table.SetItem(items);
            auto filter = table.Filter();
            filter->Clear();
            AddCalendarRead(*filter->SetKind(RES_AND), static_cast<std::int32_t>(m_start),
                            static_cast<std::int32_t>(m_start),
                            static_cast<std::int32_t>(m_recurring),
                            st::LocalToUtc(path == Path::Kept ? st::MakeLocalTime(2023, 1, 1)
                                                              : st::MakeLocalTime(2024, 5, 1))
                                .seconds,
                            st::LocalToUtc(st::MakeLocalTime(2024, 5, 31)).seconds);
            filter->Apply();
            items->RawTable()->SetColumns(std::vector<std::int32_t>{
                static_cast<std::int32_t>(m_start), static_cast<std::int32_t>(m_end)});
        }
        for (long i = 1; i <= items->Count(); ++i) {
            const auto item = items->Item(i);
            if (item->EntryID() != m_series)
                continue;
            const auto occurrence = item->GetRecurrencePattern()->TryGetOccurrence(
                detail::ToDate(st::LocalToUtc(st::MakeLocalTime(2024, 5, 8, 9))));
            return occurrence ? occurrence->Subject() : "no occurrence";
        }
        return "no series";
    }

    /// Reads the other folder's items with their columns (its rows and what it keeps).
    void ReadOtherFolder()
    {
        auto items = LoggedOnSession()->GetFolderFromID(m_elsewhere)->GetItems();
        items->RawTable()->SetColumns(std::vector<std::int32_t>{static_cast<std::int32_t>(m_start),
                                                                static_cast<std::int32_t>(m_end)});
        EXPECT_EQ(items->Count(), 0) << "a modified occurrence is no item of its own folder";
    }

    std::string m_calendar, m_elsewhere, m_series;
    st::PropTag m_start = 0, m_end = 0, m_recurring = 0;
};

// A modified occurrence shows its own values whichever folders a run reads and however the
// read of the series' folder comes to its item: each finds it by its series.
TEST_F(ExceptionItemTest, AModifiedOccurrenceShowsItsOwnValuesWhereverItsItemLies)
{
    const struct
    {
        const char* name;
        Path path;
        bool otherFolderToo;
    } cases[] = {
        // First: a folder's series read whole are kept, and later reads take them.
        {"by ids, the series' folder alone", Path::ById, false},
        {"by ids, both folders", Path::ById, true},
        {"kept, the series' folder alone", Path::Kept, false},
        {"kept, both folders", Path::Kept, true},
        {"plain, the series' folder alone", Path::Plain, false},
        {"plain, both folders", Path::Plain, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherFolderToo)
            ReadOtherFolder();
        EXPECT_EQ(OccurrenceSubject(c.path), "Eigener Betreff");
        if (c.otherFolderToo)
            ReadOtherFolder();
        EXPECT_EQ(OccurrenceSubject(c.path), "Eigener Betreff") << "read again";
    }
}

} // namespace
} // namespace platform::mapi::test
