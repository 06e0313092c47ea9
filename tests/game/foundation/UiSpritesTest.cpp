// Every published UI sprite loads from the shipped assets, once, with a slice border that leaves a middle.
#include "game/foundation/UiSprites.h"

#include <gtest/gtest.h>

#include <vector>

#include "FoundationFixture.h"
#include "engine/ui/SpriteAssets.h"
#include "engine/ui/UiImage.h"

namespace {

// Checks the published UI sprites against the real asset files, then checks how one is put on an
// image. The fixture registers the sprite loaders before Start, and the tests go through
// UiSprites::Get for the loaded sprite and UiSprites::Apply for the image's sprite, border and
// drawing type. The first test walks both published tables, and the other two apply single
// entries, one of them with no file behind it.
class UiSpritesTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        engine::SpriteAssets::RegisterLoaders();
        Start();
    }
};

TEST_F(UiSpritesTest, EverySpriteLoadsOnceAndItsBorderLeavesAMiddle) {
    std::vector<UiSprite> every(UiSprites::All.begin(), UiSprites::All.end());
    every.insert(every.end(), UiSprites::Avatars.begin(), UiSprites::Avatars.end());
    for (const UiSprite& entry : every) {
        SCOPED_TRACE(entry.path);
        std::shared_ptr<engine::Sprite> sprite = UiSprites::Get(entry);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(UiSprites::Get(entry), sprite) << "kept, not decoded again";
        const auto& r = sprite->GetRect();
        // Opposite borders are summed, x with z against the width and y with w against the height.
        // Borders of 56 and 56 would need a sprite at least 113 wide, because an equal sum leaves
        // no middle to stretch.
        EXPECT_LT(entry.border.x + entry.border.z, r.width);
        EXPECT_LT(entry.border.y + entry.border.w, r.height);
    }
}

TEST_F(UiSpritesTest, APanelIsSlicedAndAnIconDrawnWhole) {
    engine::GameObject& g = engine::GameObject::Create("Images");
    auto& panel = engine::GameObject::Create("Panel", &g.GetTransform()).AddComponent<engine::UiImage>();
    auto& coin = engine::GameObject::Create("Coin", &g.GetTransform()).AddComponent<engine::UiImage>();
    UiSprites::Apply(panel, UiSprites::Panel);
    UiSprites::Apply(coin, UiSprites::Coin);
    EXPECT_EQ(panel.GetType(), engine::ImageType::Sliced);
    EXPECT_EQ(panel.GetBorder().x, 56);
    EXPECT_EQ(coin.GetType(), engine::ImageType::Simple);
    EXPECT_TRUE(coin.GetSprite());
}

TEST_F(UiSpritesTest, AMissingSpriteLeavesThePlainRectangle) {
    engine::LogCapture log;
    auto& image = engine::GameObject::Create("Image").AddComponent<engine::UiImage>();
    // The entry carries a border of 10 on each side, so the Simple type below shows that a border
    // alone does not make an image sliced when its sprite fails to load.
    UiSprites::Apply(image, UiSprite{"UI/Sprites/none", {10, 10, 10, 10}});
    EXPECT_FALSE(image.GetSprite());
    EXPECT_EQ(image.GetType(), engine::ImageType::Simple);
}

}  // namespace
