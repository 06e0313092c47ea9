// Writes the chapter data assets "<nn>.json" into <out>/Resources/Stories/Chapters/ (out defaults to the
// asset root) from tools/story/sources/story.json.
//   zorv_story_generator [--out DIR]
#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/story/StoryGenerator.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path out = fs::path(ZORV_SOURCE_DIR) / "assets";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 < argc && arg == "--out") {
            out = argv[++i];
        } else {
            fmt::print(stderr, "usage: {} [--out DIR]\n", argv[0]);
            return 2;
        }
    }
    try {
        fs::path folder = out / "Resources/Stories/Chapters";
        fs::create_directories(folder);
        for (int c = 0; c < StoryGenerator::ChapterCount(); ++c) {
            std::ofstream file(folder / StoryGenerator::FileName(c), std::ios::binary);
            file << StoryGenerator::Text(c);
            if (!file) {
                fmt::print(stderr, "story: cannot write {}\n",
                           (folder / StoryGenerator::FileName(c)).string());
                return 1;
            }
        }
        fmt::print("story: {} chapters written to {}\n", StoryGenerator::ChapterCount(), folder.string());
    } catch (const std::exception& e) {
        fmt::print(stderr, "story: {}\n", e.what());
        return 1;
    }
    return 0;
}
