/*
 * Holds the sound catalogue and the sounds folder to each other in both directions. The first test
 * renders two entries again and compares them byte for byte with the files on disk. The second
 * walks the catalogue, then the folder, so a recipe without a file fails as surely as a file
 * without a recipe. Content is compared for the two samples alone; for the other sounds, presence
 * is what counts.
 */
#include "tools/sounds/SoundCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace sounds {
namespace {

const std::filesystem::path soundsFolder =
    std::filesystem::path(ZORV_SOURCE_DIR) / "assets/ZorvResources/Sounds";

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One sample per encoder: the committed file is exactly what the generator makes today.
TEST(SoundCatalog, RegeneratedSamplesMatchTheCommittedBytes) {
    for (const char* path : {"SFX/sfx_click.mp3", "SFX/sfx_3item_match.wav"}) {
        const SoundEntry* entry = SoundCatalog::Find(path);
        ASSERT_NE(entry, nullptr) << path;
        const std::vector<std::uint8_t> committed = ReadFile(soundsFolder / path);
        // ReadFile gives an empty vector for a file it cannot open, so a missing sample is
        // reported as missing, not as different.
        ASSERT_FALSE(committed.empty()) << path << " is not committed";
        EXPECT_TRUE(SoundCatalog::Render(*entry) == committed)
            << path
            << " differs from the generator's output; run zorv_sound_generator assets/ZorvResources/Sounds";
    }
}

TEST(SoundCatalog, EveryCommittedSoundComesFromTheCatalogueAndNoneIsMissing) {
    std::set<std::string> catalogued;
    for (const SoundEntry& entry : SoundCatalog::All()) {
        EXPECT_TRUE(catalogued.insert(entry.RelativePath()).second) << "twice: " << entry.RelativePath();
        EXPECT_TRUE(std::filesystem::is_regular_file(soundsFolder / entry.RelativePath()))
            << "not committed: " << entry.RelativePath();
    }
    for (const auto& file : std::filesystem::recursive_directory_iterator(soundsFolder)) {
        if (!file.is_regular_file()) continue;
        // generic_string joins with forward slashes on every platform, the form the catalogue's
        // paths are written in.
        const std::string relative = std::filesystem::relative(file.path(), soundsFolder).generic_string();
        EXPECT_TRUE(catalogued.count(relative)) << "no recipe makes " << relative;
    }
    EXPECT_EQ(SoundCatalog::Find("SFX/sfx_click.wav"), nullptr) << "the extension is part of the path";
}

}  // namespace
}  // namespace sounds
