// Match objects: the press-and-release rules through the pointer pick, the flight into a slot, the bar
// scale, and the slots' own rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/game/gameplay/MatchFixture.h"

namespace {

using namespace gameplay_test;

// Puts the pointer over obj (or nothing) and runs one frame of the given pointer event.
void Point(MatchFixture& f, MatchObject* obj) {
    // Swaps only the answer the pick will give; the caller still queues the pointer event and
    // steps the loop. A null obj leaves the Ref empty, so NamedPick returns nullopt, the same as a
    // ray that hits nothing.
    f.pick.target = obj ? Ref<GameObject>(obj->GetGameObject()) : Ref<GameObject>();
}

// Press and release are two separate frames. The press only arms the object, with isClick and the
// outline on and clicked still false. The release taps it, and the bar's list holds it in that
// same frame, long before the flight lands.
TEST(MatchObjectInput, PressAndReleaseOverTheObjectTapsIt) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    Point(f, &a);
    Input::QueuePointerDown({10, 10});
    f.Step();
    EXPECT_TRUE(a.isClick);
    EXPECT_TRUE(a.matchObjectOutLine->IsEnabled());
    EXPECT_FALSE(a.clicked);
    Input::QueuePointerUp({10, 10});
    f.Step();
    EXPECT_TRUE(a.clicked);
    EXPECT_FALSE(a.matchObjectOutLine->IsEnabled());
    EXPECT_EQ(f.bar->listMatchObject.size(), 1u);
}

TEST(MatchObjectInput, APressSlidingToAnotherObjectTapsThatOne) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    MatchObject& b = f.Object("ball");
    Point(f, &a);
    Input::QueuePointerDown({10, 10});
    f.Step(3);
    Point(f, &b);
    // The pointer is still down and no second press is queued, so the change of pick alone has to
    // move isClick from a to b.
    f.Step(10);
    EXPECT_FALSE(a.isClick);
    EXPECT_FALSE(a.isMouseOver);
    EXPECT_TRUE(b.isClick);
    Input::QueuePointerUp({10, 10});
    f.Step();
    EXPECT_FALSE(a.clicked);
    EXPECT_TRUE(b.clicked);
    // Eleven frames have run since the pointer left a, so its scale must be back at the resting
    // value that Start gives it.
    EXPECT_NEAR(a.GetTransform().GetLocalScale().x, GameManager::MAX_SCALE_MATH_OBJECT, 1e-3f);
}

TEST(MatchObjectInput, AReleaseAwayFromTheObjectDisarmsItForGood) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    Point(f, &a);
    Input::QueuePointerDown({10, 10});
    f.Step(2);
    // The pick stops naming it without an exit call reaching it first (the pointer went over the UI).
    GameFlags::isEndGame = true;
    // With isEndGame raised for this one frame, losing the pick does not clear isClick. The
    // release below therefore meets an object that is still armed but no longer under the pointer.
    Point(f, nullptr);
    f.Step();
    GameFlags::isEndGame = false;
    ASSERT_TRUE(a.isClick);
    Input::QueuePointerUp({10, 10});
    f.Step();
    EXPECT_FALSE(a.clicked) << "only the object under the pointer at the release is tapped";
    EXPECT_FALSE(a.isClick);
    EXPECT_FALSE(a.isMouseOver);
}

TEST(MatchObjectInput, APressWhileTheBarIsFullNeitherArmsNorTaps) {
    MatchFixture f(3);
    MatchObject* full[] = {&f.Object("apple"), &f.Object("ball"), &f.Object("cherry")};
    MatchObject& d = f.Object("pear");
    // Each call adds to the bar's list at once, so three calls fill three slots without waiting
    // for the flights. The three types differ, so no merge can free a slot before the press.
    for (MatchObject* o : full) o->ClickMoveToBox(false);
    Point(f, &d);
    Input::QueuePointerDown({10, 10});
    f.Step(2);
    EXPECT_FALSE(d.isClick);
    Input::QueuePointerUp({10, 10});
    f.Step();
    EXPECT_FALSE(d.clicked);
}

TEST(MatchObjectInput, NoTapOnceTheLevelHasEnded) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    // The call below bypasses the pointer, so the refusal has to come from ClickMoveToBox itself.
    GameFlags::isEndGame = true;
    a.ClickMoveToBox(true);
    EXPECT_FALSE(a.clicked);
    EXPECT_TRUE(f.bar->listMatchObject.empty());
}

