// Tracks, loops, time scales, mixing, queues and the order of the notices they raise.
#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

// Steps an animation state by hand and checks the notices it raises, the times it keeps and the
// pose it applies to a skeleton. Recorder writes the notices of the entries it watches into one
// list, so both their number and their order can be compared. Update moves time forward and raises
// notices; Apply then writes the resulting pose, so a test that reads bones calls it after
// updating. The expected numbers rest on \"pulse\" lasting one second with its event half-way.
constexpr float Frame = 1.0f / 60.0f;

struct Recorder {
    std::vector<std::string> log;
    // Assigns the entry's handlers, replacing any set before; a test that wants its own must set
    // it afterwards. The name is copied into each handler, so lines can be told apart when several
    // entries are watched.
    void Watch(TrackEntry& e) {
        const std::string name = e.animation->name;
        e.onEvent = [this, name](TrackEntry&, const SkeletonEvent& ev) {
            log.push_back(name + " event " + std::string(ev.name) + " " + std::to_string(ev.intValue));
        };
        e.onComplete = [this, name](TrackEntry&) { log.push_back(name + " complete"); };
        e.onEnd = [this, name](TrackEntry&) { log.push_back(name + " end"); };
    }
};

// Rounds to the nearest whole number of frames, so a quotient just under a whole number does not
// lose one: 1.5 s gives 90 updates.
void RunFrames(AnimationState& state, float seconds) {
    for (long i = 0, n = std::lround(seconds / Frame); i < n; ++i) state.Update(Frame);
}

class LoopAtTimeScale : public ::testing::TestWithParam<float> {};

// "pulse" lasts 1 s with "blink" at 0.5 s: over 4 s at time scale k it loops 4k times.
TEST_P(LoopAtTimeScale, RaisesItsEventOncePerLoopAndCompletesAtEachLoopEnd) {
    const float scale = GetParam();
    AnimationState state(test::LoadRig());
    Recorder rec;
    auto entry = state.SetAnimation(0, "pulse", true);
    ASSERT_TRUE(entry);
    entry->timeScale = scale;
    rec.Watch(*entry);
    int stateEvents = 0;
    auto handle = state.onEvent.Add([&](TrackEntry&, const SkeletonEvent&) { ++stateEvents; });
    RunFrames(state, 4.0f + Frame);  // one frame more, for float sums just short of 4

    // Gives 2, 4 and 8 loops for the three scales. The extra frame adds no further event: at scale
    // 2 the track stands near 8.03 s and the next blink is due at 8.5.
    const int loops = static_cast<int>(4 * scale);
    std::vector<std::string> expected;
    for (int i = 0; i < loops; ++i) {
        expected.push_back("pulse event blink 7");
        expected.push_back("pulse complete");
    }
    EXPECT_EQ(rec.log, expected);
    EXPECT_EQ(stateEvents, loops);
    EXPECT_EQ(entry->completions, loops);
    state.onEvent.Remove(handle);
}

INSTANTIATE_TEST_SUITE_P(HalfAndDouble, LoopAtTimeScale, ::testing::Values(0.5f, 1.0f, 2.0f));

// A step of 2.75 s passes blinks at 0.5, 1.5 and 2.5 and loop ends at 1 and 2. They must come out
// in time order, not grouped by kind.
TEST(AnimationState, OneLongFrameRaisesEveryLoopItSpans) {
    AnimationState state(test::LoadRig());
    Recorder rec;
    rec.Watch(*state.SetAnimation(0, "pulse", true));
    state.Update(2.75f);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"pulse event blink 7", "pulse complete", "pulse event blink 7",
                                        "pulse complete", "pulse event blink 7"}));
}

// Staying on the track after its last key raises no second completion and no end, since nothing
// has replaced the entry.
TEST(AnimationState, OneShotCompletesOnceAndHoldsItsLastPose) {
    auto data = test::LoadRig();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec;
    rec.Watch(*state.SetAnimation(0, "swing", false));
    RunFrames(state, 5);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"swing complete"}));
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 90, 1e-4);
}

// One second of update times 0.5 for the state and 2 for the entry moves the track by exactly one
// second.
TEST(AnimationState, StateTimeScaleMultipliesTheEntrys) {
    AnimationState state(test::LoadRig());
    auto entry = state.SetAnimation(0, "swing", false);
    entry->timeScale = 2;
    state.SetTimeScale(0.5f);
    state.Update(1);
    EXPECT_NEAR(entry->trackTime, 1, 1e-6);
}

