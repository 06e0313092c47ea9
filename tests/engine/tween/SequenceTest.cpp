// Sequences: where Append, Join, Insert, intervals and callbacks put things on the timeline, how loops
// replay it, and how kills and dead targets reach the tweens inside; checked also against a naive model.
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <random>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/task/Task.h"

namespace engine {
namespace {

using test::TweenFixture;

// Sets resumed once the wait is over, whether the tween completed or was killed, so tests that
// care count completions separately. The handle is copied into the coroutine, but resumed is a
// reference and must outlive the task. A Sequence can be passed as well.
Task<> AwaitTween(Tween tween, bool& resumed) {
    co_await tween.AwaitCompletion();
    resumed = true;
}

class SequenceTest : public TweenFixture {};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackPlaceThingsOnTheTimeline) {
    float a = -1, b = -1, c = -1, d = -1;
    int calledAtFrame = 0, completedAtFrame = 0, frame = 0;
    // The setter captures the caller's float through the reference parameter, so it stays valid
    // after this helper has returned.
    auto linear = [](float& into, float duration) {
        return Tweens::Float(0, 1, duration, [&into](float v) { into = v; }).SetEase(Ease::Linear);
    };
    Sequence s = Tweens::NewSequence();
    s.Append(linear(a, 0.5f))             // 0    .. 0.5
        .Join(linear(b, 0.25f))           // 0    .. 0.25
        .Append(linear(c, 0.5f))          // 0.5  .. 1.0
        .Insert(0.25f, linear(d, 0.25f))  // 0.25 .. 0.5
        .AppendInterval(0.25f)            // 1.0  .. 1.25
        .AppendCallback([&] { calledAtFrame = frame; });
    s.OnComplete([&] { completedAtFrame = frame; });
    // 0.5 + 0.5 + 0.25: the joined and inserted tweens fit inside time already covered, and a
    // callback takes up none.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a callback that reads it records the number of the
            // frame it runs in.
            ++frame;
            Frames(1);
        }
    };
    step(16);  // 0.25 s
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1);
    // d begins exactly here, at 0.25 s, so its setter has already run once with the start value 0.
    EXPECT_EQ(d, 0);
    EXPECT_EQ(c, -1);  // not reached: its setter has not run
    step(32);          // 0.75 s
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    step(16);  // 1.0 s
    EXPECT_EQ(c, 1);
    EXPECT_EQ(calledAtFrame, 0);
    // Runs to frame 84, past the end at 1.25 s * 64 = frame 80, so the recorded numbers show the
    // exact frame and not merely that the calls happened.
    step(20);
    EXPECT_EQ(calledAtFrame, 80);
    EXPECT_EQ(completedAtFrame, 80);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AppendedMovesStartWhereThePreviousOneEnded) {
    Transform& t = MakeObject();
    Sequence s = Tweens::NewSequence();
    // The second move reads its start when its turn comes. It therefore begins at 5, where the
    // first one ends, and not at the 0 the object has while the sequence is built.
    s.Append(Tweens::LocalMoveX(t, 5, 0.5f)).Append(Tweens::LocalMoveX(t, -1, 0.5f));
    Frames(48);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 5 + (-1 - 5) * 0.75f);  // OutQuad halfway through the second
    Frames(16);
    EXPECT_EQ(t.GetLocalPosition().x, -1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackAndRestartLoopsRewindIt) {
    Transform& yoyo = MakeObject("yoyo");
    Transform& restart = MakeObject("restart");
    int yoyoCalls = 0, restartCalls = 0;
    auto build = [](Transform& t, int& calls) {
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::LocalMoveX(t, 4, 0.5f).SetEase(Ease::Linear))
            .Append(Tweens::LocalMoveY(t, 2, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&calls] { ++calls; });
        return s;
    };
    build(yoyo, yoyoCalls).SetLoops(2, LoopType::Yoyo);
    build(restart, restartCalls).SetLoops(2, LoopType::Restart);
    // One pass lasts 1 s, so frame 80 is 1.25 s. Yoyo is then at 0.75 s of its timeline, with x
    // still 4 and y halfway at 1. Restart is at 0.25 s, with x halfway at 2 and y put back to 0.
    Frames(64 + 16);                                          // a quarter into the second loop
    EXPECT_EQ(yoyo.GetLocalPosition(), Vector3(4, 1, 0));     // coming back: y first
    EXPECT_EQ(restart.GetLocalPosition(), Vector3(2, 0, 0));  // again from the start
    Frames(48);
    EXPECT_EQ(yoyo.GetLocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(restart.GetLocalPosition(), Vector3(4, 2, 0));
    EXPECT_EQ(yoyoCalls, 1);  // callbacks run going forwards only
    EXPECT_EQ(restartCalls, 2);
}

