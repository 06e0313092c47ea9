#pragma once
// The desktop remote-configuration service: fetches one JSON object of key/value pairs through libcurl from
// the URL in the settings, and keeps the active and the fetched set in remote_config.json in the data folder.
// A fetched set not activated in its run becomes active at the next start, so a fetch always reaches the next
// launch. Owned by the runtime; Tick runs every frame on the main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceWorker.h"

namespace platform {

class SimulatedRemoteConfig final : public RemoteConfig {
  public:
    // assetsFolder stands in for "${ASSETS}" in the settings' URL.
    SimulatedRemoteConfig(const RemoteConfigSettings& settings, std::filesystem::path dataFolder,
                          std::filesystem::path assetsFolder);

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults) override;
    void Fetch(std::function<void(FetchStatus)> done) override;
    FetchStatus LastFetchStatus() const override;
    void Activate(std::function<void(bool)> done) override;

    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<bool> GetBool(std::string_view key) const override;
    std::optional<std::int64_t> GetInt(std::string_view key) const override;
    std::optional<double> GetDouble(std::string_view key) const override;

    // Applies a requested activation.
    void Tick();

  private:
    using Values = std::map<std::string, std::string, std::less<>>;
    std::optional<std::string> Find(std::string_view key) const;
    FetchStatus RunFetch();
    void SaveLocked() const;

    RemoteConfigSettings settings;
    std::filesystem::path file;
    std::string url;
    mutable std::mutex mutex;  // the fetch lands on the worker thread
    Values defaults;
    Values active;
    std::optional<Values> fetched;
    FetchStatus lastFetch = FetchStatus::NoFetchYet;
    std::vector<std::function<void(bool)>> activations;
    ServiceWorker worker;  // last: joined first
};

}  // namespace platform
