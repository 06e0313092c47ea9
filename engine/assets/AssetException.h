#pragma once
// Why an asset load or instantiation failed: a refused or unknown address, an unreadable file, content
// that does not decode. The message names the address.
#include <stdexcept>
#include <string>

namespace engine {

class AssetException : public std::runtime_error {
  public:
    explicit AssetException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
