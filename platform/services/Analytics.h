#pragma once
// The analytics service: named events with ordered, typed parameters, and user properties. Owned by the
// runtime; main thread.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace platform