TEST(MatchObjectMotion, TheFlightFromTheBoardIsAnArcThatNeverPassesTheSlot) {
    MatchFixture f;
    MatchObject& a = f.Object("apple", {2, 1.2f, 1.5f});
    const Vector3 start = a.GetTransform().GetPosition();
    a.ClickMoveToBox(false);
    const Vector3 end = f.Slot(0).GetCenterPos();
    // The start lies on the positive x side of slot 0, so a correct flight only lowers x; lastX
    // carries the previous frame's value to catch any step back.
    float lastX = start.x;
    int frames = 0;
    // The cap of 60 frames keeps a flight that does not land from hanging the test; it then fails
    // the upper bound below.
    while (!a.isInBoard && frames < 60) {
        f.Step();
        ++frames;
        if (a.isInBoard) break;  // the landing bump dips on purpose
        const Vector3 p = a.GetTransform().GetPosition();
        EXPECT_GE(p.y, end.y - 1e-4f);
        EXPECT_GE(p.z, end.z - 1e-4f);
        EXPECT_LE(p.x, lastX + 1e-4f) << "x runs one way, to the slot";
        EXPECT_GE(p.x, end.x - 1e-4f);
        lastX = p.x;
    }
    // 0.35 s of flight, then the landing steps.
    EXPECT_GE(frames, 21);
    // 0.35 s at 60 frames a second is 21 frames, which leaves up to four for the landing steps.
    EXPECT_LE(frames, 25);
    EXPECT_NEAR(a.GetTransform().GetPosition().x, end.x, 1e-3f);
    // Once in the bar the object is out of the simulation: a kinematic body is not moved by
    // gravity or contacts, and without its collider nothing can bump into it.
    EXPECT_TRUE(a.rigidbody->IsKinematic());
    EXPECT_FALSE(a.meshCollider->IsEnabled());
    // isInBoard is set before the scale has settled, so the shrink to minScale gets another 0.3 s.
    f.StepSeconds(0.3f);
    EXPECT_NEAR(a.GetTransform().GetLocalScale().x, a.minScale, 1e-3f);
}

TEST(MatchObjectMotion, OffsetAndBezierOfTheArc) {
    const Vector3 start{2, 1, 1}, end{-1, 0.5f, -3.5f};
    // The offset is relative to the start, so the control point is start + offset = (0.5, 4, 1.9).
    // Its x is half the way to the end: (-1 - 2) / 2 = -1.5.
    const Vector3 offset = MatchObject::CalculateOffset(start, end);
    EXPECT_FLOAT_EQ(offset.x, -1.5f);
    EXPECT_FLOAT_EQ(offset.y, 3.0f);
    EXPECT_FLOAT_EQ(offset.z, 0.9f);
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25, so x = 0.25 * 2 + 0.5 * 0.5 + 0.25 *
    // -1 = 0.5.
    const Vector3 mid = MatchObject::EvaluateBezier(start, start + offset, end, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.5f) << "the control point's x lies midway";
    const Vector3 atEnd = MatchObject::EvaluateBezier(start, start + offset, end, 1.0f);
    EXPECT_FLOAT_EQ(atEnd.z, end.z);
}

TEST(MatchObjectMotion, AMoveLeftHopsOverEverySlot) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    a.ClickMoveToBox(false);
    // The first flight must be over before the test starts moves of its own on the same object.
    f.StepSeconds(0.5f);
    ASSERT_TRUE(a.isInBoard);
    // Rightwards: one jump over the given time.
    a.FlyToTarget(f.Slot(3), MatchObject::FlyType::BasedToBased, nullptr, 0.2f).Forget();
    f.StepSeconds(0.3f);
    ASSERT_FALSE(a.isMoving);
    EXPECT_EQ(a.currentPlaneBoxIndex, 3);
    // Going left from slot 3 to slot 0 takes 3 * 0.12 = 0.36 s, whatever duration is passed: still
    // moving after 0.3 s, finished by 0.5 s.
    a.FlyToTarget(f.Slot(0), MatchObject::FlyType::BasedToBased, nullptr, 0.2f).Forget();
    f.StepSeconds(0.3f);
    EXPECT_TRUE(a.isMoving) << "three hops of 0.12 s, not one jump of 0.2 s";
    f.StepSeconds(0.2f);
    EXPECT_FALSE(a.isMoving);
    EXPECT_EQ(a.currentPlaneBoxIndex, 0);
    EXPECT_NEAR(a.GetTransform().GetPosition().x, f.Slot(0).GetCenterPos().x, 1e-3f);
}

