#pragma once
// How a remote-configuration value, always held as text, reads as each type. Shared by the desktop service
// and its test double so both fail the same reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/RemoteConfig.h"

namespace platform {

class RemoteValueText {
  public:
    static std::string FromDefault(const RemoteDefault& value);
    static std::optional<bool> ReadBool(std::string_view text);
    static std::optional<std::int64_t> ReadInt(std::string_view text);
    static std::optional<double> ReadDouble(std::string_view text);
};

}  // namespace platform
