// The four kinds of story object: their earned look follows the level index exactly at the quest's level,
// their previews and change animations, and when each calls the delivery back.
#include "game/chapter/StoryObject.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationFixture.h"
#include "engine/scene/GameObject.h"
#include "game/chapter/FadeStoryObject.h"
#include "game/chapter/GroupStoryObject.h"
#include "game/chapter/NormalStoryObject.h"
#include "game/chapter/ScaleMaskObject.h"
#include "game/foundation/Configs.h"

namespace {

using engine::GameObject;

// Each test assembles story objects by hand with bare child objects in place of pictures.
// SetActiveState compares the level index with levelUnlock and applies a look at once,
// PreviewNextState shows the coming look whatever the index, and ShowActionComplete animates the
// change and then calls back as its kind decides. Every object made here unlocks at level 5, so
// index 4 is the last unearned value and 5 the first earned one.
class StoryObjectTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }

    template <typename T>
    T& Make(const char* name) {
        T& object = GameObject::Create(name).AddComponent<T>();
        object.levelUnlock = 5;
        engine::Transform& t = object.GetTransform();
        auto& vfx = GameObject::Create("unlock", &t).AddComponent<engine::ParticleSystem>();
        // Stopped at the start, so that a playing effect later can only come from the change
        // animation.
        vfx.Stop();
        object.vfxUlockItem = &vfx;
        return object;
    }
    engine::SpriteRenderer& Sprite(engine::Transform& parent, float alpha) {
        auto& s = GameObject::Create("sprite", &parent).AddComponent<engine::SpriteRenderer>();
        s.SetColor({1, 1, 1, alpha});
        return s;
    }
    engine::Transform& Child(engine::Transform& parent, float scale, bool active) {
        GameObject& g = GameObject::Create("look", &parent);
        g.GetTransform().SetLocalScale({scale, scale, scale});
        g.SetActive(active);
        return g.GetTransform();
    }
};