TEST_F(SequenceTest, KillingATargetInsideKillsTheWholeSequenceAndResumesItsAwaiters) {
    Transform& t = MakeObject();
    Transform& other = MakeObject("other");
    int completed = 0;
    bool resumedSequence = false, resumedChild = false;
    Tween child = Tweens::LocalMoveX(other, 3, 0.5f);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(t, 1, 0.5f)).Append(child).OnComplete([&] { ++completed; });
    Task<> a = AwaitTween(s, resumedSequence);
    Task<> b = AwaitTween(child, resumedChild);
    Frames(8);
    // The count is 1 although the sequence and both of its tweens end. All of them are inactive at
    // once, while the awaiters have to wait for the next frame.
    EXPECT_EQ(Tweens::Kill(other), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    Frames(1);
    EXPECT_TRUE(resumedSequence);
    EXPECT_TRUE(resumedChild);
    Frames(64);
    EXPECT_EQ(completed, 0);
    // The child was due at 0.5 s and the kill came after 8 frames, 0.125 s, so it never wrote to
    // its target.
    EXPECT_EQ(other.GetLocalPosition().x, 0);
}

TEST_F(SequenceTest, ADeadTargetInsideStandsAsideWhileTheRestPlaysOn) {
    Transform& doomed = MakeObject("doomed");
    Transform& t = MakeObject();
    int completed = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(doomed, 1, 0.5f)).Join(Tweens::LocalMoveX(t, 2, 0.5f)).OnComplete([&] {
        ++completed;
    });
    Frames(8);
    // Unlike a kill by target, which ends the whole sequence, losing a target silences just its
    // own tween; the sequence still completes.
    Destroy(doomed.GetGameObject());
    Frames(64);
    EXPECT_EQ(t.GetLocalPosition().x, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, KillWithCompletePlaysEverythingToTheEnd) {
    Transform& t = MakeObject();
    int calls = 0, completed = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(t, 1, 0.5f))
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::ScaleY(t, 3, 1.0f));
    s.SetLoops(-1).OnComplete([&] { ++completed; });
    Frames(4);
    // With endless loops there is no last pass to run to, so this finishes the current one: the
    // callback still ahead runs once and the scale that has not begun lands on 3.
    s.Kill(true);
    EXPECT_EQ(t.GetLocalPosition().x, 1);
    EXPECT_EQ(t.GetLocalScale().y, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, NestedSequencePlaysAtItsPlace) {
    Transform& t = MakeObject();
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::ScaleX(t, 2, 0.25f).SetEase(Ease::Linear)).Append(Tweens::ScaleX(t, 1, 0.25f));
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(0.5f).Append(inner).SetLoops(2);
    // The inner sequence starts at 0.5 s and frame 40 is 0.625 s, halfway through its first scale
    // from 1 to 2. One outer pass is 64 frames, so frame 104 meets the same point again.
    Frames(40);  // 0.125 s into the inner one
    EXPECT_FLOAT_EQ(t.GetLocalScale().x, 1.5f);
    Frames(24 + 40);  // the same point of the second loop
    EXPECT_FLOAT_EQ(t.GetLocalScale().x, 1.5f);
    Frames(24);
    EXPECT_EQ(t.GetLocalScale().x, 1);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, RefusesWhatCannotJoinIt) {
    Transform& t = MakeObject();
    LogCapture log;
    Tween running = Tweens::LocalMoveX(t, 1, 1.0f);
    // One frame is enough to start the tween, and a started tween is refused: the duration below
    // stays 0.
    Frames(1);
    Sequence s = Tweens::NewSequence();
    s.Append(running);
    EXPECT_TRUE(log.Contains("has started"));
    EXPECT_EQ(s.Duration(), 0);
    Tween taken = Tweens::LocalMoveY(t, 1, 1.0f);
    s.Append(taken);
    Sequence other = Tweens::NewSequence();
    other.Append(taken);
    EXPECT_TRUE(log.Contains("already in a sequence"));
    // This frame starts the sequence itself, which closes it to additions. The interval would have
    // made the duration 2; it stays at the 1 s that taken brought.
    Frames(1);
    s.AppendInterval(1);
    EXPECT_TRUE(log.Contains("takes nothing more"));
    EXPECT_EQ(s.Duration(), 1);
    // A tween inside plays only through its sequence.
    taken.Kill();
    EXPECT_TRUE(log.Contains("kill the sequence instead"));
    EXPECT_TRUE(taken.IsActive());
}

// --- a naive model ----------------------------------------------------------------------------------------

// What one item of a random timeline is: a linear 0 -> 1 value tween or a callback.
struct ModelItem {
    bool callback = false;
    // at is the item's place on the timeline. A tween leaves its value alone until at + delay and
    // reaches 1 at at + delay + duration; a callback uses at alone.
    float at = 0, delay = 0, duration = 0;
};

