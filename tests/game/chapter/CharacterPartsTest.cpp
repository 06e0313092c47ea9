// The two small parts a character's animation events may cue: a body part's sparkle, and the tooltip that
// pops up to its full size and is put away.
#include <gtest/gtest.h>

#include "../foundation/FoundationFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/WorldText.h"
#include "game/chapter/CharacterBodyPart.h"
#include "game/chapter/CharacterTooltipController.h"

namespace {

using engine::GameObject;

// Each test builds one small object by hand, calls its component directly and steps time to watch
// the effect or the scale change. The tooltip's scale and active flag carry its state from one
// call to the next.
class CharacterPartsTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
};

TEST_F(CharacterPartsTest, ABodyPartSparklesWithItsFirstChildsEffect) {
    GameObject& hand = GameObject::Create("hand");
    GameObject& sparkle = GameObject::Create("sparkle", &hand.GetTransform());
    auto& vfx = sparkle.AddComponent<engine::ParticleSystem>();
    // With play on awake off, the effect can only be playing later because PlayVfxBlink started
    // it.
    vfx.playOnAwake = false;
    // A second child with its own effect, so that the match below shows the first child is the one
    // chosen.
    GameObject::Create("glove", &hand.GetTransform()).AddComponent<engine::ParticleSystem>().playOnAwake =
        false;
    // Added after the children, because the part already holds its effect by the next line.
    auto& part = hand.AddComponent<CharacterBodyPart>();
    ASSERT_EQ(part.vfxBlink.Get(), &vfx);
    EXPECT_FALSE(vfx.IsPlaying());
    part.PlayVfxBlink();
    EXPECT_TRUE(vfx.IsPlaying());
}

TEST_F(CharacterPartsTest, TheTooltipPopsToFullSizeAndHidesOnceShrunk) {
    GameObject& g = GameObject::Create("tooltip");
    g.GetTransform().SetLocalScale({0, 0, 0});
    auto& tooltip = g.AddComponent<CharacterTooltipController>();
    tooltip.txtContent = GameObject::Create("txt", &g.GetTransform()).AddComponent<engine::WorldText>();
    // Starts inactive, so ShowTooltip has to activate the object as well as scale it.
    g.SetActive(false);

    tooltip.ShowTooltip("Ouch!");
    EXPECT_TRUE(g.IsActiveSelf());
    EXPECT_EQ(tooltip.txtContent->GetText(), "Ouch!");
    Step(8);
    EXPECT_GT(g.GetTransform().GetLocalScale().x, 0.1f);
    EXPECT_LT(g.GetTransform().GetLocalScale().x, 0.9f) << "over a quarter second";
    Step(12);
    EXPECT_FLOAT_EQ(g.GetTransform().GetLocalScale().x, 1);

    tooltip.HideTooltip();
    Step(8);
    EXPECT_TRUE(g.IsActiveSelf()) << "still shrinking";
    Step(12);
    EXPECT_FLOAT_EQ(g.GetTransform().GetLocalScale().x, 0);
    EXPECT_FALSE(g.IsActiveSelf());

    // Shown again while it shrinks: the put-away never lands.
    tooltip.ShowTooltip("Again");
    // Five steps are too few for either animation to finish, so each call interrupts the one
    // before. The last show must cancel the pending deactivation; the thirty steps after it
    // outlast a whole shrink.
    Step(5);
    tooltip.HideTooltip();
    Step(5);
    tooltip.ShowTooltip("Again");
    Step(30);
    EXPECT_TRUE(g.IsActiveSelf());
    EXPECT_FLOAT_EQ(g.GetTransform().GetLocalScale().x, 1);
}

}  // namespace
