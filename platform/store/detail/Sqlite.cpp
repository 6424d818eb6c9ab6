#include "platform/store/detail/Sqlite.h"

#include "platform/runtime/FileFailure.h"
#include "platform/store/StoreError.h"
#include "platform/store/detail/RunLanguage.h"

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace platform::store::detail {

namespace {

// A full disk, which SQLite reports as an I/O error of its journal, said as what it is,
// naming the file, in the user's language; nothing for any other failure.
std::optional<std::string> DiskFull(sqlite3* db, const std::filesystem::path& file)
{
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    // The system's error counts only for a failure of the system: it may be an old one.
    const int system = code == SQLITE_IOERR ? sqlite3_system_errno(db) : 0;
    if (code != SQLITE_FULL && system != ENOSPC && system != EDQUOT)
        return std::nullopt;
    return runtime::FileFailureText(system == EDQUOT ? EDQUOT : ENOSPC, runtime::FileAction::Write,
                                    file.string());
}

// A store that cannot be written (no permission, an immutable file, a read-only file system),
// which SQLite reports in its own English words, said as what it is, naming the file, in the
// user's language; nothing for any other failure.
std::optional<std::string> NotWritable(sqlite3* db, const std::filesystem::path& file)
{
    if ((sqlite3_extended_errcode(db) & 0xFF) != SQLITE_READONLY)
        return std::nullopt;
    // Why the system refuses to write it; its folder when the file itself may be written.
    const int error = ::access(file.c_str(), W_OK) != 0 ? errno : EACCES;
    return runtime::FileFailureText(error, runtime::FileAction::Write, file.string());
}

// The system's error of the last failed read or write of the store file itself (0: none).
int LastFileErrno(sqlite3* db)
{
    int error = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK ? error
                                                                                          : 0;
}

// The cause of the last failure on db by SQLite's result code. A statement of the store's own
// that cannot be prepared names a table or column the file lacks: the file is no whole store.
StoreFailure FailureOf(sqlite3* db, bool preparing)
{
    switch (sqlite3_extended_errcode(db) & 0xFF) {
    case SQLITE_CORRUPT:
        // SQLite reports a read the disk failed (EIO, ENXIO, ERANGE) as a damaged file; the
        // file's last system error, kept from that read, tells them apart.
        if (const int system = LastFileErrno(db);
            system == EIO || system == ENXIO || system == ERANGE)
            return StoreFailure::DiskError;
        return StoreFailure::Damaged;
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
        return StoreFailure::Damaged;
    case SQLITE_ERROR:
        return preparing ? StoreFailure::Damaged : StoreFailure::Other;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreFailure::InUse;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StoreFailure::CannotOpen;
    case SQLITE_IOERR:
        return sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EDQUOT
                   ? StoreFailure::DiskFull
                   : StoreFailure::DiskError;
    case SQLITE_FULL:
        return StoreFailure::DiskFull;
    default:
        return StoreFailure::Other;
    }
}

// What SQLite said of a failure on the file, framed in the run's language: the layers above
// put it behind their own words for the person, and SQLite's message is its own.
std::string SqliteSays(const std::filesystem::path& file, const std::string& message)
{
    return InRunLanguage("SQLite meldet zu \"" + file.string() + "\": " + message,
                         "SQLite reports on \"" + file.string() + "\": " + message);
}

// What the store says of the last failure on db: a full disk or a file that cannot be written
// in the user's words, else SQLite's message framed in them.
std::string FailureText(sqlite3* db, const std::filesystem::path& file, const std::string& message)
{
    if (auto full = DiskFull(db, file))
        return *full;
    if (auto refused = NotWritable(db, file))
        return *refused;
    return SqliteSays(file, message);
}

} // namespace

Database::Database(const std::filesystem::path& file, bool create) : file_(file)
{
    // A store is used by one thread at a time, so SQLite's own locking is not needed.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const auto full = db_ ? DiskFull(db_, file) : std::nullopt;
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        const StoreFailure failure = db_ ? FailureOf(db_, false) : StoreFailure::Other;
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(create ? StoreErrorKind::Database : StoreErrorKind::NotFound,
                         full ? *full : SqliteSays(file, msg),
                         failure == StoreFailure::Other ? StoreFailure::CannotOpen : failure);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
}

Database::~Database()
{
    // Statements first: sqlite3_close refuses while any is alive.
    cache_.clear();
    sqlite3_close(db_);
}

void Database::Fail(bool preparing) const
{
    if (const auto full = DiskFull(db_, file_))
        throw StoreError(StoreErrorKind::Database, *full, StoreFailure::DiskFull);
    throw StoreError(StoreErrorKind::Database, FailureText(db_, file_, sqlite3_errmsg(db_)),
                     FailureOf(db_, preparing));
}

void Database::Exec(std::string_view sql)
{
    // Whatever it runs may change the schema.
    schema_.reset();
    char* err = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        if (const auto full = DiskFull(db_, file_))
            throw StoreError(StoreErrorKind::Database, *full, StoreFailure::DiskFull);
        throw StoreError(StoreErrorKind::Database, FailureText(db_, file_, msg),
                         FailureOf(db_, false));
    }
}

