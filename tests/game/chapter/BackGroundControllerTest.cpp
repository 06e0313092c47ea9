// The chapter scene's background: its delivery animation awaited to its end, and the door-knock loops by
// level index, which knock every `time` seconds and stop with the scene.
#include "game/chapter/BackGroundController.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeleton/SkeletonJson.h"
#include "game/foundation/Configs.h"

namespace {

// Drives the controller with a skeleton of one bone and two animations: a wind of one second to
// wait for and a knock of half a second. Make builds the object, and the loop test calls it again
// after destroying the previous one. The level index is a shared setting that must be written
// before CheckBackGroundState is called. Knocks are then read from the skeleton's track 0, and
// scares are counted through the controller's event.
constexpr const char* kBackgroundJson = R"({
  "skeleton": "background",
  "bones": [ { "name": "root" } ],
  "animations": [
    { "name": "wind",
      "bones": [ { "bone": "root", "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 10 } ] } ] },
    { "name": "knock_the_door",
      "bones": [ { "bone": "root", "translate": [ { "time": 0, "x": 0 }, { "time": 0.5, "x": 4 } ] } ] } ]
})";

class BackGroundControllerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        Make();
    }
    void Make() {
        object = &engine::GameObject::Create("Background");
        auto& skeleton = object->AddComponent<engine::SkeletonAnimation>();
        skeleton.SetSkeletonData(engine::SkeletonJson::Read(kBackgroundJson, "background.json"));
        background = &object->AddComponent<BackGroundController>();
        background->characterSkeleton = &skeleton;
        background->time = 2;
        (void)background->onKnockTheDoor.Add([this] { ++scares; });
    }
    // The knocks started on track 0 over that many frames.
    int KnocksDuring(int frames) {
        int knocks = 0;
        float lastTime = -1;
        for (int i = 0; i < frames; ++i) {
            Step();
            const engine::TrackEntry* now = background->characterSkeleton->GetState()->GetCurrent(0);
            if (!now || now->animation->name != BackGroundController::kKnockAnimation) continue;
            // A knock counts when it is first seen or when its track time falls back: 0.3, 0.4,
            // 0.1 holds two. The last time is kept while other animations play, so a later knock
            // that starts lower is still noticed.
            if (now->trackTime < lastTime || lastTime < 0) ++knocks;
            lastTime = now->trackTime;
        }
        return knocks;
    }
    engine::GameObject* object = nullptr;
    engine::Ref<BackGroundController> background;
    int scares = 0;
};

TEST_F(BackGroundControllerTest, TheDeliveryAnimationIsAwaitedToItsEnd) {
    auto task = background->ShowToolAnimationAsync("wind");
    // 30 frames are 0.5 s, half of the wind animation, so the task must still be waiting.
    Step(30);
    EXPECT_FALSE(task.IsDone());
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 60));
    EXPECT_FALSE(task.IsFaulted());
    for (const char* name : {"", "no_such_animation"})
        EXPECT_TRUE(background->ShowToolAnimationAsync(name).IsDone()) << "'" << name << "'";
    EXPECT_EQ(BackGroundController::instance.Get(), background.Get());
}

TEST_F(BackGroundControllerTest, TheKnockLoopFitsTheLevelIndex) {
    // 2 s between knocks: in 6.5 s the door knocks at 1 s and about 4 s.
    struct Case {
        int levelIndex;
        int knocks;
        int scares;
    };
    // The pairs 11 and 12, then 19 and 20, sit on both sides of a change: silence, knocks alone,
    // knocks with a scare each.
    for (const Case c : {Case{11, 0, 0}, Case{12, 2, 0}, Case{19, 2, 0}, Case{20, 2, 2}}) {
        SCOPED_TRACE("level index " + std::to_string(c.levelIndex));
        Configs::LevelIndex = c.levelIndex;
        background->CheckBackGroundState();
        // 390 frames are 6.5 s; at the same spacing a third knock would come only at about 7 s.
        EXPECT_EQ(KnocksDuring(60 * 6 + 30), c.knocks);
        EXPECT_EQ(scares, c.scares);
        engine::Destroy(*object);
        // This frame lets the destroyed object go before Make builds the next, so two backgrounds
        // never knock together. The scare counter belongs to the fixture and is reset by hand.
        Step();
        scares = 0;
        Make();
    }
}

TEST_F(BackGroundControllerTest, TheKnockLoopStopsWithTheScene) {
    Configs::LevelIndex = 25;
    background->CheckBackGroundState();
    // 80 frames are about 1.33 s: past the knock at 1 s and the scare at 1.25 s, well before the
    // next knock.
    EXPECT_EQ(KnocksDuring(80), 1);
    EXPECT_EQ(scares, 1) << "startled a quarter second after the knock";
    engine::Destroy(*object);
    Step(60 * 10);
    // The skeleton went with the object, so the event counter is what can still show a loop
    // running on.
    EXPECT_EQ(scares, 1) << "no knock after the background is gone";
}

}  // namespace
