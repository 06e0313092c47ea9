#pragma once
// A frame loop on a manual clock with a scene manager; Step runs whole frames.
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {

struct SceneFixture {
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }
};

}  // namespace engine::test
