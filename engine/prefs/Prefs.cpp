/*
 * Routes every static preference call to one PreferenceStore, picked anew by Current on each call:
 * the installed one, or a memory store built on first need. The installed pointer and a once-only
 * warning flag are the state shared between calls. Installing a store copies nothing, so values
 * written to the fallback earlier stay there.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace {

struct FacadeState {
    PreferenceStore* installed = nullptr;
    bool warned = false;  // the missing-store line was logged since the last Install
};

FacadeState& State() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // it ready.
    static FacadeState state;
    return state;
}

// Early start-up code and tools may touch preferences before the runtime installs a store; they get
// working, forgetful preferences rather than a crash.
PreferenceStore& Fallback() {
    static PreferenceStore store;
    return store;
}

}  // namespace

void Prefs::Install(PreferenceStore* store) {
    State().installed = store;
    // Uninstalling comes through here too, so each new stretch without a store logs its line once.
    State().warned = false;
}

bool Prefs::IsInstalled() {
    return State().installed != nullptr;
}

bool Prefs::KeepsWrites() {
    // Tested before Current, so that merely asking does not log the missing-store line.
    if (!IsInstalled()) return false;
    const PreferenceStore& store = Current();
    return store.IsPersistent() && !store.IsReadOnly();
}

void Prefs::Forget(PreferenceStore* store) {
    // Only the installed store uninstalls itself: if B replaced A, destroying A later leaves B in
    // place.
    if (State().installed == store) Install(nullptr);
}

PreferenceStore& Prefs::Current() {
    FacadeState& state = State();
    if (state.installed) return *state.installed;
    if (!state.warned) {
        state.warned = true;
        Log::Write("Prefs: no preference store installed; using a memory store, nothing will be kept");
    }
    return Fallback();
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Current().GetInt(key, defaultValue);
}
std::int64_t Prefs::GetInt64(std::string_view key, std::int64_t defaultValue) {
    return Current().GetInt64(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) {
    return Current().HasKey(key);
}

bool Prefs::SetInt(std::string_view key, std::int32_t value) {
    return Current().SetInt(key, value);
}
bool Prefs::SetInt64(std::string_view key, std::int64_t value) {
    return Current().SetInt64(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return Current().SetFloat(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Current().SetString(key, value);
}
bool Prefs::DeleteKey(std::string_view key) {
    return Current().DeleteKey(key);
}
bool Prefs::DeleteAll() {
    return Current().DeleteAll();
}
void Prefs::Save() {
    Current().Save();
}
void Prefs::BeginBatch() {
    // The store is looked up again at EndBatch, so an Install in between would send the end to a
    // different store.
    Current().BeginBatch();
}
bool Prefs::EndBatch() {
    return Current().EndBatch();
}
void Prefs::CancelBatch() {
    Current().CancelBatch();
}

}  // namespace engine
