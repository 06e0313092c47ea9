// The committed sample video comes from the tool: encoding it again gives the same bytes.
#include "tools/videos/VideoEncoder.h"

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

TEST(VideoEncoder, ReencodedSampleMatchesTheCommittedFile) {
    const fs::path dir = fs::temp_directory_path() / ("video-encoder-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const ClipFormat clip;
    std::string error;
    // The encoder and the painter work from the same clip format, so the painted frames have the
    // size the encoder expects. The callback is handed the frame's index and the buffer to fill.
    const bool ok = VideoEncoder::Write((dir / "Sample.mp4").string(), clip,
                                        [&](int i, auto& rgba) { PaintSampleFrame(clip, i, rgba); }, error);
    // Read before the folder is removed, and the result is asserted after that, so a failed encode
    // leaves nothing in the temp folder.
    const std::string made = ReadFile(dir / "Sample.mp4");
    fs::remove_all(dir);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(made, ReadFile(fs::path(ZORV_SOURCE_DIR) / "assets/Videos/Sample.mp4"))
        << "run zorv_video_builder and commit its output";
}

TEST(VideoEncoder, UnwritablePathFailsNamingIt) {
    // Two frames are enough, and the painter does nothing, because the path alone decides this
    // case.
    const ClipFormat clip{.frames = 2};
    std::string error;
    EXPECT_FALSE(VideoEncoder::Write(
        "/nonexistent-folder/x.mp4", clip, [](int, auto&) {}, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.mp4"), std::string::npos) << error;
}

}  // namespace
