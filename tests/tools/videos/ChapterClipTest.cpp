// The committed chapter videos come from the tool: painting them again from the chapter scenes gives the
// same bytes, and every chapter whose transition plays a video has one.
#include "tools/videos/ChapterClip.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ChapterClip, RepaintedChapterVideosMatchTheCommittedFiles) {
    const fs::path assets = fs::path(ZORV_SOURCE_DIR) / "assets";
    const fs::path dir = fs::temp_directory_path() / ("chapter-clip-" + std::to_string(::getpid()));
    std::vector<std::string> written;
    std::string error;
    // The result is kept and checked only after the folder is gone. A failing ASSERT returns at
    // once and would leave the files behind, so the clips are read into memory first.
    const bool ok = ChapterClip::WriteAll(assets, dir, written, error);
    std::vector<std::pair<std::string, std::string>> made;
    for (const std::string& file : written)
        made.emplace_back(fs::path(file).filename().string(), ReadFile(file));
    fs::remove_all(dir);
    ASSERT_TRUE(ok) << error;
    ASSERT_FALSE(made.empty()) << "the story names video transitions";
    for (const auto& [name, bytes] : made) {
        SCOPED_TRACE(name);
        // Also rules out a false match: an unreadable file reads as an empty string, and two of
        // those would compare equal.
        EXPECT_GT(bytes.size(), 10000u) << "a real clip";
        EXPECT_EQ(bytes, ReadFile(assets / "Videos" / name))
            << "run zorv_video_builder and commit its output";
    }
}

TEST(ChapterClip, AMissingThumbnailFailsNamingIt) {
    const nlohmann::json layout = {
        {"sky", {0.7, 0.8, 1.0}},
        {"ground", {0.6, 0.8, 0.5}},
        {"objects", {{{"picture", "Thumb/no_such_item.png"}, {"x", 0}, {"y", 1}}}}};
    // The constructor itself has to throw, before any frame is painted. If it returns, FAIL ends
    // the test.
    try {
        ChapterClip clip(layout, "/nonexistent-thumbs");
        FAIL() << "a clip without its item's picture";
    } catch (const std::runtime_error& e) {
        // The message must carry the picture's file name, so that whoever runs the tool can tell
        // which thumbnail is absent.
        EXPECT_NE(std::string(e.what()).find("no_such_item.png"), std::string::npos) << e.what();
    }
}

TEST(ChapterClip, ItemsWakeFromSilhouetteToColourOverTheClip) {
    const fs::path assets = fs::path(ZORV_SOURCE_DIR) / "assets";
    std::ifstream in(assets / "Resources/Stories/Scenes/02.json");
    const ChapterClip clip(nlohmann::json::parse(in),
                           (assets / "ZorvResources/ObjectPrefabs/Thumb").string());
    // The brightness of the frame's item band (the spots' rows) at the start and at the end.
    auto bandBrightness = [&](int frame) {
        // Sums red, green and blue but not alpha, and counts once per pixel. The result is
        // therefore the mean of the three channels added together, from 0 to 765, not a mean per
        // channel.
        std::vector<std::uint8_t> rgba;
        clip.Paint(frame, rgba);
        double sum = 0;
        int count = 0;
        for (int y = 60; y < 200; ++y)
            for (int x = 0; x < ChapterClip::Format.width; ++x, ++count)
                for (int c = 0; c < 3; ++c)
                    sum += rgba[(static_cast<std::size_t>(y) * ChapterClip::Format.width + x) * 4 + c];
        return sum / count;
    };
    // Frames count from 0, so the last is frames - 1. The margin of 10 is on the summed scale, a
    // little over 3 steps per channel.
    EXPECT_GT(bandBrightness(ChapterClip::Format.frames - 1), bandBrightness(0) + 10)
        << "lit items are brighter than their silhouettes";
}

}  // namespace
