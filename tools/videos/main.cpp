// Writes the videos under <out>/Videos/ (out defaults to the asset root): the sample clip Sample.mp4
// (H.264, 240x320, 30 fps, 60 frames) and <id>.mp4 for each chapter whose transition plays a video, painted
// from that chapter's scene layout.
//   zorv_video_builder [--out DIR]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/videos/ChapterClip.h"
#include "tools/videos/VideoEncoder.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const fs::path assets = fs::path(ZORV_SOURCE_DIR) / "assets";
    fs::path out = assets;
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
    std::vector<std::string> written;
    if (!ChapterClip::WriteAll(assets, out, written, error)) {
        std::fprintf(stderr, "videos: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& file : written) std::printf("videos: %s written\n", file.c_str());
    return 0;
}
