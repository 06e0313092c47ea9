// Grows the home chests' skeleton source from the sample chest:
//   zorv_chest_grower   (reads tools/skeletons/sources/Chest.json, writes sources/RewardChest.json)
// Run zorv_skeleton_builder afterwards to build it into the assets.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/skeletons/ChestLooks.h"

namespace fs = std::filesystem;

int main() {
    const fs::path sources = fs::path(ZORV_SOURCE_DIR) / "tools/skeletons/sources";
    std::ifstream in(sources / "Chest.json", std::ios::binary);
    std::stringstream sample;
    sample << in.rdbuf();
    try {
        std::ofstream(sources / "RewardChest.json", std::ios::binary) << ChestLooks::Grow(sample.str());
    } catch (const std::exception& e) {
        fmt::print(stderr, "RewardChest: {}\n", e.what());
        return 1;
    }
    fmt::print("RewardChest.json\n");
    return 0;
}
