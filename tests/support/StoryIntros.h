#pragma once
// The chapters' intro-done keys of the shipped story, for tests that boot the real game: flows under test
// start past the intros, and the story's own tests bring them back. Needs the preference store of a
// running game.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"

namespace story_intros {

// "chapter_" + levelStart + "_intro" + id of each shipped chapter.
inline std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    const auto folder = std::filesystem::path(ZORV_SOURCE_DIR) / "assets/Resources/Stories/Chapters";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        const nlohmann::json chapter = nlohmann::json::parse(in).at("chapter");
        keys.push_back("chapter_" + std::to_string(chapter.at("levelStart").get<int>()) + "_intro" +
                       chapter.at("id").get<std::string>());
    }
    return keys;
}

inline void MarkAllSeen() {
    for (const std::string& key : Keys()) engine::Prefs::SetInt(key, 1);
}

inline void ForgetAll() {
    for (const std::string& key : Keys()) engine::Prefs::DeleteKey(key);
}

}  // namespace story_intros
