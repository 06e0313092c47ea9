// The committed UI sprites come from their SVG sources: each is rendered again and must match the PNG the
// game loads, pixel for pixel within rounding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/ui/SpriteAssets.h"
#include "tools/uiart/AvatarArt.h"
#include "tools/uiart/SvgRaster.h"
#include "tools/uiart/UiArtSources.h"

namespace fs = std::filesystem;

namespace {

const fs::path sprites = fs::path(ZORV_SOURCE_DIR) / "assets/Resources/UI/Sprites";
const fs::path rewardIcons = fs::path(ZORV_SOURCE_DIR) / "assets/ZorvResources/RewardItem/Thumb";
const fs::path speakers = fs::path(ZORV_SOURCE_DIR) / "assets/ZorvResources/Stories/Characters";

engine::AssetBytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    engine::AssetBytes bytes;
    bytes.file = file;
    bytes.name = file.stem().string();
    bytes.data.assign(std::istreambuf_iterator<char>(in), {});
    return bytes;
}

// The largest channel difference between a render (rows top first) and a texture (rows bottom first).
int LargestDifference(const engine::Image& render, const engine::Texture& texture) {
    // The render's width and height index both buffers, so the caller must have checked that the
    // two sizes agree. The result covers alpha as well as colour, since x steps over all four
    // channels.
    int worst = 0;
    const std::vector<std::uint8_t> pixels = texture.CopyPixels();
    for (int y = 0; y < render.height; ++y)
        for (int x = 0; x < render.width * 4; ++x) {
            const int a = render.rgba[static_cast<std::size_t>(y) * render.width * 4 + x];
            // Flips the row: in a picture 4 high, row 0 of the render is compared with row 3 of
            // the texture.
            const int b = pixels[static_cast<std::size_t>(render.height - 1 - y) * render.width * 4 + x];
            worst = std::max(worst, std::abs(a - b));
        }
    return worst;
}

}  // namespace

TEST(UiArt, EveryCommittedSpriteIsItsSourceRenderedAgain) {
    auto sources = UiArtSources::List(sprites);
    // The lower bounds on the three listings keep the test from passing on an empty or half-read
    // folder, where the loop would have little to compare.
    ASSERT_GE(sources.size(), 18u);
    const auto icons = UiArtSources::List(rewardIcons);
    ASSERT_GE(icons.size(), 11u);
    sources.insert(sources.end(), icons.begin(), icons.end());
    const auto faces = UiArtSources::List(speakers);
    ASSERT_GE(faces.size(), 2u);
    sources.insert(sources.end(), faces.begin(), faces.end());
    for (const fs::path& svg : sources) {
        SCOPED_TRACE(svg.filename().string());
        std::string error;
        auto render = SvgRaster::Render(svg, error);
        // An assert here ends the whole test, so sources after the first one that fails are not
        // compared in that run.
        ASSERT_TRUE(render) << error;
        const fs::path png = UiArtSources::SpriteFor(svg);
        ASSERT_TRUE(fs::exists(png)) << "run zorv_uiart_generator and commit the sprite";
        auto texture = engine::SpriteAssets::DecodeTexture(ReadFile(png));
        ASSERT_EQ(texture->GetWidth(), render->width);
        ASSERT_EQ(texture->GetHeight(), render->height);
        EXPECT_LE(LargestDifference(*render, *texture), 1);
    }
}

TEST(UiArt, TheCommittedAvatarSourcesAreTheAvatarArtAndAllDiffer) {
    std::set<std::string> seen;
    for (int id = 1; id <= AvatarArt::kCount; ++id) {
        SCOPED_TRACE("avatar " + std::to_string(id));
        std::ifstream in(sprites / "Sources" / ("avatar_" + std::to_string(id) + ".svg"));
        // A missing source reads as an empty string and then fails the comparison with the
        // generated text.
        const std::string committed{std::istreambuf_iterator<char>(in), {}};
        const std::string made = AvatarArt::Svg(id);
        EXPECT_EQ(committed, made) << "run zorv_uiart_generator and commit the avatars";
        // Sameness is judged on the SVG text: insert reports false when an earlier avatar produced
        // the identical string.
        EXPECT_TRUE(seen.insert(made).second) << "two avatars look the same";
    }
}

TEST(UiArt, ASourceWithoutASizeOrThatDoesNotParseIsRefused) {
    // The process id keeps test runs that share the temp folder out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("zorv-uiart-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Render opens the file.
    std::ofstream(dir / "broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
    std::ofstream(dir / "sizeless.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\"/></svg>";
    std::string error;
    EXPECT_FALSE(SvgRaster::Render(dir / "broken.svg", error));
    EXPECT_NE(error.find("broken.svg"), std::string::npos);
    // Cleared so that the second check cannot be met by the first failure's message.
    error.clear();
    EXPECT_FALSE(SvgRaster::Render(dir / "sizeless.svg", error));
    EXPECT_NE(error.find("width and height"), std::string::npos);
    // The checks above are EXPECTs, which carry on after a failure, so the folder is still
    // removed.
    fs::remove_all(dir);
}

TEST(UiArt, TheContactSheetPutsEachPictureInItsOwnCell) {
    // Four pixels of four bytes each, all transparent black; the loop then sets red and alpha to
    // 255 and leaves green at 0.
    engine::Image red{2, 2, std::vector<std::uint8_t>(16, 0)};
    for (int i = 0; i < 4; ++i) red.rgba[i * 4] = 255, red.rgba[i * 4 + 3] = 255;
    // Three pictures in two columns need two rows, so cells of 16 pixels give a sheet of 32 by 32
    // with the fourth cell empty.
    engine::Image sheet = SvgRaster::ContactSheet({red, red, red}, 2, 16);
    EXPECT_EQ(sheet.width, 32);
    EXPECT_EQ(sheet.height, 32);
    auto at = [&](int x, int y) { return &sheet.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4]; };
    EXPECT_EQ(at(7, 7)[0], 255);    // first cell's centre
    // Green tells picture from background here: the picture's green is 0, so 250 can only come
    // from the checker.
    EXPECT_EQ(at(23, 23)[1], 250);  // the empty fourth cell shows the checker
    EXPECT_EQ(at(7, 23)[1], 0);     // third picture, second row
}