TEST(MatchObjectSetup, BarScaleFromTheModelHeight) {
    MatchFixture f;
    struct Case {
        float height, fix, minScale;
    };
    // A fix of -1 lets the height decide, while 0 is a valid override and gives a scale of 0. The
    // result does not simply fall with height: it is 0.37 at 1.5 but 0.45 at 2.0, so both sides of
    // that step are covered.
    const Case cases[] = {
        {1.0f, -1, 0.55f}, {1.5f, -1, 0.37f}, {2.0f, -1, 0.45f}, {2.5f, -1, 0.35f}, {1.0f, 0, 0.0f},
    };
    for (const Case& k : cases) {
        MatchObject& o = f.Object("apple");
        // Start left the root at its board scale, which would multiply into the measured height.
        // With the root at one, the unit box in the child is exactly k.height tall.
        o.GetTransform().SetLocalScale(Vector3::One());
        o.GetTransform().GetChild(0).SetLocalScale(Vector3::One() * k.height);
        o.fixMinScale = k.fix;
        // Object() has already measured the 0.6 body, so the height and scale must be computed
        // again after the change.
        o.CaculateModelHeight();
        EXPECT_FLOAT_EQ(o.modelHeight, k.height);
        EXPECT_NEAR(o.minScale, k.minScale, 1e-6f) << "height " << k.height;
        EXPECT_FLOAT_EQ(o.currentHeight, k.height);
    }
}

TEST(MatchObjectSetup, StartHangsTheObjectAndPhysicsLetsItFall) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    // The root was created as "apple(Clone)", so the type is its name without the suffix.
    EXPECT_EQ(a.type, "apple");
    EXPECT_FALSE(a.rigidbody->UsesGravity());
    EXPECT_TRUE(a.rigidbody->IsRotationFrozen());
    EXPECT_FLOAT_EQ(a.GetTransform().GetLocalScale().x, GameManager::MAX_SCALE_MATH_OBJECT);
    // The fixture never starts the session, so the test raises the signal that releases the
    // hanging objects.
    f.session->onEnablePhysic.Invoke();
    EXPECT_TRUE(a.rigidbody->UsesGravity());
    EXPECT_FALSE(a.rigidbody->IsRotationFrozen());
}

TEST(PlaneBoxRules, HtmlColours) {
    const Color warm = PlaneBox::HexToRGB("#FFCEA0");
    EXPECT_NEAR(warm.r * 255, 255, 1e-3f);
    EXPECT_NEAR(warm.g * 255, 206, 1e-3f);
    EXPECT_NEAR(warm.b * 255, 160, 1e-3f);
    EXPECT_FLOAT_EQ(warm.a, 1);
    // The short form doubles each digit, alpha included: 8 becomes 0x88, which is 136 of 255.
    EXPECT_FLOAT_EQ(PlaneBox::HexToRGB("#00f8").a, 0x88 / 255.0f);
    LogCapture log;
    const Color bad = PlaneBox::HexToRGB("FFCEA0");
    EXPECT_TRUE(log.Contains("Invalid hex color format: FFCEA0"));
    // Malformed text gives opaque white, hence a channel sum of 4. A right length with a bad digit
    // ends the same way: green below is 1, not 0x34 / 255.
    EXPECT_FLOAT_EQ(bad.r + bad.g + bad.b + bad.a, 4);
    EXPECT_FLOAT_EQ(PlaneBox::HexToRGB("#12345g").g, 1);
}

TEST(PlaneBoxRules, AnObjectWithinHalfAUnitAlongXIsPlaced) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    PlaneBox& slot = f.Slot(0);
    slot.ApplyObject(a);
    const Vector3 p = slot.GetTransform().GetPosition();
    // Only x counts: 3 units off in y and 2 in z still pass. The limit itself is excluded, as the
    // next position, 0.5 away, shows.
    a.GetTransform().SetPosition({p.x + 0.49f, p.y + 3, p.z + 2});
    EXPECT_TRUE(slot.IsTruePosition());
    a.GetTransform().SetPosition({p.x - 0.5f, p.y, p.z});
    EXPECT_FALSE(slot.IsTruePosition());
    slot.ResetBox();
    EXPECT_EQ(slot.planeBoxState, PlaneBoxState::Empty);
}

TEST(PlaneBoxRules, TheWarningBlinksOnceAndFadesOut) {
    MatchFixture f;
    PlaneBox& slot = f.Slot(6);
    slot.ShowNhapNhay().Forget();
    slot.ShowNhapNhay().Forget();
    // The second call found the blink already running and added nothing; a restart on top would
    // raise the count.
    EXPECT_EQ(TweenRunner::Current()->ActiveCount(), 2u) << "one sequence and its fade";
    f.StepSeconds(0.5f);
    EXPECT_GT(slot.sprSlotWarning->GetColor().a, 0.1f);
    slot.HideNhapNhay();
    // The flag drops at once, while the sprite still needs a moment to fade to zero.
    EXPECT_FALSE(slot.isShowingNhapNhay);
    f.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(slot.sprSlotWarning->GetColor().a, 0);
}

}  // namespace
