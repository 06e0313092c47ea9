#pragma once
// A headless frame loop for tween tests: a manual clock at 1/64 s (exact in binary, so 64 frames are exactly
// one second and ease values land on exact fractions), scenes, a task scheduler and the tween runner.
// One frame has run when a test starts, so every later frame advances time by one full delta.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace engine::test {

inline constexpr double kFrame = 1.0 / 64.0;
inline constexpr int kFramesPerSecond = 64;

class TweenFixture : public ::testing::Test {
  protected:
    TweenFixture() {
        scheduler.Install(loop);
        scenes.RegisterScene("A", [](Scene&) {});
        scenes.RegisterScene("B", [](Scene&) {});
        scenes.LoadSceneImmediate("A");
        loop.RunFrame();
    }
    ~TweenFixture() override { Time::SetTimeScale(1); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }

    Transform& MakeObject(const char* name = "thing", Vector3 position = {}) {
        Transform& t = GameObject::Create(name).GetTransform();
        t.SetLocalPosition(position);
        return t;
    }

    ManualClock clock{kFrame};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    TaskScheduler scheduler;
    TweenRunner runner{loop, &scenes};
};

}  // namespace engine::test