namespace {

Database::SchemaObject SchemaObjectOf(const Statement& st)
{
    return {st.Text(0), st.Text(1), st.IsNull(2) ? std::nullopt : std::optional(st.Text(2))};
}

} // namespace

std::vector<Database::SchemaObject> Database::SchemaObjects()
{
    if (schemaScopes_ > 0 && schema_)
        return *schema_;
    std::vector<SchemaObject> objects;
    auto st = Prepare("SELECT type, name, sql FROM sqlite_master");
    while (st.Step())
        objects.push_back(SchemaObjectOf(st));
    if (schemaScopes_ > 0)
        schema_ = objects;
    return objects;
}

std::optional<Database::SchemaObject> Database::FindSchemaObject(std::string_view type,
                                                                 std::string_view name)
{
    if (schemaScopes_ > 0) {
        if (!schema_)
            SchemaObjects();
        for (const auto& object : *schema_)
            if (object.type == type && object.name == name)
                return object;
        return std::nullopt;
    }
    auto st = Prepare("SELECT type, name, sql FROM sqlite_master WHERE type = ? AND name = ?");
    if (!st.Bind(1, type).Bind(2, name).Step())
        return std::nullopt;
    return SchemaObjectOf(st);
}

SchemaScope::SchemaScope(Database& db) : db_(db)
{
    ++db_.schemaScopes_;
}

SchemaScope::~SchemaScope()
{
    if (--db_.schemaScopes_ == 0)
        db_.schema_.reset();
}

sqlite3_stmt* Database::Compile(std::string_view sql, bool persistent)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                           persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Fail(true);
    }
    return stmt;
}

Statement Database::Prepare(std::string_view sql)
{
    for (auto& kept : cache_)
        if (kept->sql == sql)
            return kept->inUse ? Statement(*this, sql) : Statement(*this, *kept);
    cache_.push_back(std::make_unique<Kept>(std::string(sql), Compile(sql, true)));
    return Statement(*this, *cache_.back());
}

Database::Kept::~Kept()
{
    sqlite3_finalize(stmt);
}

std::int64_t Database::LastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Database::Changes() const
{
    return sqlite3_changes(db_);
}

bool Database::ReadOnly() const
{
    return sqlite3_db_readonly(db_, "main") == 1;
}

ReadScope::ReadScope(Database& db) : db_(db), began_(sqlite3_get_autocommit(db.Handle()) != 0)
{
    db_.Exec("SAVEPOINT tvread");
}

ReadScope::~ReadScope()
{
    // A read changes nothing, so releasing cannot lose work. Where the release fails, the
    // transaction this scope began is rolled back all the same: left open, it would keep the
    // connection on this moment of the file for every read after. One begun by a caller (a
    // write in progress) is the caller's to end. A failure of either is already told by the
    // read that failed, and a destructor cannot tell it.
    try {
        db_.Exec("RELEASE tvread");
        return;
    } catch (const StoreError&) {
    }
    if (!began_ || sqlite3_get_autocommit(db_.Handle()) != 0)
        return;
    try {
        db_.Exec("ROLLBACK");
    } catch (const StoreError&) {
    }
}

Statement::Statement(Database& db, std::string_view sql) : db_(&db), stmt_(db.Compile(sql, false))
{
}

Statement::Statement(Database& db, Database::Kept& kept) : db_(&db), stmt_(kept.stmt), kept_(&kept)
{
    kept.inUse = true;
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), kept_(other.kept_)
{
    other.stmt_ = nullptr;
    other.kept_ = nullptr;
}

Statement::~Statement()
{
    if (kept_ == nullptr) {
        sqlite3_finalize(stmt_);
        return;
    }
    // The kept statement goes back reset: a step left in the middle (a row read and not the
    // next, an exception while reading one) would hold the read transaction open.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    kept_->inUse = false;
}

Statement& Statement::Reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        db_->Fail();
    return *this;
}

Statement& Statement::Bind(int index, double value)
{
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
        db_->Fail();
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text)
{
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        db_->Fail();
    return *this;
}

Statement& Statement::BindBlob(int index, const std::vector<std::uint8_t>& bytes)
{
    // A zero-length blob still has to read back as a blob, not as NULL.
    static const std::uint8_t kEmpty = 0;
    if (sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(), bytes.size(),
                            SQLITE_TRANSIENT) != SQLITE_OK)
        db_->Fail();
    return *this;
}

Statement& Statement::BindNull(int index)
{
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        db_->Fail();
    return *this;
}

bool Statement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    sqlite3_reset(stmt_);
    if (rc == SQLITE_DONE)
        return false;
    db_->Fail();
}

void Statement::Run()
{
    while (Step()) {
    }
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::ColumnType(int column) const
{
    return sqlite3_column_type(stmt_, column);
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double Statement::Real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

std::string Statement::Text(int column) const
{
    const auto* p = sqlite3_column_text(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n))
             : std::string();
}

std::vector<std::uint8_t> Statement::Blob(int column) const
{
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
}

} // namespace platform::store::detail
