#pragma once
// The object template files of an asset root (ObjectPrefabs/Object and SpecialItem/Object), in address
// order, and their bytes as the asset system hands them to the template loader.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetBytes.h"

namespace tools {

struct ObjectTemplateFile {
    std::string type;
    std::string address;
    std::filesystem::path file;
    bool special = false;  // a special item (SpecialItem/Object)

    engine::AssetBytes Read() const {
        std::ifstream in(file, std::ios::binary);
        return {address, type, file, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
    }
};

inline std::vector<ObjectTemplateFile> FindObjectTemplates(const std::filesystem::path& assets) {
    std::vector<ObjectTemplateFile> out;
    for (auto [folder, special] : {std::pair{"ZorvResources/ObjectPrefabs/Object", false},
                                   std::pair{"ZorvResources/SpecialItem/Object", true}}) {
        if (!std::filesystem::is_directory(assets / folder)) continue;
        for (const auto& e : std::filesystem::directory_iterator(assets / folder))
            if (e.path().extension() == ".prefab")
                out.push_back({e.path().stem().string(),
                               fmt::format("Assets/{}/{}", folder, e.path().filename().string()), e.path(),
                               special});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.address < b.address; });
    return out;
}

}  // namespace tools