// The model: before its start a tween's value is untouched (-1), then its linear progress, then 1; a callback
// has run once the timeline passed its place. Returns the mismatches seen; frames within 1 ms of an edge
// are skipped, as float time may fall either side.
int CountMismatches(const std::vector<ModelItem>& model, const std::vector<float>& values, const int& calls,
                    double time) {
    int mismatches = 0;
    int expectedCalls = 0;
    bool nearEdge = false;
    for (std::size_t i = 0; i < model.size(); ++i) {
        const ModelItem& m = model[i];
        const double begin = m.at + m.delay;
        const double end = begin + m.duration;
        // Only this item is left out; the others are still compared. The flag is for the callback
        // total below, which a single doubtful item could put off by one.
        if (std::abs(time - begin) < 1e-3 || std::abs(time - end) < 1e-3) {
            nearEdge = true;
            continue;
        }
        if (m.callback) {
            expectedCalls += time >= m.at ? 1 : 0;
            continue;
        }
        // A tween of zero duration has begin equal to end, so one of the first two cases applies
        // and the division is never reached.
        const double expected = time < begin ? -1 : (time >= end ? 1 : (time - begin) / m.duration);
        if (std::abs(values[i] - expected) > 1e-4) ++mismatches;
    }
    if (!nearEdge && calls != expectedCalls) ++mismatches;
    return mismatches;
}

TEST_F(SequenceTest, RandomTimelinesMatchTheNaiveModel) {
    clock.SetFrameDelta(1.0 / 50);  // off the 1/64 grid the items sit on, so frames rarely meet an edge
    // The fixed seed repeats the same timelines on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 rng(20240611);
    auto grid = [&](int most) {
        return static_cast<float>(std::uniform_int_distribution<int>(0, most)(rng)) / 64;
    };
    for (int round = 0; round < 40; ++round) {
        const int count = std::uniform_int_distribution<int>(1, 8)(rng);
        std::vector<ModelItem> model(static_cast<std::size_t>(count));
        // Sized once and never grown, because the setters below keep references to its elements.
        // -1 marks a value no setter has touched, as in the model.
        std::vector<float> values(static_cast<std::size_t>(count), -1);
        int calls = 0;
        // end is where the next append goes and lastAt is where the latest tween was placed.
        // Callbacks and intervals leave lastAt alone, so a join after them still lines up with
        // that tween, or with 0 when there is none.
        float end = 0, lastAt = 0;
        Sequence s = Tweens::NewSequence();
        for (int i = 0; i < count; ++i) {
            ModelItem& m = model[static_cast<std::size_t>(i)];
            // 0 appends a tween, 1 joins, 2 inserts at a random place, 3 appends an interval and
            // then a tween, 4 appends a callback.
            const int op = std::uniform_int_distribution<int>(0, 4)(rng);
            if (op == 4) {
                m.callback = true;
                m.at = end;
                s.AppendCallback([&calls] { ++calls; });
                continue;
            }
            if (op == 3) {
                const float gap = grid(16);
                s.AppendInterval(gap);
                end += gap;
            }
            m.duration = grid(32);
            // grid(3) gives 0, 1, 2 or 3 sixty-fourths, so about half of the tweens get no delay
            // and the rest up to 8/64 s.
            m.delay = grid(3) < 2.0f / 64 ? 0 : grid(8);
            float& slot = values[static_cast<std::size_t>(i)];
            Tween t = Tweens::Float(0, 1, m.duration, [&slot](float v) { slot = v; })
                          .SetEase(Ease::Linear)
                          .SetDelay(m.delay);
            m.at = op == 1 ? lastAt : (op == 2 ? grid(48) : end);
            if (op == 1) {
                s.Join(t);
            } else if (op == 2) {
                s.Insert(m.at, t);
            } else {
                s.Append(t);
            }
            lastAt = m.at;
            // A joined or inserted tween may stop before the timeline does: one ending at 0.25 s
            // leaves an end of 0.5 s as it is.
            end = std::max(end, m.at + m.delay + m.duration);
        }
        ASSERT_FLOAT_EQ(s.Duration(), end);
        // The checker must see a wrong model: the same run against one shifted by 0.1 s.
        std::vector<ModelItem> wrong = model;
        wrong[0].at += 0.1f;
        int mismatches = 0, wrongMismatches = 0;
        double time = 0;
        // Playing until the sequence is inactive also ensures that no setter or callback runs
        // after this round's values and calls are gone.
        while (s.IsActive()) {
            Frames(1);
            // The last frame usually steps past the end, where the sequence stops, so the model's
            // time stops there too.
            time = std::min(time + clock.FrameDelta(), static_cast<double>(end));
            mismatches += CountMismatches(model, values, calls, time);
            wrongMismatches += CountMismatches(wrong, values, calls, time);
        }
        EXPECT_EQ(mismatches, 0) << "round " << round;
        EXPECT_GT(wrongMismatches, 0) << "round " << round;
    }
}

}  // namespace
}  // namespace engine
