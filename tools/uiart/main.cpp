// Writes the avatars' SVG sources, then renders every SVG source of the UI art to the PNG sprite beside its
// Sources folder:
//   zorv_uiart_generator [--sprites <folder>] [--sheet <contact sheet.png>]
// The folder defaults to the project's assets/Resources/UI/Sprites; the reward icons
// (assets/ZorvResources/RewardItem/Thumb) and the story's speakers (assets/ZorvResources/Stories/Characters)
// are rendered with --sprites.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/uiart/AvatarArt.h"
#include "tools/uiart/SvgRaster.h"
#include "tools/uiart/UiArtSources.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const fs::path uiSprites = fs::path(ZORV_SOURCE_DIR) / "assets/Resources/UI/Sprites";
    fs::path folder = uiSprites;
    fs::path sheetPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sprites") {
            folder = argv[i + 1];
        } else if (option == "--sheet") {
            sheetPath = argv[i + 1];
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    // The avatars belong to the UI sprites only, not to another folder rendered with --sprites.
    for (int id = 1; id <= AvatarArt::kCount && folder == uiSprites; ++id) {
        std::ofstream out(folder / "Sources" / ("avatar_" + std::to_string(id) + ".svg"));
        out << AvatarArt::Svg(id);
        if (!out) return 1;
    }
    std::vector<engine::Image> pictures;
    for (const fs::path& svg : UiArtSources::List(folder)) {
        std::string error;
        auto image = SvgRaster::Render(svg, error);
        if (!image) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const fs::path png = UiArtSources::SpriteFor(svg);
        if (!image->SavePng(png.string())) return 1;
        std::printf("%s %dx%d\n", png.filename().c_str(), image->width, image->height);
        pictures.push_back(std::move(*image));
    }
    if (!sheetPath.empty() && !SvgRaster::ContactSheet(pictures, 6, 176).SavePng(sheetPath.string()))
        return 1;
    return 0;
}
