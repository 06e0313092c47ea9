// Loading a skeleton asset with its atlas image from beside it, and the faults that must name the file.
#include "engine/skeleton/SkeletonAssets.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "SkeletonFixture.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The fixture is built anew for each test, so the folder is made before the body runs and removed
// with its contents afterwards. No atlas is left over from an earlier test, and the missing-atlas
// check relies on that.
class SkeletonAssetsTest : public ::testing::Test {
  protected:
    SkeletonAssetsTest() { fs::create_directories(dir); }
    ~SkeletonAssetsTest() override { fs::remove_all(dir); }

    // The JSON is never written to disk: its text travels in data, while file only tells Decode
    // which folder to look in for rig.png.
    AssetBytes Bytes() const {
        AssetBytes b;
        b.address = "Assets/ZorvResources/Skeletons/rig.json";
        b.file = dir / "rig.json";
        const std::string text = test::RigJson;
        b.data.assign(text.begin(), text.end());
        return b;
    }
    void WriteAtlas(int w, int h) const {
        // Four bytes a pixel, so 64x32 takes 8192.
        Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
        ASSERT_TRUE(img.SavePng((dir / "rig.png").string()));
    }

    const fs::path dir = fs::temp_directory_path() / ("skeleton-assets-" + std::to_string(::getpid()));
};

TEST_F(SkeletonAssetsTest, LoadsTheAtlasImageFromBesideTheFile) {
    WriteAtlas(64, 32);
    auto data = SkeletonAssets::Decode(Bytes());
    ASSERT_TRUE(data->texture);
    EXPECT_EQ(data->texture->GetWidth(), 64);
    EXPECT_EQ(data->texture->GetFilter(), TextureFilter::Bilinear);
}

TEST_F(SkeletonAssetsTest, MissingOrMisfitAtlasFailsNamingTheFile) {
    // This has to run before any WriteAtlas call. The inner catch checks the message and then
    // rethrows, because EXPECT_THROW fails if no exception leaves the block.
    EXPECT_THROW(
        {
            try {
                SkeletonAssets::Decode(Bytes());
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "rig.json: atlas image 'rig.png' cannot be read");
                throw;
            }
        },
        std::runtime_error);
    // Now the image can be read but has half the width the rig declares, so the size check must
    // stop it.
    WriteAtlas(32, 32);
    try {
        SkeletonAssets::Decode(Bytes());
        FAIL() << "a 32x32 atlas passed for 64x32";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is not 64x32"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
