#pragma once
// The key-value preference store: ints (64-bit capable), floats and strings kept in one SQLite file, all
// read into memory at open. Owned by the runtime (one per user data folder); game code reaches it via Prefs.
//
// Every Set/Delete is committed to the file before it returns, so a killed process loses nothing it was
// told was saved. Reads never touch the file. Main thread only.
//
// Types: each key holds one type, the last one written. A Get of another type returns the caller's
// default, as does GetInt on an integer outside the int32 range (GetInt64 still reads it). Nothing is
// logged for that: it is the caller's question, not bad data.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How far an acknowledged write survives. ProcessKill is the default: on our test machine a write costs
// about 10 us median with it and about 125 us with PowerLoss (bench/engine/prefs), and the game's promise is
// that a killed process loses nothing, not that a power cut does.
enum class PrefsDurability {
    // WAL with synchronous=NORMAL: the commit is in the OS's hands before the call returns, so a killed or
    // crashed process loses nothing; a power cut may lose the last writes (the file stays consistent).
    ProcessKill,
    // WAL with synchronous=FULL: every commit is fsynced; survives power loss, costs a disk flush per write.
    PowerLoss,
};

struct PreferenceStoreOptions {
    PrefsDurability durability = PrefsDurability::ProcessKill;
    // SQLite VFS to open the file through; empty = the default. Tests pass a fault-injecting one.
    std::string vfsName;
};

class PreferenceStore {
  public:
    // A memory-only store: nothing is kept past its lifetime. Writes always succeed.
    PreferenceStore();
    // Opens (or creates) the file. Every statement waits up to 2 s for another connection's lock.
    // - A file that is corrupt or truncated has every row that can still be read copied into a fresh file,
    //   and is moved aside as "<path>.corrupt-<UTC time>"; logged with the count of keys recovered. A file
    //   that is not ours (another schema or version) is moved aside whole and the store starts empty.
    // - A file that can be read but not written (read-only file or folder) is read once; the store is then
    //   IsReadOnly(): reads show what it holds, writes change memory only and return false. Logged once.
    // - A file that cannot be opened at all is left alone; the store then runs memory-only (IsPersistent()
    //   is false), logged once.
    explicit PreferenceStore(const std::filesystem::path& path, const PreferenceStoreOptions& options = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // --- reads: from memory, O(log keys) ---
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // --- writes: committed to the file before returning ---
    // Each returns false (with a log line) when the file refused the write. The store then rereads the
    // file, so reads go on showing exactly what a restart would find: the old value, or the new one in
    // the rare case the disk failed only at the flush after taking the write. When even the reread fails,
    // the store becomes IsReadOnly(). A write may replace a value of another type.
    // In a read-only store every write changes memory only, so play goes on, and returns false.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetInt64(std::string_view key, std::int64_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    // Deleting a missing key succeeds.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every write is already on file when it returns; kept for callers that ask for a flush.
    void Save() {}

    // --- batches: the writes between BeginBatch and EndBatch reach the file together or not at all ---
    // Batches nest; only the outermost EndBatch commits. Reads see a batch's writes at once. A write
    // refused inside a batch, or CancelBatch, drops the whole batch (memory goes back to the file), and
    // the batch's later writes are refused until its outermost end.
    void BeginBatch();
    // False when the outermost batch was dropped or its commit refused, or the store is read-only; true
    // inside a nested batch.
    bool EndBatch();
    void CancelBatch();

    // --- state ---
    // True when writes reach a file (false for a memory store or a file that could not be opened).
    bool IsPersistent() const { return db != nullptr; }
    // True when progress is no longer kept: the file could be read but not written, or could not be
    // reopened after a failed write. The start-up reads this to tell the player once.
    bool IsReadOnly() const { return readOnly; }
    const std::filesystem::path& Path() const { return path; }
    std::size_t KeyCount() const { return values.size(); }

  private:
    using Value = std::variant<std::int64_t, float, std::string>;

    enum class OpenResult { Ok, Corrupt, Failed };
    OpenResult OpenFile(std::string& reason);
    using Rows = std::map<std::string, Value, std::less<>>;
    OpenResult LoadRows(std::string& reason);
    void TakeRow(sqlite3_stmt* stmt, Rows& into) const;
    sqlite3* OpenReader(std::string& version, std::string& reason) const;
    bool LoadReadOnly(std::string& reason);
    Rows SalvageRows() const;
    bool KeepSalvaged(Rows rows);
    void BindRow(std::string_view key, const Value& value);
    void CloseFile();
    void Reload();
    bool MoveAside();
    bool Write(std::string_view key, const Value& value);
    // A write of a dropped batch is refused without touching anything.
    bool RefusedByBatch(std::string_view key) const;
    void DropBatch();

    std::filesystem::path path;
    PreferenceStoreOptions options;
    sqlite3* db = nullptr;  // null while memory-only
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    bool readOnly = false;  // writes go to memory only, and report so
    Rows values;            // mirrors the file's well-formed rows
    int batchDepth = 0;
    bool batchOpen = false;     // a transaction is open on the file
    bool batchDropped = false;  // the current batch lost its writes
};

}  // namespace engine
