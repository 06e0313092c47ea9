#include "app/StartChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/GameScenes.h"
#include "engine/assets/AssetCatalog.h"
#include "game/foundation/Configs.h"
#include "game/gameplay/LevelsManager.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Level N plays only when records 1..N all exist; the road ends at the game's last level.
int CountLevelRecords(const fs::path& root) {
    engine::AssetCatalog catalog;
    catalog.Scan(root);
    int count = 0;
    while (count < Configs::TotalLevel && catalog.Find(LevelsManager::LevelAddress(count))) ++count;
    return count;
}

std::string CheckAssets(const std::string& dir, int& levelCount) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return fmt::format("the asset folder '{}' does not exist", dir);
    if (!fs::is_directory(dir, ec)) return fmt::format("the asset folder '{}' is not a folder", dir);
    levelCount = CountLevelRecords(dir);
    if (levelCount == 0)
        return fmt::format("the asset folder '{}' holds no game content (no '{}')", dir,
                           LevelsManager::LevelAddress(0));
    return {};
}

// A folder that exists, or one that can be made: the nearest part of the path that exists is a folder.
// Whether it can be written is not asked here; the game plays on without saving then.
std::string CheckDataDir(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) return fmt::format("the data folder '{}' is no usable path: {}", dir, ec.message());
    for (; !p.empty(); p = p.parent_path()) {
        if (fs::exists(p, ec)) {
            if (fs::is_directory(p, ec)) return {};
            if (p == fs::absolute(dir, ec))
                return fmt::format("the data folder '{}' is a file, not a folder", dir);
            return fmt::format("the data folder '{}' cannot be made: '{}' is a file", dir, p.string());
        }
        if (p == p.parent_path()) break;
    }
    return {};
}

std::string CheckScene(const std::string& scene) {
    const std::vector<std::string>& names = GameSceneNames();
    if (std::find(names.begin(), names.end(), scene) != names.end()) return {};
    return fmt::format("unknown scene '{}'; the scenes are {}", scene, fmt::join(names, ", "));
}

}  // namespace

std::string CheckStartOptions(const AppOptions& options) {
    if (std::string error = CheckScene(options.scene); !error.empty()) return error;
    const std::string assets =
        options.assetsDir.empty() ? engine::AssetCatalog::DefaultRoot().string() : options.assetsDir;
    int levelCount = 0;
    if (std::string error = CheckAssets(assets, levelCount); !error.empty()) return error;
    if (options.level && (*options.level < 1 || *options.level > levelCount))
        return fmt::format("--level must be a level from 1 to {}", levelCount);
    const std::string data = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    return CheckDataDir(data);
}

}  // namespace app
