#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

// Why a row per key, rewritten on every Set, rather than one blob saved per frame: the game writes a
// handful of keys per user action, and a single-row upsert in WAL mode costs one append to the WAL, so
// "committed before the call returns" is cheap enough to keep without a frame-end transaction.
//
// Only static SQL text exists in this file; keys and values always travel as bound parameters.

namespace engine {

namespace {

constexpr int kSchemaVersion = 1;

// Another connection holds the write lock for one row's commit (10 to 125 us, see the header), so two
// seconds rides out a slow disk; a holder that never lets go still fails the write with a log line
// instead of freezing the game.
constexpr int kBusyTimeoutMs = 2000;

// Stored in the "type" column; the value column has no affinity, so SQLite keeps what we bind.
enum RowType : int { kRowInt = 1, kRowFloat = 2, kRowString = 3 };

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs one static statement that yields at most one row; its first column goes to `text`.
int QueryOne(sqlite3* db, const char* sql, std::string* text) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (text) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *text = t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, 0)) : "";
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string Describe(sqlite3* db, int rc) {
    return fmt::format("{} ({})", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// A path as a "file:" URI, so it can carry open parameters; '?', '#' and '%' in a folder name stay literal.
std::string FileUri(const std::filesystem::path& path, std::string_view parameters) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::string_view("/._-~").find(static_cast<char>(c)) != std::string_view::npos)
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    uri += "?";
    uri += parameters;
    return uri;
}

// A run that could only read the file leaves SQLite's side files read-only (they take the file's mode),
// and as they stand they refuse every write of a later run that may write the file. Mended before opening:
// their mode is set to the file's, or, when they belong to someone else, they are replaced by a copy.
void MakeSideFilesWritable(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    if (::access(path.c_str(), W_OK) != 0) return;
    std::error_code error;
    const fs::perms mode = fs::status(path, error).permissions();
    if (error) return;
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(path, suffix);
        if (!fs::exists(side, error) || ::access(side.c_str(), W_OK) == 0) continue;
        fs::permissions(side, mode, error);
        if (error) {
            const fs::path copy = WithSuffix(side, ".copy");
            fs::copy_file(side, copy, fs::copy_options::overwrite_existing, error);
            if (!error) fs::permissions(copy, mode, error);
            if (!error) fs::rename(copy, side, error);
            if (error) fs::remove(copy, error);
        }
        Log::Format("Prefs: {} was left read-only by an earlier run; {}", side.string(),
                    ::access(side.c_str(), W_OK) == 0 ? "made it writable again" : "cannot make it writable");
    }
}

bool HasContent(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::file_size(file, error) > 0 && !error;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& filePath,
                                 const PreferenceStoreOptions& openOptions)
    : path(filePath), options(openOptions) {
    std::string reason;
    OpenResult result = OpenFile(reason);
    if (result == OpenResult::Ok) result = LoadRows(reason);
    if (result == OpenResult::Corrupt) {
        CloseFile();
        values.clear();
        std::string corruption = reason;
        auto salvaged = SalvageRows();
        if (MoveAside()) {
            result = OpenFile(reason);
            if (result == OpenResult::Ok) result = LoadRows(reason);
            const std::size_t found = salvaged.size();
            if (result == OpenResult::Ok && KeepSalvaged(std::move(salvaged)))
                Log::Format("Prefs: recovered {} keys from the damaged file", found);
        } else {
            result = OpenResult::Failed;
            reason = fmt::format("{}, and it could not be moved aside", corruption);
        }
    }
    if (result == OpenResult::Ok) return;
    CloseFile();
    values.clear();
    std::error_code error;
    std::string readReason;
    if (result == OpenResult::Failed && std::filesystem::exists(path, error) && LoadReadOnly(readReason)) {
        Log::Format(
            "Prefs: cannot write {}: {}; playing on what it holds, progress will not be kept this run",
            path.string(), reason);
        return;
    }
    values.clear();
    Log::Format("Prefs: cannot use {}: {}; preferences will not be kept this session", path.string(), reason);
}

PreferenceStore::~PreferenceStore() {
    Prefs::Forget(this);
    CloseFile();
}

// --- opening ---

