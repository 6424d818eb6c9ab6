#include "platform/store/detail/Definitions.h"

#include "platform/store/StoreError.h"
#include "platform/store/detail/HotColumns.h"
#include "platform/store/detail/SeriesReach.h"
#include "platform/store/detail/StoreImpl.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace platform::store::detail {

namespace {

// What the file holds of each index and trigger: name -> (type, text).
std::map<std::string, std::pair<std::string, std::string>, std::less<>> Held(Database& db)
{
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> held;
    auto st = db.Prepare("SELECT name, type, sql FROM sqlite_master WHERE type IN ('index', "
                          "'trigger') AND sql IS NOT NULL");
    while (st.Step())
        held.emplace(st.Text(0), std::make_pair(st.Text(1), st.Text(2)));
    return held;
}

std::vector<Definition> MakeDefinitions()
{
    Database db(":memory:", true);
    db.Exec(kStoreSchema);
    std::set<std::string, std::less<>> schema;
    for (const auto& [name, held] : Held(db))
        schema.insert(name);
    db.Exec(kFolderCountsSchema);
    for (std::size_t k = 0; k < HotProperties().size(); ++k)
        db.Exec("ALTER TABLE items ADD COLUMN h" + std::to_string(k));
    db.Exec("CREATE TABLE hot_tags(tag INTEGER PRIMARY KEY, slot INTEGER NOT NULL UNIQUE)");
    for (const auto& [name, sql] : HotTriggers())
        db.Exec(sql);
    for (const auto& [name, sql] : WindowIndexes())
        db.Exec(sql);
    db.Exec("ALTER TABLE items ADD COLUMN reach_start INTEGER; "
            "ALTER TABLE items ADD COLUMN reach_end INTEGER");
    db.Exec(ReachTriggers());
    db.Exec(ReachIndex());
    std::vector<Definition> definitions;
    for (auto& [name, held] : Held(db))
        definitions.push_back({held.first, name, held.second, schema.count(name) > 0});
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
    auto st = db.Prepare("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?");
    const bool same = st.Bind(1, definition->type).Bind(2, name).Step() && !st.IsNull(0) &&
                      st.Text(0) == definition->sql;
    st.Reset();
    return same;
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
