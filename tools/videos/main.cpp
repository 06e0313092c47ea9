// Writes the sample video <out>/Videos/Sample.mp4 (out defaults to the asset root): H.264, 240x320, 30 fps,
// 60 frames.
//   zorv_video_builder [--out DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/videos/VideoEncoder.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path out = fs::path(ZORV_SOURCE_DIR) / "assets";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--out") {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--out DIR]\n", argv[0]);
            return 2;
        }
    }
    fs::create_directories(out / "Videos");
    const std::string path = (out / "Videos/Sample.mp4").string();
    const ClipFormat clip;
    std::string error;
    if (!VideoEncoder::Write(
            path, clip, [&](int i, auto& rgba) { PaintSampleFrame(clip, i, rgba); }, error)) {
        std::fprintf(stderr, "videos: %s\n", error.c_str());
        return 1;
    }
    std::printf("videos: %s written\n", path.c_str());
    return 0;
}
