#pragma once
// The attribution service: started once per run, events tracked by token with partner parameters, ad revenue
// records, and an attribution-changed callback. The app token and event tokens stay inside the service (they
// come from the settings); the game names events and gets their tokens back. Owned by the runtime; main
// thread.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Suppress, Error, Info, Verbose };

// The revenue source the service defines for adverts shown through the game runtime's own integration.
inline constexpr const char* adRevenueSourceEngine = "engine_ad_integration";

struct AdRevenueRecord {
    std::string source;
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

class Attribution {
  public:
    virtual ~Attribution() = default;
    virtual void Start(AttributionEnvironment environment, AttributionLogLevel logLevel,
                       std::function<void()> onAttributionChanged) = 0;
    // The token of a named event, the empty text when none is configured.
    virtual std::string FindEventToken(std::string_view eventName) const = 0;
    virtual void TrackEvent(std::string_view token,
                            const std::vector<std::pair<std::string, std::string>>& partnerParameters) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace platform
