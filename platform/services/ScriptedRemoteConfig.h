/*
 * Keeps three text maps: defaults, active and fetched. A read takes the active text before the
 * default and converts it to the requested type; Activate moves the fetched values into active.
 * CheckDependencies and Fetch only store their callbacks, which run when the test calls
 * AnswerDependencies or AnswerFetch, while Activate calls back at once.
 */
#pragma once
// Test double of remote configuration: the test sets the active values, and answers the dependency check and
// the fetch when it likes (from its own thread if it wants the worker-thread path). Reads follow the same
// text rules as the desktop service.
#include <map>
#include <utility>

#include "platform/services/RemoteConfig.h"
#include "platform/services/RemoteValueText.h"

namespace platform {

class ScriptedRemoteConfig final : public RemoteConfig {
  public:
    std::map<std::string, std::string, std::less<>> active;   // what reads see, over the defaults
    std::map<std::string, std::string, std::less<>> fetched;  // what Activate makes active
    FetchStatus lastFetch = FetchStatus::NoFetchYet;
    int fetches = 0;
    int activations = 0;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        pendingCheck = std::move(done);
    }
    // Replaces the whole earlier set of defaults; when the list repeats a key, the later value
    // wins.
    void SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& values) override {
        defaults.clear();
        for (const auto& [key, value] : values) defaults[key] = RemoteValueText::FromDefault(value);
    }
    void Fetch(std::function<void(FetchStatus)> done) override {
        ++fetches;
        pendingFetch = std::move(done);
    }
    FetchStatus LastFetchStatus() const override { return lastFetch; }
    void Activate(std::function<void(bool)> done) override {
        ++activations;
        const bool any = !fetched.empty();
        // Merges by key: active {a:1, b:2} with fetched {b:3} becomes {a:1, b:3}. Because fetched
        // is then cleared, a second Activate reports false until the test fills it again.
        for (auto& [key, value] : fetched) active[key] = value;
        fetched.clear();
        if (done) done(any);
    }
    std::optional<std::string> GetString(std::string_view key) const override { return Find(key); }
    // Find settles on one text before the conversion, so an active value that does not read as a
    // flag is not retried against the default.
    std::optional<bool> GetBool(std::string_view key) const override {
        auto t = Find(key);
        return t ? RemoteValueText::ReadBool(*t) : std::nullopt;
    }
    std::optional<std::int64_t> GetInt(std::string_view key) const override {
        auto t = Find(key);
        return t ? RemoteValueText::ReadInt(*t) : std::nullopt;
    }
    std::optional<double> GetDouble(std::string_view key) const override {
        auto t = Find(key);
        return t ? RemoteValueText::ReadDouble(*t) : std::nullopt;
    }

    bool AnswerDependencies(DependencyStatus status) {
        if (!pendingCheck) return false;
        auto done = std::exchange(pendingCheck, nullptr);
        done(status);
        return true;
    }
    bool AnswerFetch(FetchStatus status) {
        if (!pendingFetch) return false;
        // Set before the callback runs, so LastFetchStatus called from inside it already gives the
        // new status.
        lastFetch = status;
        // The slot is emptied before the call, so the callback may start another Fetch without
        // losing the new callback.
        auto done = std::exchange(pendingFetch, nullptr);
        done(status);
        return true;
    }

  private:
    std::optional<std::string> Find(std::string_view key) const {
        if (auto it = active.find(key); it != active.end()) return it->second;
        if (auto it = defaults.find(key); it != defaults.end()) return it->second;
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> defaults;
    std::function<void(DependencyStatus)> pendingCheck;
    std::function<void(FetchStatus)> pendingFetch;
};

}  // namespace platform
