#pragma once
// The static face of the preference store that game code calls: forwards to the store the runtime
// installed. Holds no store of its own except a memory-only fallback used while none is installed.
//
// Main thread only. The runtime owns the installed store; destroying it uninstalls it.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

class Prefs {
  public:
    // Makes `store` the one every call below reaches; nullptr uninstalls. Not owned.
    static void Install(PreferenceStore* store);
    static bool IsInstalled();
    // True while writes reach the installed store's file; false for a read-only save, a memory-only store
    // (no file could be opened) or none installed.
    static bool KeepsWrites();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    // Each returns false when the file refused the write (see PreferenceStore).
    static bool SetInt(std::string_view key, std::int32_t value);
    static bool SetInt64(std::string_view key, std::int64_t value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    static void Save();

    // See PreferenceStore's batches; PrefsBatch holds one for a scope.
    static void BeginBatch();
    static bool EndBatch();
    static void CancelBatch();

  private:
    friend class PreferenceStore;
    // Called by a dying store so the facade never reaches a destroyed one.
    static void Forget(PreferenceStore* store);
    // The installed store, or the fallback (logging once per uninstalled stretch).
    static PreferenceStore& Current();
};

// The writes of a scope reach the file together or not at all: Commit ends the batch; leaving the scope
// without Commit (an exception, an early return) drops it.
class PrefsBatch {
  public:
    PrefsBatch() { Prefs::BeginBatch(); }
    ~PrefsBatch() {
        if (open) {
            Prefs::CancelBatch();
            Prefs::EndBatch();
        }
    }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    // False when the batch was refused: none of its writes were kept.
    bool Commit() {
        open = false;
        return Prefs::EndBatch();
    }

  private:
    bool open = true;
};

}  // namespace engine
