#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store::detail {

class Statement;

/// One open SQLite database; throws StoreError (Database) on every failure.
class Database
{
public:
    /// Opens (and with `create` creates) the file.
    Database(const std::filesystem::path& file, bool create);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs statements without results.
    void Exec(std::string_view sql);
    /// A use of the statement of this text, prepared once and kept between uses. The use ends
    /// with the returned object, on every way out of its scope, an exception included: the
    /// statement is then reset, so that no step left in the middle holds SQLite's read
    /// transaction (and with it the file as it was then) past the read. A text whose kept
    /// statement is in use already gets a statement of its own for this use.
    [[nodiscard]] Statement Prepare(std::string_view sql);
    /// The rowid of the last insert.
    std::int64_t LastInsertId() const;
    /// Rows changed by the last statement.
    int Changes() const;
    /// Whether the file was opened read-only (it cannot be written).
    bool ReadOnly() const;
    /// Raw handle for Statement.
    sqlite3* Handle() const { return db_; }
    /// preparing: the failure is of a statement being prepared.
    [[noreturn]] void Fail(bool preparing = false) const;

    /// An object of the file's schema (a row of sqlite_master).
    struct SchemaObject
    {
        std::string type; ///< "table", "index", "trigger" or "view"
        std::string name;
        std::optional<std::string> sql; ///< its text; none for an index SQLite makes itself
    };
    /// The object of the schema of that type and name, or nothing. Read from the file on each
    /// call, except inside a SchemaScope: there the whole schema is read once and answered from
    /// memory until this connection runs a statement through Exec (every change of the schema
    /// does).
    std::optional<SchemaObject> FindSchemaObject(std::string_view type, std::string_view name);
    /// Every object of the schema, read as FindSchemaObject reads it.
    std::vector<SchemaObject> SchemaObjects();

private:
    friend class Statement;
    friend class SchemaScope;
    /// A statement kept for its text (finalized with it), and whether a use of it is open.
    struct Kept
    {
        Kept(std::string text, sqlite3_stmt* prepared) : sql(std::move(text)), stmt(prepared) {}
        ~Kept();
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;

        std::string sql;
        sqlite3_stmt* stmt;
        bool inUse = false;
    };
    /// Prepares sql (persistent: kept between uses); throws on failure.
    sqlite3_stmt* Compile(std::string_view sql, bool persistent);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::vector<std::unique_ptr<Kept>> cache_;
    /// How many SchemaScopes are open, and the schema read inside them (none: not read yet,
    /// or an Exec since).
    int schemaScopes_ = 0;
    std::optional<std::vector<SchemaObject>> schema_;
};

/// While it lives, the database answers its schema from one read of it (FindSchemaObject):
/// checks that look up many indexes and triggers read the schema once, in one transaction,
/// instead of once for each. Another program's change to the schema is not seen inside the
/// scope; this connection's own (through Exec) is. Nests.
class SchemaScope
{
public:
    explicit SchemaScope(Database& db);
    ~SchemaScope();
    SchemaScope(const SchemaScope&) = delete;
    SchemaScope& operator=(const SchemaScope&) = delete;

private:
    Database& db_;
};

/// A read of several statements as one transaction: one snapshot, and the file is locked and
/// checked once rather than for every statement. Nests inside any open transaction. The
/// transaction ends with the scope on every way out, an exception included; one the scope began
/// is rolled back where it cannot be released, so that the next read sees the file as it is.
class ReadScope
{
public:
    explicit ReadScope(Database& db);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Database& db_;
    bool began_; ///< no transaction was open before: this scope's is the connection's
};

/// One use of a prepared statement: of a statement kept by the database (Database::Prepare),
/// which the end of the use resets and hands back, or of one prepared for this use alone (the
/// constructor), which it finalizes. Either way nothing of the use outlives it.
class Statement
{
public:
    /// Prepares sql for this use alone.
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& Reset();
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, const std::vector<std::uint8_t>& bytes);
    Statement& BindNull(int index);
    /// Steps once: true when a row is ready.
    bool Step();
    /// Steps a statement without result rows to its end.
    void Run();

    bool IsNull(int column) const;
    /// SQLite's storage class of a column in the current row (SQLITE_INTEGER ...).
    int ColumnType(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

private:
    friend class Database;
    /// A use of a kept statement.
    Statement(Database& db, Database::Kept& kept);

    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
    Database::Kept* kept_ = nullptr; ///< the kept statement used; null: this use's own
};

} // namespace platform::store::detail