TEST(AnimationState, ReplacedEntryEndsAfterItsMixAndBlendsMeanwhile) {
    auto data = test::LoadRig();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec;
    rec.Watch(*state.SetAnimation(0, "swing", false));
    RunFrames(state, 1);  // arm at 90
    auto raise = state.SetAnimation(0, "pulse", false);
    rec.Watch(*raise);
    // Set on the new entry before the next update, so that the whole change-over uses it. After
    // 0.25 s of the 0.5 s the blend stands half-way.
    raise->mixDuration = 0.5f;
    state.Update(0.25f);
    EXPECT_TRUE(rec.log.empty());
    state.Apply(skeleton);
    // swing holds the arm at 90 (stepped); pulse keys no arm: it stays at swing's pose, while the root's
    // scale is half-way from swing's (1) to pulse's at 0.25 s (1.25).
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 90, 1e-3);
    EXPECT_NEAR(skeleton.FindBone("root")->scaleX, 1.125f, 1e-3);
    // Now the full 0.5 s has passed, so the old entry ends. With swing gone nothing keys the arm
    // any more, and it returns to 0.
    state.Update(0.25f);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"swing end"}));
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 0, 1e-3);
}

// The first entry is over at 1 s, so the 0.25 s left of the step is given to the queued one
// instead of being lost. The additional frame lets the replaced entry report its end.
TEST(AnimationState, QueuedEntryFollowsAtTheEndAndCatchesUpTheOvershoot) {
    AnimationState state(test::LoadRig());
    Recorder rec;
    rec.Watch(*state.SetAnimation(0, "pulse", false));
    auto next = state.AddAnimation(0, "swing", true);
    rec.Watch(*next);
    state.Update(1.25f);
    EXPECT_EQ(state.GetCurrent(0), next.get());
    EXPECT_NEAR(next->trackTime, 0.25f, 1e-5);
    state.Update(Frame);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"pulse event blink 7", "pulse complete", "pulse end"}));
}

// Queued at 2.5 s, the change waits for the loop end at 3 s: at 2.9 s the old entry still plays,
// and at 3.1 s the new one has taken over.
TEST(AnimationState, QueuedAfterALoopWaitsForTheLoopInProgress) {
    AnimationState state(test::LoadRig());
    state.SetAnimation(0, "pulse", true);
    state.Update(2.5f);
    auto next = state.AddAnimation(0, "swing", false);
    state.Update(0.4f);
    EXPECT_NE(state.GetCurrent(0), next.get());
    state.Update(0.2f);
    EXPECT_EQ(state.GetCurrent(0), next.get());
}

TEST(AnimationState, CallbackMayStartTheNextAnimation) {
    AnimationState state(test::LoadRig());
    Recorder rec;
    auto first = state.SetAnimation(0, "pulse", false);
    rec.Watch(*first);
    // Replaces the handler that Watch installed, so it must write the completion line itself. It
    // starts an animation from inside the update that raised the notice, and the old entry's end
    // still follows its completion.
    first->onComplete = [&](TrackEntry&) {
        rec.log.push_back("pulse complete");
        rec.Watch(*state.SetAnimation(0, "swing", true));
    };
    RunFrames(state, 1.5f);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animation->name, "swing");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"pulse event blink 7", "pulse complete", "pulse end"}));
}

// Clearing an empty track does nothing. Both the entry's own handler and the state's see a single
// end.
TEST(AnimationState, ClearTrackEndsTheEntryOnce) {
    AnimationState state(test::LoadRig());
    Recorder rec;
    rec.Watch(*state.SetAnimation(0, "pulse", true));
    int ends = 0;
    auto handle = state.onEnd.Add([&](TrackEntry&) { ++ends; });
    state.ClearTrack(0);
    state.ClearTrack(0);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"pulse end"}));
    EXPECT_EQ(ends, 1);
    state.onEnd.Remove(handle);
}

// Tracks apply from low to high, and a higher one replaces just the values it has keys for. The
// arm therefore comes from track 1 while the root's position shows through from track 0.
TEST(AnimationState, HigherTrackOverridesWhatItKeys) {
    auto data = test::LoadRig();
    AnimationState state(data);
    Skeleton skeleton(data);
    state.SetAnimation(0, "swing", true);
    state.SetAnimation(1, "raise", false);
    state.Update(0.5f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 90, 1e-4);  // raise's, not swing's 45
    EXPECT_NEAR(skeleton.FindBone("root")->x, 5, 1e-4);         // swing's, raise keys no root
}

// Each call has one wrong argument: a missing animation on a valid track, then a known animation
// on track 99. Both return null and leave track 0 empty.
TEST(AnimationState, UnknownAnimationOrTrackIsRefusedWithALogLine) {
    AnimationState state(test::LoadRig());
    LogCapture log;
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.AddAnimation(99, "swing", true), nullptr);
    EXPECT_TRUE(log.Contains("no animation 'dance'"));
    EXPECT_TRUE(log.Contains("track 99"));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

}  // namespace
}  // namespace engine