PreferenceStore::OpenResult PreferenceStore::OpenFile(std::string& reason) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const char* vfs = options.vfsName.empty() ? nullptr : options.vfsName.c_str();
    MakeSideFilesWritable(path);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, vfs);
    auto fail = [&](int code, std::string what) {
        reason = fmt::format("{}: {}", what, Describe(db, code));
        return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite quietly opens a file it may not write read-only; found here, before the first read creates
    // side files that a later, writable run would inherit.
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Failed;
    }

    // The first read also replays a WAL left by a killed process.
    std::string check;
    rc = QueryOne(db, "PRAGMA integrity_check(1)", &check);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    if (check != "ok") {
        reason = fmt::format("integrity check: {}", check);
        return OpenResult::Corrupt;
    }

    std::string version, tables;
    rc = QueryOne(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = QueryOne(db, "SELECT count(*) FROM sqlite_schema", &tables);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    // A process killed while creating the file leaves it without tables: nothing was stored yet.
    const bool isNew = version == "0" && tables == "0";
    if (!isNew && version != std::to_string(kSchemaVersion)) {
        reason = fmt::format("unknown schema version {}", version);
        return OpenResult::Corrupt;
    }

    std::string mode;
    rc = QueryOne(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, "journal mode");
    // Some file systems refuse WAL; the rollback journal keeps the same promise, only slower.
    if (mode != "wal") Log::Format("Prefs: {} runs in journal mode {} (no WAL here)", path.string(), mode);
    const char* sync = options.durability == PrefsDurability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                                        : "PRAGMA synchronous=NORMAL";
    rc = QueryOne(db, sync, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "synchronous");

    if (isNew) {
        rc = sqlite3_exec(db,
                          "BEGIN;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                          " WITHOUT ROWID;"
                          "PRAGMA user_version=1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        static_assert(kSchemaVersion == 1, "update the CREATE above");
        if (rc != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, "create table");
        }
    }

    const unsigned prepareFlags = SQLITE_PREPARE_PERSISTENT;
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, prepareFlags, &upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, prepareFlags, &remove, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, prepareFlags, &removeAll, nullptr);
    // A table "prefs" with other columns fails here.
    if (rc != SQLITE_OK) {
        reason = fmt::format("schema: {}", Describe(db, rc));
        return IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Corrupt : OpenResult::Failed;
    }
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::LoadRows(std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        TakeRow(stmt, values);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (rc != SQLITE_OK) reason = fmt::format("reading rows: {}", Describe(db, rc));
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
}

// Columns key, type, value of the current row; a row whose value does not match its type is skipped.
void PreferenceStore::TakeRow(sqlite3_stmt* stmt, Rows& into) const {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    sqlite3_column_bytes(stmt, 0));
    const int type = sqlite3_column_int(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == kRowInt && storage == SQLITE_INTEGER) {
        into.emplace(std::move(key), std::int64_t{sqlite3_column_int64(stmt, 2)});
    } else if (type == kRowFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        into.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 2)));
    } else if (type == kRowFloat && storage == SQLITE_NULL) {
        // SQLite stores a bound NaN as NULL.
        into.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
    } else if (type == kRowString && storage == SQLITE_TEXT) {
        into.emplace(std::move(key), std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                                 sqlite3_column_bytes(stmt, 2)));
    } else {
        Log::Format("Prefs: ignoring \"{}\" in {}: type {} with a value of storage class {}", key,
                    path.string(), type, storage);
    }
}

// A connection that only reads, for a file this process may not write or that is damaged. A WAL with
// content is read through a normal read-only connection, which needs the side files; otherwise
// "immutable" reads the main file alone, which also works in a folder where no side file can be created.
// Null when neither can read the header; `version` gets the schema version.
sqlite3* PreferenceStore::OpenReader(std::string& version, std::string& reason) const {
    const char* vfs = options.vfsName.empty() ? nullptr : options.vfsName.c_str();
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    for (std::string_view parameters : {"mode=ro", "immutable=1"}) {
        if (parameters == "mode=ro" && !HasContent(WithSuffix(path, "-wal"))) continue;
        sqlite3* reader = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, parameters).c_str(), &reader, flags, vfs);
        // Lets a file shorter than its header says be read up to where it ends (the integrity check
        // still reports it); on a connection that only reads, it changes nothing on file.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(reader, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = QueryOne(reader, "PRAGMA user_version", &version);
        if (rc == SQLITE_OK) return reader;
        reason = Describe(reader, rc);
        sqlite3_close(reader);
    }
    return nullptr;
}

