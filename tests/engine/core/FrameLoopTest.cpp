/*
 * Drives the frame loop by hand and checks what its hooks leave behind in local lists and
 * counters. A ManualClock feeds RunFrame a fixed delta, so the loop tests do not depend on real
 * time. Time is read through static functions whose values RunFrame refreshes, which is why the
 * Time tests read them right after a frame. The last tests use the clocks directly, without a
 * loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

TEST(FrameLoop, RunsPhasesInTheFixedFrameOrder) {
    ManualClock clock;
    FrameLoop loop(clock);
    std::vector<std::string> order;
    // Registered out of order on purpose: the phase decides, not the registration.
    loop.AddHook(FramePhase::EndOfFrame, "end", [&] { order.push_back("end"); });
    loop.AddHook(FramePhase::Render, "render", [&] { order.push_back("render"); });
    loop.AddHook(FramePhase::Update, "update", [&] { order.push_back("update"); });
    loop.AddHook(FramePhase::Input, "input", [&] { order.push_back("input"); });
    loop.AddHook(FramePhase::Physics, "physics", [&] { order.push_back("physics"); });
    loop.AddHook(FramePhase::Tasks, "tasks", [&] { order.push_back("tasks"); });
    loop.AddHook(FramePhase::Tweens, "tweens", [&] { order.push_back("tweens"); });
    loop.AddHook(FramePhase::LateUpdate, "late", [&] { order.push_back("late"); });
    loop.RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "tasks", "tweens", "late", "physics",
                                               "render", "end"}));
}

TEST(FrameLoop, HookAddedDuringAFrameRunsFromTheNextFrame) {
    ManualClock clock;
    FrameLoop loop(clock);
    int late = 0;
    bool added = false;
    loop.AddHook(FramePhase::Update, "adder", [&] {
        // Without the flag the adder would register one more hook each frame.
        if (!added) {
            added = true;
            loop.AddHook(FramePhase::Update, "late", [&] { ++late; });
        }
    });
    loop.RunFrame();
    EXPECT_EQ(late, 0);
    loop.RunFrame();
    EXPECT_EQ(late, 1);
}

// Removal during a frame used to erase at once and shift the next hook under the running index.
TEST(FrameLoop, HookRemovedDuringAFrameStopsAndTheOthersStillRun) {
    struct Case {
        const char* name;
        int remover;  // index of the hook that removes
        int removed;  // index of the hook it removes
        std::vector<int> firstFrame;
    };
    // A hook removed before its turn is missing from the first frame, while one that has already
    // run, or is running, still shows there. So 1 removing 2 leaves 0, 1, 3, but 2 removing 0
    // leaves all four.
    const std::vector<Case> cases = {
        {"itself", 1, 1, {0, 1, 2, 3}},
        {"a later hook", 1, 2, {0, 1, 3}},
        {"an earlier hook", 2, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        FrameLoop loop(clock);
        std::vector<int> ran;
        std::vector<FrameLoop::HookId> ids(4);
        for (int i = 0; i < 4; ++i) {
            // i is copied because the loop variable is gone by the time the hook runs.
            ids[i] = loop.AddHook(FramePhase::Update, "hook", [&, i] {
                ran.push_back(i);
                if (i == c.remover) loop.RemoveHook(ids[c.removed]);
            });
        }
        loop.RunFrame();
        EXPECT_EQ(ran, c.firstFrame);
        ran.clear();
        // The remover runs again here, unless it removed itself, and asks for a hook that is
        // already gone; that must not disturb the others.
        loop.RunFrame();
        std::vector<int> rest = {0, 1, 2, 3};
        std::erase(rest, c.removed);
        EXPECT_EQ(ran, rest);
    }
}

// A hook that adds many others grows the phase's storage while it runs; a small callable lives inside that
// storage, so it must not move while it runs (the sanitizer build sees the stale read).
TEST(FrameLoop, HookAddingHooksKeepsRunningWithItsCapturesIntact) {
    ManualClock clock;
    FrameLoop loop(clock);
    int finished = 0;
    loop.AddHook(FramePhase::Update, "adder", [&loop, &finished] {
        for (int i = 0; i < 64; ++i) loop.AddHook(FramePhase::Update, "filler", [] {});
        // This reads a capture after the 64 additions, so it fails if the running callable was
        // moved or freed meanwhile.
        ++finished;
    });
    loop.RunFrame();
    EXPECT_EQ(finished, 1);
}

TEST(Time, ScaledTimeStopsAtTimeScaleZeroUnscaledDoesNot) {
    // The four frames have unscaled deltas 0, 0.1, 0.1, 0.1 and scaled deltas 0, 0.1, 0, 0.2.
    // After the third, the scaled total is therefore 0.1 and the unscaled total 0.2.
    ManualClock clock(0.1);
    FrameLoop loop(clock);
    loop.RunFrame();  // the first frame has no delta
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    Time::SetTimeScale(0);
    loop.RunFrame();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.1, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime(), 0.2, 1e-6);
    Time::SetTimeScale(2);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
    EXPECT_EQ(Time::FrameCount(), 4);
}

TEST(Time, AStallIsCappedSoTheGameIsNotFlungForward) {
    ManualClock clock(5.0);
    FrameLoop loop(clock);
    loop.RunFrame();
    // The second frame is the first to have a delta, here 5 seconds before the cap.
    loop.RunFrame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaxDeltaTime());
}

TEST(ManualClock, WallClockMovesWithFramesAndCarriesTheLocalOffset) {
    // Half a second per frame, starting at epoch 1000, one hour ahead of UTC. Three frames reach
    // 1001.5, which reads as 1001 because fractions are dropped.
    ManualClock clock(0.5, 1000, 3600);
    EXPECT_EQ(clock.UtcEpochSeconds(), 1000);
    EXPECT_EQ(clock.LocalEpochSeconds(), 4600);
    clock.NextFrameDelta();
    clock.NextFrameDelta();
    clock.NextFrameDelta();
    EXPECT_EQ(clock.UtcEpochSeconds(), 1001);
    clock.AdvanceWall(86400);
    EXPECT_EQ(clock.UtcEpochSeconds(), 87401);
}

TEST(RealClock, LocalEpochIsUtcPlusTheZoneOffset) {
    RealClock clock;
    std::int64_t diff = clock.LocalEpochSeconds() - clock.UtcEpochSeconds();
    // Zone offsets reach 14 hours; the extra second allows for the clock ticking between the two
    // reads.
    EXPECT_LE(std::abs(diff), 14 * 3600 + 1);
}

}  // namespace
}  // namespace engine
