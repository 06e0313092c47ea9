#pragma once
// The remote-configuration service: defaults, one fetch, activation, and typed reads that fail when a value
// does not read as the asked type. One instance per run, owned by the runtime. The dependency check and the
// fetch answer on a worker thread; activation answers on the main thread on a later frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class DependencyStatus { Available, Unavailable };
enum class FetchStatus { NoFetchYet, Success, Failure };

using RemoteDefault = std::variant<std::string, bool, std::int64_t, double>;

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Replaces the defaults; a key's default answers while no active value exists for it.
    virtual void SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults) = 0;
    // Always asks the source (cache expiration zero). done runs once, on a worker thread.
    virtual void Fetch(std::function<void(FetchStatus)> done) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    // Makes the last fetched values active; done(true) when something was activated.
    virtual void Activate(std::function<void(bool activated)> done) = 0;

    // Empty when the key is unknown or its value does not read as the type. A flag reads "true"/"false" in
    // any case or "1"/"0"; an integer is a whole 64-bit number ("3600.5" is not one).
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::optional<bool> GetBool(std::string_view key) const = 0;
    virtual std::optional<std::int64_t> GetInt(std::string_view key) const = 0;
    virtual std::optional<double> GetDouble(std::string_view key) const = 0;
};

}  // namespace platform