bool PreferenceStore::LoadReadOnly(std::string& reason) {
    std::string version, check, tables;
    sqlite3* reader = OpenReader(version, reason);
    if (!reader) return false;
    int rc = QueryOne(reader, "PRAGMA integrity_check(1)", &check);
    if (rc == SQLITE_OK) rc = QueryOne(reader, "SELECT count(*) FROM sqlite_schema", &tables);
    bool loaded = false;
    if (rc != SQLITE_OK) {
        reason = Describe(reader, rc);
    } else if (check != "ok") {
        reason = check;
    } else if (tables == "0") {
        loaded = true;  // created but never written
    } else if (version == std::to_string(kSchemaVersion)) {
        db = reader;
        loaded = LoadRows(reason) == OpenResult::Ok;
        db = nullptr;
    } else {
        reason = fmt::format("unknown schema version {}", version);
    }
    sqlite3_close(reader);
    if (!loaded) values.clear();
    readOnly = loaded;
    return loaded;
}

// Every row still reachable in a damaged file: forward in key order up to the first unreadable page, then
// backward from the last key down to it, so a damaged leaf page loses only its own rows. A file of another
// schema version yields nothing: its rows may not mean what ours do.
PreferenceStore::Rows PreferenceStore::SalvageRows() const {
    Rows rows;
    std::string version, reason;
    sqlite3* reader = OpenReader(version, reason);
    if (!reader) return rows;
    if (version == std::to_string(kSchemaVersion)) {
        for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key",
                                "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(reader, sql, -1, &stmt, nullptr) != SQLITE_OK) break;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                           sqlite3_column_bytes(stmt, 0));
                if (rows.contains(key)) break;  // the backward read met the forward one
                TakeRow(stmt, rows);
            }
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(reader);
    return rows;
}

// One transaction, so the fresh file holds all of the recovered keys or none.
bool PreferenceStore::KeepSalvaged(Rows rows) {
    if (rows.empty()) return true;
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
        BindRow(it->first, it->second);
        rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Format("Prefs: could not keep the keys recovered from the damaged file: {}", Describe(db, rc));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    values = std::move(rows);
    return true;
}

void PreferenceStore::CloseFile() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(removeAll);
    upsert = remove = removeAll = nullptr;
    // Closing checkpoints the WAL into the main file; nothing acknowledged depends on it succeeding.
    if (db) sqlite3_close(db);
    db = nullptr;
}

// A refused commit may still be on file: a flush can fail after the data went out, and a restart's WAL
// replay would then find it. Reopening replays exactly what a restart would, so memory keeps mirroring
// the file and a later DeleteKey really removes such a row.
void PreferenceStore::Reload() {
    CloseFile();
    Rows previous = std::move(values);
    values.clear();
    std::string reason;
    OpenResult result = OpenFile(reason);
    if (result == OpenResult::Ok) result = LoadRows(reason);
    if (result == OpenResult::Ok) return;
    // Never moved aside mid-session: the file held good data moments ago.
    CloseFile();
    values = std::move(previous);
    readOnly = true;
    Log::Format("Prefs: cannot reopen {} after a failed write: {}; changes from now on will not be kept",
                path.string(), reason);
}

// Keeps the unreadable file (and its WAL) for a person to look at, never deletes it.
bool PreferenceStore::MoveAside() {
    const std::filesystem::path base = WithSuffix(path, ".corrupt-" + UtcStamp());
    std::filesystem::path aside = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(aside, error); ++n)
        aside = WithSuffix(base, fmt::format("-{}", n));
    std::filesystem::rename(path, aside, error);
    if (error) {
        Log::Format("Prefs: could not move {} aside: {}", path.string(), error.message());
        return false;
    }
    for (std::string_view suffix : {"-wal", "-journal"}) {
        std::filesystem::path side = WithSuffix(path, suffix);
        if (std::filesystem::exists(side, error))
            std::filesystem::rename(side, WithSuffix(aside, suffix), error);
        if (error) Log::Format("Prefs: could not move {} aside: {}", side.string(), error.message());
    }
    std::filesystem::remove(WithSuffix(path, "-shm"), error);
    Log::Format("Prefs: {} was unreadable; moved it to {}", path.string(), aside.string());
    return true;
}

