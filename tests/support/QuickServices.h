#pragma once
// A data folder with the shipped services.json whose consent and remote configuration answer at once: their
// made-up delays are waits, not work, and would swamp what a benchmark times or a kill test reaches.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace quick_services {

inline void Write(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::ifstream shipped(std::filesystem::path(ZORV_SOURCE_DIR) / "assets/platform/services.json");
    nlohmann::json settings = nlohmann::json::parse(shipped);
    settings["consent"]["answerDelaySeconds"] = 0.0;
    settings["remoteConfig"]["latencySeconds"] = 0.0;
    std::ofstream(dataDir / "services.json") << settings.dump(2);
}

}  // namespace quick_services
