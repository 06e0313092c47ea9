// An element that moves when the adverts are removed takes its place once, when it starts.
#include "game/level_screens/AdSensitiveObject.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationFixture.h"
#include "game/foundation/Configs.h"

namespace {

class AdSensitiveObjectTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
    // The flag is static and outlives the test, so it is put back for whichever test runs next.
    void TearDown() override { Configs::isRemoveAdsFull = false; }
    // The flag is set before the component is added, because the element reads it once, when it
    // starts. Setting it later would leave the element where it was.
    engine::GameObject& Element(bool removed) {
        Configs::isRemoveAdsFull = removed;
        auto& g = engine::GameObject::Create("Element");
        auto& sensitive = g.AddComponent<AdSensitiveObject>();
        sensitive.uIElementPosition.defaultPosition = {0, 1, 0};
        sensitive.uIElementPosition.newPosition = {0, -2, 0};
        // Gives the new component the steps it needs to start.
        Step(2);
        return g;
    }
};

TEST_F(AdSensitiveObjectTest, StartsAtItsNewPlaceWithAdsRemovedAndAtItsDefaultOtherwise) {
    EXPECT_FLOAT_EQ(Element(true).GetTransform().GetPosition().y, -2);
    EXPECT_FLOAT_EQ(Element(false).GetTransform().GetPosition().y, 1);
}

}  // namespace