// --- reads ---

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::int64_t* value = std::get_if<std::int64_t>(&it->second);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return static_cast<std::int32_t>(*value);
}

std::int64_t PreferenceStore::GetInt64(std::string_view key, std::int64_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::int64_t* value = std::get_if<std::int64_t>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it != values.end())
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

// --- writes ---

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, Value{std::int64_t{value}});
}

bool PreferenceStore::SetInt64(std::string_view key, std::int64_t value) {
    return Write(key, Value{value});
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Write(key, Value{value});
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Value{std::string(value)});
}

void PreferenceStore::BeginBatch() {
    if (batchDepth++ > 0) return;
    batchDropped = false;
    if (!db) return;
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        batchOpen = true;
        return;
    }
    Log::Format("Prefs: could not start a batch: {}", Describe(db, rc));
    batchDropped = true;
}

bool PreferenceStore::EndBatch() {
    if (batchDepth == 0) return false;
    if (--batchDepth > 0) return !batchDropped;
    const bool dropped = batchDropped;
    batchDropped = false;
    if (dropped) return false;
    if (!batchOpen) return !readOnly;
    batchOpen = false;
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Format("Prefs: could not save a batch: {}", Describe(db, rc));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    Reload();
    return false;
}

void PreferenceStore::CancelBatch() {
    if (batchDepth > 0 && !batchDropped) DropBatch();
}

// Closing the connection rolls the open transaction back; the reload brings memory back to the file.
void PreferenceStore::DropBatch() {
    batchDropped = true;
    if (!batchOpen) return;
    batchOpen = false;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    Reload();
}

bool PreferenceStore::RefusedByBatch(std::string_view key) const {
    if (!batchDropped) return false;
    Log::Format("Prefs: \"{}\" not saved: its batch was dropped", key);
    return true;
}

// The file first, memory only once the commit succeeded: a refused write changes neither. A read-only
// store has no file to refuse, so memory follows and the false says it will not be kept.
bool PreferenceStore::Write(std::string_view key, const Value& value) {
    if (RefusedByBatch(key)) return false;
    if (db) {
        BindRow(key, value);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (rc != SQLITE_DONE) {
            Log::Format("Prefs: could not save \"{}\": {}", key, Describe(db, rc));
            if (batchOpen)
                DropBatch();
            else
                Reload();
            return false;
        }
    }
    auto it = values.find(key);
    if (it != values.end())
        it->second = value;
    else
        values.emplace(std::string(key), value);
    return !readOnly;
}

// Binds without copying: both must outlive the next step of `upsert`.
void PreferenceStore::BindRow(std::string_view key, const Value& value) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int(upsert, 2, kRowInt);
        sqlite3_bind_int64(upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert, 2, kRowFloat);
        sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert, 2, kRowString);
        sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

// Goes to the file even for a key memory lacks: after a refused write whose commit reached the file
// anyway (the disk failed at the flush), the row is there and must go.
bool PreferenceStore::DeleteKey(std::string_view key) {
    if (RefusedByBatch(key)) return false;
    if (db) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(remove);
        sqlite3_reset(remove);
        if (rc != SQLITE_DONE) {
            Log::Format("Prefs: could not delete \"{}\": {}", key, Describe(db, rc));
            if (batchOpen)
                DropBatch();
            else
                Reload();
            return false;
        }
    }
    if (auto it = values.find(key); it != values.end()) values.erase(it);
    return !readOnly;
}

bool PreferenceStore::DeleteAll() {
    if (RefusedByBatch("*")) return false;
    if (db) {
        const int rc = sqlite3_step(removeAll);
        sqlite3_reset(removeAll);
        if (rc != SQLITE_DONE) {
            Log::Format("Prefs: could not delete all preferences: {}", Describe(db, rc));
            if (batchOpen)
                DropBatch();
            else
                Reload();
            return false;
        }
    }
    values.clear();
    return !readOnly;
}

}  // namespace engine
