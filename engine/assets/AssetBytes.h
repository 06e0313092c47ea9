#pragma once
// The raw content of one catalogue file, handed to an asset loader. Lives only for the loader's call.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AssetBytes {
    std::string address;         // the address or built-in resource path it was loaded by
    std::string name;            // the file name without extension (an asset's own name)
    std::filesystem::path file;  // where it came from, for messages
    std::vector<std::uint8_t> data;

    std::string_view Text() const { return {reinterpret_cast<const char*>(data.data()), data.size()}; }
};

}  // namespace engine
