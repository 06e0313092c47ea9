// The runner's contract: timing, loops, ordering, killing and dropping, time scale, awaiting.
#include "engine/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/task/Task.h"

namespace engine {
namespace {

using test::TweenFixture;

// Sets resumed when the wait ends, be it by completion, a kill or a lost target; the tests tell
// these apart by counting OnComplete calls. resumed is held by reference across the suspension and
// must outlive the task.
Task<> AwaitTween(Tween tween, bool& resumed) {
    co_await tween.AwaitCompletion();
    resumed = true;
}

class TweenRunnerTest : public TweenFixture {};

TEST_F(TweenRunnerTest, MoveUsesOutQuadByDefaultAndLandsExactlyOnItsEnd) {
    Transform& t = MakeObject("mover", {1, 2, 3});
    // None of these values is exact in binary, so interpolating up to them could miss by a last
    // bit. The exact comparison below holds only if the end value itself is written.
    const Vector3 end{1.1f, -7.3f, 0.3f};
    int completed = 0;
    Tween tween = Tweens::Move(t, end, 1.0f).OnComplete([&] { ++completed; });
    Frames(32);  // half the time: OutQuad(0.5) = 0.75 of the way
    EXPECT_NEAR(t.GetPosition().y, 2 + (-7.3f - 2) * 0.75f, 1e-5f);
    EXPECT_TRUE(tween.IsPlaying());
    Frames(32);
    EXPECT_EQ(t.GetPosition(), end);  // bit for bit
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    // More frames after the end must not run OnComplete a second time.
    Frames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenRunnerTest, DelayHoldsTheTweenAndItsStartIsReadWhenTheDelayEnds) {
    Transform& t = MakeObject();
    Tween tween = Tweens::LocalMoveX(t, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(16);
    EXPECT_EQ(t.GetLocalPosition().x, 0);
    EXPECT_TRUE(tween.IsPlaying());
    t.SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    // Frame 32 ends the delay and 32 more are half of the move: 4 + (10 - 4) * 0.5 = 7. A start
    // read when the tween was made would give 5.
    Frames(16 + 32);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 7);
    Frames(32);
    EXPECT_EQ(t.GetLocalPosition().x, 10);
}

TEST_F(TweenRunnerTest, YoyoLoopsComeBackAlongTheSameCurve) {
    struct Case {
        int loops;
        float endX;
    };
    // An even number of yoyo loops ends back on the start value, an odd number on the end value.
    for (Case c : {Case{2, 0.0f}, Case{3, 8.0f}}) {
        Transform& t = MakeObject();
        int completed = 0;
        Tweens::LocalMoveX(t, 8, 1.0f).SetLoops(c.loops, LoopType::Yoyo).OnComplete([&] { ++completed; });
        Frames(16);
        const float quarterOut = t.GetLocalPosition().x;  // OutQuad(0.25) of the way: 3.5
        EXPECT_FLOAT_EQ(quarterOut, 8 * 0.4375f);
        // Frame 112 is 1.75 s, so 0.75 of the second loop is played. Running backwards, that is
        // the curve at 0.25 again.
        Frames(48 + 48);  // three quarters into the way back: the same point
        EXPECT_FLOAT_EQ(t.GetLocalPosition().x, quarterOut);
        // The frames left of the whole run: 128 - 112 = 16 for two loops, 192 - 112 = 80 for
        // three.
        Frames(64 * c.loops - 112);
        EXPECT_EQ(t.GetLocalPosition().x, c.endX) << c.loops << " loops";
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenRunnerTest, RestartLoopsBeginAgainFromTheStartValue) {
    Transform& t = MakeObject("thing", {2, 0, 0});
    int completed = 0;
    Tweens::LocalMoveX(t, 6, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Frames(64 + 16);
    // 2 + (6 - 2) * 0.25 = 3: the second loop begins at the original start value, not at the 6
    // where the first one ended.
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 3);  // a quarter into the second loop
    EXPECT_EQ(completed, 0);
    // Goes on to frame 208, past the end of the third loop at 192; the object rests on the end
    // value and is not rewound.
    Frames(128);
    EXPECT_EQ(t.GetLocalPosition().x, 6);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenRunnerTest, EndlessLoopsNeverComplete) {
    Transform& t = MakeObject();
    int completed = 0;
    Tween tween = Tweens::Scale(t, 2, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Seconds(30);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(completed, 0);
    // 30 s are 1920 frames and one loop takes 16.
    EXPECT_EQ(t.GetLocalScale().x, 1);  // 120 loops: an even count is back at the start
}

TEST_F(TweenRunnerTest, KillByTargetStopsWithoutCompletingAndResumesTheAwaiter) {
    Transform& t = MakeObject();
    Transform& other = MakeObject("other");
    int completed = 0;
    bool resumed = false;
    Tween tween = Tweens::LocalMoveY(t, 5, 1.0f).OnComplete([&] { ++completed; });
    Tweens::ScaleX(t, 3, 1.0f).OnComplete([&] { ++completed; });
    Tween untouched = Tweens::LocalMoveY(other, 5, 1.0f);
    Task<> waiting = AwaitTween(tween, resumed);
    Frames(16);
    const float stoppedAt = t.GetLocalPosition().y;
    // Both tweens on t are counted, and neither runs its OnComplete. The tween on the other object
    // plays on to its end.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(runner.IsTweening(t));
    EXPECT_FALSE(resumed);  // awaiters resume on the loop, not inside Kill
    Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(waiting.IsDone());
    Frames(100);
    EXPECT_EQ(t.GetLocalPosition().y, stoppedAt);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(other.GetLocalPosition().y, 5);
    EXPECT_FALSE(untouched.IsActive());
}

TEST_F(TweenRunnerTest, KillWithCompleteJumpsToTheEndAndRunsOnComplete) {
    Transform& t = MakeObject();
    int completed = 0;
    Tween delayed = Tweens::LocalMoveX(t, 5, 1.0f).SetDelay(3).OnComplete([&] { ++completed; });
    Tween endless = Tweens::ScaleY(t, 4, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Frames(10);
    // After 10 frames this one is still in its 3 s delay. Completing it skips what is left of the
    // delay and goes straight to the end value.
    delayed.Kill(true);
    endless.Kill(true);
    EXPECT_EQ(t.GetLocalPosition().x, 5);
    EXPECT_EQ(t.GetLocalScale().y, 4);  // an endless tween stops on its end value
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenRunnerTest, DestroyedTargetDropsTheTweenSilently) {
    Transform& t = MakeObject();
    Transform& other = MakeObject("other");
    int completed = 0;
    bool resumed = false;
    Tween tween = Tweens::LocalMoveX(t, 5, 1.0f).OnComplete([&] { ++completed; });
    // The lambdas do not tell the runner which object they use. Passing other as the first
    // argument ties the tween to it, which is how the tween can be dropped when the object dies.
    Tween value = Tweens::To(
        other, [&] { return other.GetLocalPosition().z; },
        [&](float z) {
            other.SetLocalPosition({0, 0, z});
        },
        1.0f, 1.0f);
    Task<> waiting = AwaitTween(tween, resumed);
    Frames(8);
    Destroy(t.GetGameObject());
    Destroy(other.GetGameObject());  // the setter would write to a dead object if the tween ran on
    Frames(2);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(value.IsActive());
    Frames(1);
    // The awaiter is released although the tween never completed, so code that waits on a tween
    // does not hang when its target is destroyed.
    EXPECT_TRUE(resumed);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenRunnerTest, OfTwoTweensOnOnePropertyTheLaterStartedWins) {
    Transform& t = MakeObject();
    // Lasts 128 frames and so outlives the second move, which starts after frame 8 and ends at
    // frame 72. Until then both write x each frame and the later one has the last word.
    Tweens::LocalMoveX(t, -3, 2.0f);
    Frames(8);
    Tweens::LocalMoveX(t, 9, 1.0f);
    Tweens::LocalMoveY(t, 2, 1.0f);  // another axis of the same vector is not disturbed
    Frames(64);
    EXPECT_EQ(t.GetLocalPosition().x, 9);
    EXPECT_EQ(t.GetLocalPosition().y, 2);
    Frames(8);
    // The first one runs on and now writes alone.
    EXPECT_NE(t.GetLocalPosition().x, 9);
}

TEST_F(TweenRunnerTest, ScaledTweenStandsStillAtTimeScaleZeroWhileAnUnscaledOneRuns) {
    Transform& scaled = MakeObject("scaled");
    Transform& unscaled = MakeObject("unscaled");
    Tweens::LocalMoveX(scaled, 1, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(unscaled, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // Both stand at 0.25 after this. 32 frames at scale 0 bring the unscaled one to 0.75, and 32
    // more at scale 0.5 count as 16 for the scaled one, taking it to 0.5. The fixture puts the
    // global time scale back to 1.
    Frames(16);
    Time::SetTimeScale(0);
    Frames(32);
    EXPECT_FLOAT_EQ(scaled.GetLocalPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(unscaled.GetLocalPosition().x, 0.75f);
    Time::SetTimeScale(0.5f);
    Frames(32);
    EXPECT_FLOAT_EQ(scaled.GetLocalPosition().x, 0.5f);
}

TEST_F(TweenRunnerTest, PausedTweenHoldsUntilPlayed) {
    Transform& t = MakeObject();
    Tween tween = Tweens::LocalMoveX(t, 1, 1.0f).SetEase(Ease::Linear);
    Frames(16);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    Frames(40);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 0.25f);
    tween.Play();
    // 16 frames before the pause and 48 after it make up the full 64; the 40 in between do not
    // count.
    Frames(48);
    EXPECT_EQ(t.GetLocalPosition().x, 1);
}

TEST_F(TweenRunnerTest, JumpPeaksAtItsPowerAboveTheStraightLineAndLandsOnTheEnd) {
    Transform& t = MakeObject("hopper", {0, 1, 0});
    Tweens::Jump(t, {4, 3, 2}, 1.5f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(32);
    EXPECT_FLOAT_EQ(t.GetPosition().x, 2);
    // Halfway along, the straight line from y 1 to y 3 is at 2, and the single hop adds its full
    // power of 1.5 there.
    EXPECT_FLOAT_EQ(t.GetPosition().y, 2 + 1.5f);
    Frames(32);
    EXPECT_EQ(t.GetPosition(), Vector3(4, 3, 2));

    // Two hops: back on the line halfway, peaks at a quarter and three quarters; a negative power dips.
    Transform& u = MakeObject("dipper");
    Tweens::LocalJump(u, {8, 0, 0}, -3, 2, 1.0f).SetEase(Ease::Linear);
    Frames(16);
    EXPECT_FLOAT_EQ(u.GetLocalPosition().y, -3);
    Frames(16);
    EXPECT_NEAR(u.GetLocalPosition().y, 0, 1e-6f);
    Frames(16);
    EXPECT_FLOAT_EQ(u.GetLocalPosition().y, -3);
}

TEST_F(TweenRunnerTest, PathPassesThroughEveryPointAtEvenSpeed) {
    Transform& t = MakeObject();
    const std::vector<Vector3> points{{0, 0, 0}, {2, 3, 0}, {4, 0, 1}, {7, 1, -2}};
    // 1024 steps of this size are exactly the path's one second, so the last trail entry is its
    // end point.
    clock.SetFrameDelta(1.0 / 1024);  // fine steps, so the trail shows where the path goes
    Tweens::Path(t, points, 1.0f).SetEase(Ease::Linear);
    std::vector<Vector3> trail;
    for (int i = 0; i < 1024; ++i) {
        Frames(1);
        trail.push_back(t.GetPosition());
    }
    EXPECT_EQ(trail.back(), points.back());
    // Just the two inner points are searched for; the last one has been compared exactly above.
    for (const Vector3& p : {points[1], points[2]}) {
        float nearest = 1e9f;
        for (const Vector3& q : trail) nearest = std::min(nearest, Vector3::Distance(p, q));
        // A frame moves about 0.012 along this path of about 12 units.
        EXPECT_LT(nearest, 0.01f) << p.x << "," << p.y << "," << p.z;
    }
    float shortest = 1e9f, longest = 0;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        float step = Vector3::Distance(trail[i - 1], trail[i]);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    // Even within a few tens of percent: between two of its ten samples per segment the walk is linear in the
    // curve parameter, so the speed still varies at the sharp turn; walking by the parameter alone, the
    // steps of this path differ 2.5 times over.
    EXPECT_LT(longest / shortest, 1.5f);
}

TEST_F(TweenRunnerTest, CurvedThreePointPathLeavesTheStraightLine) {
    // A, the midpoint raised by the curve height, B: the path bulges towards the raised point.
    Transform& t = MakeObject();
    const Vector3 a{0, 0, 0}, b{4, 0, 0};
    // Gives (2, 2, 0). The curve goes through this point, so its highest y must come out close to
    // 2.
    const Vector3 mid = (a + b) * 0.5f + Vector3{0, 1, 0} * 2.0f;
    Tweens::Path(t, {a, mid, b}, 1.0f);
    float highest = 0;
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        highest = std::max(highest, t.GetPosition().y);
    }
    EXPECT_NEAR(highest, 2, 0.01f);
    EXPECT_EQ(t.GetPosition(), b);
}

TEST_F(TweenRunnerTest, PathWithFewerThanTwoPointsIsRefused) {
    Transform& t = MakeObject();
    LogCapture log;
    Tween tween = Tweens::Path(t, {{1, 1, 1}}, 1.0f);
    // The refusal is a log message and an inactive handle, not an exception; such a handle can
    // still be used as any finished one.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(log.Contains("needs at least two points"));
}

TEST_F(TweenRunnerTest, RotateTakesTheShortWayAndDurationZeroSetsAtOnce) {
    Transform& t = MakeObject();
    t.SetLocalEulerAngles({0, 0, 350});
    // From 350 to 10 degrees the short way is 20 degrees, which passes 0 at half time. The long
    // way would be at 180 then.
    Tweens::LocalRotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Frames(32);
    EXPECT_NEAR(Quaternion::Angle(t.GetLocalRotation(), Quaternion::Euler(0, 0, 0)), 0, 0.01f);
    Frames(32);
    EXPECT_NEAR(Quaternion::Angle(t.GetLocalRotation(), Quaternion::Euler(0, 0, 10)), 0, 0.01f);

    Transform& rocket = MakeObject("rocket");
    rocket.SetEulerAngles({30, 40, 50});
    int completed = 0;
    // OnComplete is attached after the tween has been made and still runs, even with no duration
    // to wait out.
    Tweens::Rotate(rocket, {0, 0, 0}, 0).OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_NEAR(Quaternion::Angle(rocket.GetRotation(), Quaternion::Identity()), 0, 0.01f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenRunnerTest, RelativeRotationTurnsFullCircles) {
    Transform& t = MakeObject();
    // As an absolute target -360 is the orientation the object already has, so nothing would turn.
    // Relative, it is an angle to travel: half of it is -180, the same orientation as the 180
    // checked below.
    Tweens::LocalRotate(t, {0, 0, -360}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(32);
    EXPECT_NEAR(Quaternion::Angle(t.GetLocalRotation(), Quaternion::Euler(0, 0, 180)), 0, 0.01f);
    Frames(32);
    EXPECT_NEAR(Quaternion::Angle(t.GetLocalRotation(), Quaternion::Identity()), 0, 0.01f);
}

TEST_F(TweenRunnerTest, LocalRotateByStacksWithOtherRotations) {
    Transform& t = MakeObject();
    Tweens::LocalRotateBy(t, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    // Each of the two adds its own turn to the rotation instead of writing an absolute one. Had
    // one overwritten the other, 180 + 90 would not show at frame 32. The tolerance is wider here
    // because many small turns are added up.
    Tweens::LocalRotateBy(t, {0, 90, 0}, 0.5f);
    Frames(16);
    Frames(16);  // 180 + 90
    EXPECT_NEAR(Quaternion::Angle(t.GetLocalRotation(), Quaternion::Euler(0, 270, 0)), 0, 0.05f);
    Frames(32);  // 360 + 90
    EXPECT_NEAR(Quaternion::Angle(t.GetLocalRotation(), Quaternion::Euler(0, 90, 0)), 0, 0.05f);
}

TEST_F(TweenRunnerTest, RelativeMoveAndPerAxisScale) {
    Transform& t = MakeObject("thing", {1, 1, 1});
    t.SetLocalScale({2, 2, 2});
    Tweens::LocalMove(t, {1, -2, 0}, 0.5f).SetRelative();
    // Writes x alone, so y and z keep their 2; the uniform scale further down sets all three.
    Tweens::ScaleX(t, 0.5f, 0.5f);
    Frames(32);
    EXPECT_EQ(t.GetLocalPosition(), Vector3(2, -1, 1));
    EXPECT_EQ(t.GetLocalScale(), Vector3(0.5f, 2, 2));
    Tweens::Scale(t, 3, 0.5f);
    Frames(32);
    EXPECT_EQ(t.GetLocalScale(), Vector3(3, 3, 3));
}

TEST_F(TweenRunnerTest, ValueTweensWriteThroughTheirSetters) {
    Transform& owner = MakeObject();
    Color tint{1, 0.5f, 0.25f, 1};
    Vector2 anchored{10, 20};
    float fill = 0;
    Tweens::ToAlpha(
        owner, [&] { return tint; }, [&](Color c) { tint = c; }, 0, 0.5f);
    // Axes::Y limits the tween to y, so the 0 given for x is ignored and x stays at 10.
    Tweens::To(
        owner, [&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{0, -40}, 0.5f, Axes::Y);
    Tweens::To(
        owner, [&] { return fill; }, [&](float f) { fill = f; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear);
    Frames(16);
    EXPECT_FLOAT_EQ(fill, 0.5f);
    Frames(16);
    EXPECT_EQ(tint, Color(1, 0.5f, 0.25f, 0));  // only alpha moved
    EXPECT_EQ(anchored, Vector2(10, -40));
    EXPECT_EQ(fill, 1);

    std::vector<float> seen;
    Tweens::Float(3, 5, 0.25f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(20);
    // 0.25 s are 16 frames with one setter call each; the 4 extra frames add none. seen[7] belongs
    // to the 8th frame, halfway: 3 + 2 * 0.5 = 4.
    ASSERT_EQ(seen.size(), 16u);
    EXPECT_FLOAT_EQ(seen[7], 4);
    EXPECT_EQ(seen.back(), 5);
}

TEST_F(TweenRunnerTest, StaleHandleIsSafeAfterItsSlotIsReused) {
    Transform& t = MakeObject();
    Tween first = Tweens::LocalMoveX(t, 1, 0.1f);
    Frames(10);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tweens::LocalMoveX(t, 7, 0.5f);
    // The test means nothing unless the slot really is reused, hence the assertion. The index is
    // equal, yet the old handle must not pass for the new one.
    ASSERT_EQ(second.Id().index, first.Id().index);  // the same slot
    // If any of these reached the second tween, it would be delayed, paused or killed and could
    // not arrive at 7 in 32 frames.
    first.SetDelay(10).SetLoops(-1).Pause();
    first.Kill();
    EXPECT_TRUE(second.IsPlaying());
    Frames(32);
    EXPECT_EQ(t.GetLocalPosition().x, 7);
    // A handle that never had a tween accepts chained calls too and just stays inactive.
    Tween empty;
    EXPECT_FALSE(empty.SetEase(Ease::OutBack).IsActive());
}

TEST_F(TweenRunnerTest, KillByIdAndKillAllAreScoped) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    Tween tagged = Tweens::LocalMoveX(a, 1, 1.0f).SetId(7);
    Tween other = Tweens::LocalMoveX(b, 1, 1.0f).SetId(8);
    EXPECT_EQ(Tweens::KillById(7), 1);
    EXPECT_FALSE(tagged.IsActive());
    EXPECT_TRUE(other.IsActive());
    Tweens::LocalMoveY(a, 1, 1.0f);
    // The two are other and the new move on a; the tween killed by its id is not counted again.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenRunnerTest, CallbacksMayMakeAndKillTweensWhileTheRunnerPlays) {
    Transform& t = MakeObject();
    Transform& victim = MakeObject("victim");
    Tween doomed = Tweens::LocalMoveX(victim, 1, 1.0f);
    Tween follow;
    Tweens::LocalMoveX(t, 1, 0.25f).OnComplete([&] {
        doomed.Kill();
        Tweens::KillAll();  // kills nothing being completed: this one is finished already
        // Made after KillAll, so it survives; the other order would kill it as well. follow is
        // declared outside the lambda because the callback writes to it long after the tween was
        // set up.
        follow = Tweens::LocalMoveX(t, 2, 0.25f);
    });
    Frames(16);
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_TRUE(follow.IsActive());
    Frames(16);
    EXPECT_EQ(t.GetLocalPosition().x, 2);
}

TEST_F(TweenRunnerTest, ThrowingCallbackIsLoggedAndOthersRunOn) {
    Transform& t = MakeObject();
    LogCapture log;
    Tweens::LocalMoveX(t, 1, 0.1f).OnComplete([] { throw std::runtime_error("broken callback"); });
    Tweens::LocalMoveY(t, 1, 0.2f);
    // The throwing callback is due at frame 7 and the second move ends at frame 13. Reaching the
    // lines below shows that the exception did not leave the frame loop either.
    Frames(16);
    EXPECT_TRUE(log.Contains("broken callback"));
    EXPECT_EQ(t.GetLocalPosition().y, 1);
}

TEST_F(TweenRunnerTest, PoolGrowsPastItsCapacityAndEveryTweenStillLands) {
    const std::size_t capacity = runner.Capacity();
    std::vector<Transform*> objects;
    std::vector<Tween> tweens;
    // Fills the pool and goes 40 beyond it, so it grows while tweens are live. Each target value
    // is different, so a tween mixed up by the growth would land on the wrong number.
    for (std::size_t i = 0; i < capacity + 40; ++i) {
        objects.push_back(&MakeObject());
        tweens.push_back(Tweens::LocalMoveZ(*objects.back(), static_cast<float>(i), 0.5f));
    }
    EXPECT_GT(runner.Capacity(), capacity);
    EXPECT_EQ(runner.ActiveCount(), capacity + 40);
    Frames(32);
    for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->GetLocalPosition().z, float(i));
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenRunnerTest, SceneUnloadKillsItsTweensAtOnceAndResumesAwaiters) {
    Transform& inScene = MakeObject("in scene");
    Transform& kept = MakeObject("kept");
    // Takes the object out of the scene's fate, so its tween has to survive the change of scene.
    DontDestroyOnLoad(kept.GetGameObject());
    int completed = 0;
    bool resumed = false;
    Tween doomed = Tweens::LocalMoveX(inScene, 1, 1.0f).OnComplete([&] { ++completed; });
    float value = 0;
    // A plain value tween has no object of its own. SetTarget binds it to one, so that it ends
    // with the scene like the others.
    Tween bound = Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetTarget(inScene.GetGameObject());
    Tween survivor = Tweens::LocalMoveX(kept, 1, 1.0f);
    Task<> waiting = AwaitTween(doomed, resumed);
    Frames(4);
    scenes.LoadScene("B");
    Frames(1);  // unloads at the end of this frame, before any Tweens phase could see the dead target
    EXPECT_FALSE(doomed.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_TRUE(survivor.IsActive());
    Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(completed, 0);
    Frames(64);
    EXPECT_EQ(kept.GetLocalPosition().x, 1);
}

TEST_F(TweenRunnerTest, AwaitingAFinishedOrEmptyHandleCompletesAtOnce) {
    bool resumedEmpty = false;
    // There is nothing to wait for, so the coroutine runs through within this call and no frame is
    // needed.
    Task<> waiting = AwaitTween(Tween{}, resumedEmpty);
    EXPECT_TRUE(resumedEmpty);
    Transform& t = MakeObject();
    bool resumed = false;
    Tween tween = Tweens::LocalMoveX(t, 1, 0.25f);
    Task<> later = AwaitTween(tween, resumed);
    Frames(16);
    EXPECT_FALSE(resumed);  // completed in this frame's Tweens phase; resumes in the next Tasks phase
    Frames(1);
    EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace engine
