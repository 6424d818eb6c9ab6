#pragma once

#include "platform/store/detail/Sqlite.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::store::detail {

/// An index or trigger the store makes, with its text as the file keeps it (as SQLite keeps a
/// CREATE statement: without IF NOT EXISTS and without the closing semicolon).
struct Definition
{
    std::string type; ///< "index" or "trigger"
    std::string name;
    std::string sql;
    bool schema = false; ///< made with the tables (a file lacking it gets it on open)
};

/// Every index and trigger a store file of this program holds, by name: those of the tables,
/// of the folder counts, of the hot columns, the window indexes and the series' reach. Worked
/// out once per process from the statements that make them, each text as SQLite keeps it (the
/// keywords before the name upper case and single spaced, IF NOT EXISTS left out, no closing
/// semicolon).
const std::vector<Definition>& StoreDefinitions();

/// Whether the file holds the index or trigger `name` of the store, defined exactly as the
/// store defines it (false where it is missing or defined otherwise).
bool AsDefined(Database& db, std::string_view name);

/// Checks every index and trigger of the file against the store's definition of it, on open
/// and on a file already open. An index defined otherwise (its schema text rewritten by
/// another program) is made anew from the rows: SQLite would take it for reads that find the
/// wrong rows. A trigger defined otherwise is dropped, so that what keeps it (the counts, the
/// hot columns, the reaches) finds it missing and writes what it keeps anew with it; in a file
/// that cannot be written those take nothing they keep as true. An index of the tables that a
/// writable file lacks is made. Answers whether anything was mended. Throws StoreError:
/// Damaged, naming the index, where a misdefined index cannot be made anew (a read-only file);
/// DiskError or InUse where the disk fails or another program holds the file.
bool KeepDefinitions(Database& db);

} // namespace platform::store::detail
