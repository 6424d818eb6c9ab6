#include "platform/store/detail/Definitions.h"

#include "platform/store/StoreError.h"
#include "platform/store/detail/HotColumns.h"
#include "platform/store/detail/SeriesReach.h"
#include "platform/store/detail/StoreImpl.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace platform::store::detail {

namespace {

// What the file holds of each index and trigger: name -> (type, text).
std::map<std::string, std::pair<std::string, std::string>, std::less<>> Held(Database& db)
{
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> held;
    for (auto& object : db.SchemaObjects())
        if ((object.type == "index" || object.type == "trigger") && object.sql)
            held.emplace(std::move(object.name),
                         std::make_pair(std::move(object.type), std::move(*object.sql)));
    return held;
}

// Whether `word` opens `text` (after blanks), in any case, as a whole word; moves past it.
bool TakeWord(std::string_view& text, std::string_view word)
{
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text.size() - start < word.size())
        return false;
    const auto candidate = text.substr(start, word.size());
    const bool same =
        std::equal(candidate.begin(), candidate.end(), word.begin(), word.end(),
                   [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    const auto after = start + word.size();
    if (!same || (after < text.size() &&
                  (std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == '_')))
        return false;
    text.remove_prefix(after);
    return true;
}

// The text SQLite keeps of one CREATE INDEX or CREATE TRIGGER statement of this program, as its
// file format describes it: the keywords before the name upper case and single spaced, IF NOT
// EXISTS left out, and the rest as written from the name to its last word (no semicolon).
// Nothing for a statement that makes neither (a table).
std::optional<Definition> KeptText(std::string_view statement, bool schema)
{
    if (!TakeWord(statement, "CREATE"))
        return std::nullopt;
    std::string head = "CREATE ";
    if (TakeWord(statement, "UNIQUE"))
        head += "UNIQUE ";
    std::string type;
    if (TakeWord(statement, "INDEX"))
        type = "index";
    else if (TakeWord(statement, "TRIGGER"))
        type = "trigger";
    else
        return std::nullopt;
    if (TakeWord(statement, "IF") && !(TakeWord(statement, "NOT") && TakeWord(statement, "EXISTS")))
        return std::nullopt;
    statement.remove_prefix(std::min(statement.find_first_not_of(" \t\r\n"), statement.size()));
    const auto last = statement.find_last_not_of(" \t\r\n;");
    statement = statement.substr(0, last == std::string_view::npos ? 0 : last + 1);
    const auto nameEnd = statement.find_first_of(" \t\r\n(");
    Definition definition{type, std::string(statement.substr(0, nameEnd)), {}, schema};
    for (char& c : type)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    definition.sql = head + type + " " + std::string(statement);
    return definition;
}

// The definitions of the indexes and triggers a script of statements makes. A statement ends
// at a semicolon that completes it (one inside a trigger's body does not).
void AddDefinitions(std::vector<Definition>& definitions, std::string_view script, bool schema)
{
    std::string statement;
    for (std::size_t at = 0; at < script.size();) {
        const auto end = std::min(script.find(';', at), script.size() - 1) + 1;
        statement.append(script.substr(at, end - at));
        at = end;
        if (at < script.size() && !sqlite3_complete(statement.c_str()))
            continue;
        if (auto definition = KeptText(statement, schema))
            definitions.push_back(std::move(*definition));
        statement.clear();
    }
}

// Worked out from the statements' text rather than by making them in an empty database: every
// process's first open would pay for that more than a month's read costs (each column the hot
// copies and the reaches add to the items makes SQLite parse the whole schema again).
std::vector<Definition> MakeDefinitions()
{
    std::vector<Definition> definitions;
    AddDefinitions(definitions, kStoreSchema, true);
    AddDefinitions(definitions, kFolderCountsSchema, false);
    for (const auto& [name, sql] : HotTriggers())
        AddDefinitions(definitions, sql, false);
    for (const auto& [name, sql] : WindowIndexes())
        AddDefinitions(definitions, sql, false);
    AddDefinitions(definitions, ReachTriggers(), false);
    AddDefinitions(definitions, ReachIndex(), false);
    std::sort(definitions.begin(), definitions.end(),
              [](const Definition& a, const Definition& b) { return a.name < b.name; });
    return definitions;
}

const Definition* Find(std::string_view name)
{
    const auto& all = StoreDefinitions();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const Definition& d) { return d.name == name; });
    return it == all.end() ? nullptr : &*it;
}

// Runs a mend of a writable file; false where the file cannot be written. A disk that fails
// or a file held by another program is told as such.
bool TryWrite(Database& db, const std::function<void()>& work)
{
    if (db.ReadOnly())
        return false;
    try {
        Atomically(db, work);
    } catch (const StoreError& e) {
        if (e.Failure() == StoreFailure::DiskError || e.Failure() == StoreFailure::InUse)
            throw;
        return false;
    }
    return true;
}

} // namespace

const std::vector<Definition>& StoreDefinitions()
{
    static const std::vector<Definition> definitions = MakeDefinitions();
    return definitions;
}

bool AsDefined(Database& db, std::string_view name)
{
    const auto* definition = Find(name);
    if (definition == nullptr)
        return false;
    const auto held = db.FindSchemaObject(definition->type, name);
    return held && held->sql == definition->sql;
}

bool KeepDefinitions(Database& db)
{
    const auto held = Held(db);
    bool mended = false;
    for (const auto& definition : StoreDefinitions()) {
        const auto it = held.find(definition.name);
        if (it == held.end()) {
            // An index of the tables that another program dropped: reads are slower without
            // it, not wrong, so a file that cannot be written goes on without it.
            if (definition.schema)
                mended = TryWrite(db, [&] { db.Exec(definition.sql); }) || mended;
            continue;
        }
        if (it->second == std::make_pair(definition.type, definition.sql))
            continue;
        if (definition.type == "index") {
            RemakeMisdefinedIndex(db, definition.name.c_str(), definition.sql);
            mended = true;
        } else {
            mended = TryWrite(db, [&] { db.Exec("DROP TRIGGER IF EXISTS " + definition.name); }) ||
                     mended;
        }
    }
    return mended;
}

} // namespace platform::store::detail