TEST_F(StoryObjectTest, EarnedLooksApplyFromTheQuestLevelWonAndNotBefore) {
    auto& fade = Make<FadeStoryObject>("fade");
    fade.spriteRenderer = &Sprite(fade.GetTransform(), 0);
    fade.oldSpriteRenderer = &Sprite(fade.GetTransform(), 1);
    auto& normal = Make<NormalStoryObject>("normal");
    normal.oldObject = &Child(normal.GetTransform(), 1, true);
    normal.newObject = &Child(normal.GetTransform(), 0, false);
    auto& mask = Make<ScaleMaskObject>("mask");
    auto& group = Make<GroupStoryObject>("group");
    // The member is left out of the loops below, so any change in its look must have come through
    // the group.
    auto& member = Make<FadeStoryObject>("member");
    member.spriteRenderer = &Sprite(member.GetTransform(), 0);
    group.storyObjects = {&member};

    Configs::LevelIndex = 4;  // level 5 not won yet
    for (StoryObject* o : std::initializer_list<StoryObject*>{&fade, &normal, &mask, &group})
        o->SetActiveState();
    EXPECT_FLOAT_EQ(fade.spriteRenderer->GetColor().a, 0);
    EXPECT_FLOAT_EQ(fade.oldSpriteRenderer->GetColor().a, 1);
    EXPECT_TRUE(normal.oldObject->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(normal.newObject->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(mask.GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(member.spriteRenderer->GetColor().a, 0);

    // The same objects are asked again, so the look must follow the index on each call and not
    // stay as first decided.
    Configs::LevelIndex = 5;
    for (StoryObject* o : std::initializer_list<StoryObject*>{&fade, &normal, &mask, &group})
        o->SetActiveState();
    EXPECT_FLOAT_EQ(fade.spriteRenderer->GetColor().a, 1);
    EXPECT_FLOAT_EQ(fade.oldSpriteRenderer->GetColor().a, 0);
    EXPECT_FALSE(normal.oldObject->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(normal.newObject->GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(normal.newObject->GetLocalScale().x, 1);
    // The mask kind has no new look to show: once earned, the whole object is switched off.
    EXPECT_FALSE(mask.GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(member.spriteRenderer->GetColor().a, 1);
}

TEST_F(StoryObjectTest, AFadeOutObjectIsInvisibleBothPreviewedAndEarned) {
    auto& fade = Make<FadeStoryObject>("fade");
    fade.isFadeOut = true;
    fade.spriteRenderer = &Sprite(fade.GetTransform(), 1);
    fade.PreviewNextState();
    EXPECT_FLOAT_EQ(fade.spriteRenderer->GetColor().a, 0);
    // The preview left the alpha at 0. It is put back to 1 so that the earned state has to bring
    // it down again by itself.
    fade.spriteRenderer->SetColor({1, 1, 1, 1});
    Configs::LevelIndex = 5;
    fade.SetActiveState();
    EXPECT_FLOAT_EQ(fade.spriteRenderer->GetColor().a, 0);
}

TEST_F(StoryObjectTest, AHiddenNextLookStaysAtItsAuthoredScaleInPreviewAndPopsInOnTheChange) {
    auto& normal = Make<NormalStoryObject>("normal");
    normal.isHideNextItemInUnlock = true;
    normal.oldObject = &Child(normal.GetTransform(), 1, true);
    normal.newObject = &Child(normal.GetTransform(), 0, false);
    normal.PreviewNextState();
    EXPECT_FALSE(normal.oldObject->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(normal.newObject->GetGameObject().IsActiveSelf());
    // The new look is active but still at its authored scale of 0, so it cannot be seen until the
    // change animation scales it up.
    EXPECT_FLOAT_EQ(normal.newObject->GetLocalScale().x, 0);

    int called = 0;
    normal.ShowActionComplete([&called] { ++called; });
    // Five steps are fewer than the animation needs, which rules out a callback made at the start.
    Step(5);
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(StepUntil([&] { return called == 1; }, 30));
    // Compared with a tolerance because the scale is reached by animation and not set outright as
    // in SetActiveState.
    EXPECT_NEAR(normal.newObject->GetLocalScale().x, 1, 1e-4);
    EXPECT_TRUE(normal.vfxUlockItem->IsPlaying());
}

TEST_F(StoryObjectTest, ChangeAnimationsCallBackWhenTheirKindSays) {
    auto& fade = Make<FadeStoryObject>("fade");
    fade.spriteRenderer = &Sprite(fade.GetTransform(), 0);
    auto& mask = Make<ScaleMaskObject>("mask");
    mask.mask = &Child(mask.GetTransform(), 1, true);
    // The group has no members, so its immediate callback does not depend on any member finishing.
    auto& group = Make<GroupStoryObject>("group");
    auto& base = Make<StoryObject>("base");
    int fadeDone = 0, maskDone = 0, groupDone = 0, baseDone = 0;

    fade.ShowActionComplete([&] { ++fadeDone; });
    mask.ShowActionComplete([&] { ++maskDone; });
    group.ShowActionComplete([&] { ++groupDone; });
    base.ShowActionComplete([&] { ++baseDone; });
    EXPECT_EQ(groupDone, 1) << "a group calls back at once";
    ASSERT_TRUE(StepUntil([&] { return fadeDone == 1; }, 30));  // 0.25 s
    EXPECT_FLOAT_EQ(fade.spriteRenderer->GetColor().a, 1);
    EXPECT_TRUE(fade.vfxUlockItem->IsPlaying());
    // Both animations started together, so the longer mask change must still be running when the
    // fade ends.
    EXPECT_EQ(maskDone, 0);
    ASSERT_TRUE(StepUntil([&] { return maskDone == 1; }, 60));  // 0.75 s
    // The mask grows from its starting scale of 1 to 5 before the callback.
    EXPECT_NEAR(mask.mask->GetLocalScale().x, 5, 1e-4);
    // Waits well past the longest change, so a late callback from the base kind or a repeated one
    // would be counted.
    Step(120);
    EXPECT_EQ(baseDone, 0) << "the base kind never calls back";
    // With each of the three counts already seen at 1, a sum of 3 shows that none was called
    // twice.
    EXPECT_EQ(fadeDone + maskDone + groupDone, 3);
}

}  // namespace
