// Builds every skeleton source in tools/skeletons/sources/ (<Name>.json) into <out>/ZorvResources/Skeletons/
// as <Name>.json and its atlas <Name>.png (out defaults to the asset root).
//   zorv_skeleton_builder [--out DIR]
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Image.h"
#include "tools/skeletons/SkeletonBuilder.h"

namespace fs = std::filesystem;

// Stops at the first source that fails and returns 1, keeping the assets written before it; bad
// arguments return 2.
int main(int argc, char** argv) {
    fs::path out = fs::path(ZORV_SOURCE_DIR) / "assets";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--out") {
            out = argv[++i];
        } else {
            fmt::print(stderr, "usage: {} [--out DIR]\n", argv[0]);
            return 2;
        }
    }
    // Sources come from the source tree whatever "--out" says; the option moves only the results.
    const fs::path sources = fs::path(ZORV_SOURCE_DIR) / "tools/skeletons/sources";
    const fs::path folder = out / "ZorvResources/Skeletons";
    fs::create_directories(folder);
    int written = 0;
    for (const auto& entry : fs::directory_iterator(sources)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        // A file that can't be opened leaves the text empty, which Build rejects as a parse error.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            // Build finishes before any output is opened, so a broken source leaves the earlier
            // asset files as they were.
            SkeletonAsset asset = SkeletonBuilder::Build(text.str(), name);
            std::ofstream json(folder / (name + ".json"), std::ios::binary);
            json << asset.json;
            engine::Image image{asset.atlas.width, asset.atlas.height, asset.atlas.rgba};
            // The PNG is attempted only if the JSON stream is still good.
            if (!json || !image.SavePng((folder / (name + ".png")).string())) {
                fmt::print(stderr, "skeletons: cannot write {} into {}\n", name, folder.string());
                return 1;
            }
            ++written;
        } catch (const std::exception& e) {
            fmt::print(stderr, "skeletons: {}\n", e.what());
            return 1;
        }
    }
    fmt::print("skeletons: {} written to {}\n", written, folder.string());
    // A folder without any JSON source counts as a failure.
    return written > 0 ? 0 : 1;
}
