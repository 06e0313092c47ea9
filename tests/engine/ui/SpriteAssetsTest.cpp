// PNG and JPEG bytes become textures with the bottom row first, and sprites of the whole image; other
// bytes are refused with the address named.
#include "engine/ui/SpriteAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

AssetBytes ReadFile(const std::filesystem::path& path, const std::string& address) {
    std::ifstream in(path, std::ios::binary);
    AssetBytes b;
    b.address = address;
    b.name = path.stem().string();
    b.file = path;
    b.data.assign(std::istreambuf_iterator<char>(in), {});
    return b;
}

TEST(SpriteAssets, PngDecodesWithTheBottomRowFirstAndBecomesAWholeImageSprite) {
    Image img;
    img.width = 3;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  // top row: red green blue
                9,   9, 9, 128, 9, 9,   9, 128, 9, 9, 9,   128};
    const auto path = std::filesystem::temp_directory_path() / "ui_sprite_test.png";
    ASSERT_TRUE(img.SavePng(path.string()));
    AssetBytes bytes = ReadFile(path, "Assets/ZorvResources/Test/ui_sprite_test.png");
    std::shared_ptr<Sprite> sprite = SpriteAssets::DecodeSprite(bytes);
    ASSERT_TRUE(sprite);
    const Texture& t = *sprite->GetTexture();
    EXPECT_EQ(t.GetWidth(), 3);
    EXPECT_EQ(t.GetHeight(), 2);
    EXPECT_TRUE(t.GetPixels().empty()) << "decoded when first needed";
    const std::vector<std::uint8_t> pixels = t.CopyPixels();
    ASSERT_EQ(pixels.size(), 3u * 2 * 4);
    EXPECT_EQ(pixels[3], 128);           // bottom row first: the grey row
    EXPECT_EQ(pixels[12 + 4 + 1], 255);  // then the top row, green in the middle
    EXPECT_EQ(sprite->GetName(), "ui_sprite_test");
    EXPECT_EQ(sprite->GetPivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->GetPixelsPerUnit(), 100);

    // Bytes that came from no file are decoded at once.
    bytes.file.clear();
    std::shared_ptr<Texture> inMemory = SpriteAssets::DecodeTexture(bytes);
    EXPECT_EQ(inMemory->GetPixels(), pixels);

    // Gone before its first upload: magenta of its size, and a line naming the file.
    std::filesystem::remove(path);
    LogCapture log;
    const std::vector<std::uint8_t> gone = t.CopyPixels();
    ASSERT_EQ(gone.size(), pixels.size());
    EXPECT_EQ((std::vector<std::uint8_t>(gone.begin(), gone.begin() + 4)),
              (std::vector<std::uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(log.Count("ui_sprite_test.png' cannot be read"), 1u);
}

TEST(SpriteAssets, BytesThatAreNoImageAreRefusedNamingTheAddress) {
    AssetBytes bytes;
    bytes.address = "Assets/ZorvResources/Test/broken.png";
    bytes.data = {'n', 'o', 'p', 'e'};
    try {
        SpriteAssets::DecodeTexture(bytes);
        FAIL() << "decoded garbage";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
    }
    bytes.data.clear();
    EXPECT_THROW(SpriteAssets::DecodeTexture(bytes), std::runtime_error);
}

}  // namespace
}  // namespace engine
