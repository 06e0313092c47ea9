// Writes the chapter data assets and the chapter scene layouts, "<nn>.json" under
// <out>/Resources/Stories/Chapters/ and .../Scenes/ (out defaults to the asset root), from
// tools/story/sources/story.json, and the chapter cards' pictures into
// <out>/ZorvResources/Stories/Thumb/ from those layouts and the items' thumbnails.
//   zorv_story_generator [--out DIR]
#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tools/story/ChapterThumbnails.h"
#include "tools/story/StoryGenerator.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // The default is the source tree's asset folder, fixed when the tool is built. When --out is
    // given more than once the last one wins.
    fs::path out = fs::path(ZORV_SOURCE_DIR) / "assets";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Needs a value after --out; as the last argument it falls through to the usage message.
        if (i + 1 < argc && arg == "--out") {
            out = argv[++i];
        } else {
            fmt::print(stderr, "usage: {} [--out DIR]\n", argv[0]);
            return 2;
        }
    }
    try {
        const fs::path chapters = out / "Resources/Stories/Chapters";
        const fs::path scenes = out / "Resources/Stories/Scenes";
        fs::create_directories(chapters);
        fs::create_directories(scenes);
        for (int c = 0; c < StoryGenerator::ChapterCount(); ++c) {
            // Both texts are made before either file is opened, so an exception while making them
            // leaves this chapter's two existing files untouched. The files share a name and
            // differ only in folder.
            const std::pair<fs::path, std::string> outputs[] = {
                {chapters / StoryGenerator::FileName(c), StoryGenerator::Text(c)},
                {scenes / StoryGenerator::FileName(c), StoryGenerator::SceneText(c)}};
            for (const auto& [path, text] : outputs) {
                std::ofstream file(path, std::ios::binary);
                file << text;
                if (!file) {
                    fmt::print(stderr, "story: cannot write {}\n", path.string());
                    return 1;
                }
            }
        }
        // The pictures come in a second pass, after all the JSON is written, so a picture that
        // fails leaves the new data files in place.
        const fs::path thumbs = out / "ZorvResources/Stories/Thumb";
        fs::create_directories(thumbs);
        // The item thumbnails are read from under the output folder too. A different --out must
        // already hold them, or Paint throws at the first item it cannot load.
        const std::string items = (out / "ZorvResources/ObjectPrefabs/Thumb").string();
        for (int c = 0; c < StoryGenerator::ChapterCount(); ++c) {
            // The layout is built afresh in memory, not read back from the scene file, and serves
            // both pictures: silhouettes first, then the coloured "_end" one.
            const auto layout = StoryGenerator::Scene(c);
            for (bool finished : {false, true}) {
                const auto jpeg = ChapterThumbnails::Paint(layout, items, finished);
                const fs::path path =
                    thumbs / ChapterThumbnails::FileName(layout.at("id").get<std::string>(), finished);
                std::ofstream file(path, std::ios::binary);
                file.write(reinterpret_cast<const char*>(jpeg.data()),
                           static_cast<std::streamsize>(jpeg.size()));
                if (!file) {
                    fmt::print(stderr, "story: cannot write {}\n", path.string());
                    return 1;
                }
            }
        }
        fmt::print("story: {} chapters, their scenes and card pictures written under {}\n",
                   StoryGenerator::ChapterCount(), out.string());
    } catch (const std::exception& e) {
        // Bad story data, unreadable thumbnails and failed folder creation all end here, with
        // files written earlier left on disk.
        fmt::print(stderr, "story: {}\n", e.what());
        return 1;
    }
    return 0;
}
