#pragma once
// A headless frame loop for task tests: manual clock at 1/60 s, a scheduler on the Tasks phase.
// One frame has run when a test starts, so every later frame advances time by one full delta.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/task/TaskScheduler.h"

namespace engine::testing {

class TaskFixture : public ::testing::Test {
  protected:
    TaskFixture() {
        scheduler.Install(loop);
        loop.RunFrame();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    // Runs frames until `done` holds; returns how many it took, or -1 past `limit`.
    template <typename Done>
    int FramesUntil(Done done, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            loop.RunFrame();
            if (done()) return n;
        }
        return -1;
    }

    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    TaskScheduler scheduler;
};

}  // namespace engine::testing
