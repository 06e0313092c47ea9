/*
 * Moves an item to its place: OnEnable hides it, the Show methods pop it in, and a flight carries
 * it off. Two flights swell the item and then move x and y with separate tweens, whose differing
 * easings can bend the path; the third steps along a quadratic curve frame by frame. Flights are
 * coroutines that check after their waits whether the component still exists and stop if it does
 * not. OnEnable also stores the position that ResetPosition returns to.
 */
#include "game/foundation/FlyObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/BezierUtils.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"

using engine::Ease;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

void FlyObject::OnEnable() {
    // With this flag set the item keeps its look and scale, and oldPos is not refreshed, so
    // ResetPosition uses whatever it held before.
    if (useFlyFuncOnly) return;
    if (!itemSprite) itemSprite = GetComponent<engine::SpriteRenderer>();
    SetSpriteAlpha(0);
    GetTransform().SetLocalScale(Vector3{0, 0, 0});
    oldPos = GetTransform().GetPosition();
}

void FlyObject::RemapReferences(const engine::CloneMap& map) {
    map.Remap(itemSprite);
    map.Remap(txtCount);
    map.Remap(flyTrail);
}

void FlyObject::SetSpriteAlpha(float alpha) {
    if (engine::SpriteRenderer* s = itemSprite.Get()) s->SetColor(s->GetColor().WithAlpha(alpha));
}

// --- appearing -------------------------------------------------------------------------------------------

engine::Task<void> FlyObject::PopIn(float toScale, float overshoot) {
    if (engine::SpriteRenderer* s = itemSprite.Get()) {
        engine::Ref<engine::SpriteRenderer> sprite(s);
        // Nothing here waits for the fade, only for the scale tween of the same 0.25 s, so it
        // reaches the renderer through a reference checked on each use.
        Tweens::ToAlpha(
            *s, [sprite] { return sprite ? sprite->GetColor() : engine::Color::White(); },
            [sprite](engine::Color c) {
                if (sprite) sprite->SetColor(c);
            },
            1.0f, 0.25f);
    }
    if (engine::ParticleSystem* trail = flyTrail.Get()) trail->Play();
    Tween pop = Tweens::Scale(GetTransform(), toScale, 0.25f);
    pop.SetEase(Ease::OutBack, overshoot);
    engine::Task<> popped = pop.AwaitCompletion();
    co_await popped;
}

engine::Task<void> FlyObject::Show(std::string count) {
    // The "x" is added here, so "5" shows as "x5"; SetItemCount writes its text as given.
    if (engine::WorldText* label = txtCount.Get()) label->SetText("x" + count);
    engine::Task<> pop = PopIn(1.0f, engine::kDefaultOvershoot);
    co_await pop;
}

engine::Task<void> FlyObject::ShowLikeItem(std::string iconPath) {
    engine::Ref<FlyObject> self(this);
    std::shared_ptr<engine::Sprite> sprite = co_await AddressablesManager::Load<engine::Sprite>(iconPath);
    // The load may outlast the object, so no member is touched before this check.
    if (!self) co_return;
    if (!itemSprite) itemSprite = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* s = itemSprite.Get()) s->SetSprite(std::move(sprite));
    engine::Task<> pop = PopIn(1.25f, 3.0f);
    co_await pop;
}

// --- flights ---------------------------------------------------------------------------------------------

engine::Task<void> FlyObject::FlytoTarget(engine::Transform& target, float flyTime) {
    engine::Ref<FlyObject> self(this);
    engine::Ref<engine::Transform> destination(target);
    engine::Transform& t = GetTransform();
    // Stops a pop-in or earlier move still running on this transform, which would compete with the
    // swell.
    Tweens::Kill(t);

    Tween swell = Tweens::Scale(t, 1.2f, 0.35f);
    engine::Task<> swelled = swell.AwaitCompletion();
    co_await swelled;
    co_await engine::Delay(50);
    if (!self) co_return;
    // The target may have been destroyed during the swell and the pause, so it is checked before
    // its position is read.
    if (!destination) {
        engine::Log::Write("FlytoTarget: the target of " + GetName() +
                           " is gone; the item stays where it is");
        co_return;
    }

    Tweens::Scale(t, 0.75f, flyTime);
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_boosters_bounce, SoundExtension::mp3, 0).Forget();
    // Read once at take-off: a target that moves during the flight is not followed.
    const Vector3 to = destination->GetPosition();
    Tweens::MoveY(t, to.y, flyTime).SetEase(Ease::InBack, 0.1f);
    // Both moves last flyTime, so waiting for x alone covers y as well.
    Tween moveX = Tweens::MoveX(t, to.x, flyTime);
    engine::Task<> moved = moveX.AwaitCompletion();
    co_await moved;
    if (!self) co_return;

    // Checked again after the flight. A target without a landing component gets neither the haptic
    // nor the bump.
    if (destination)
        if (auto* landing = destination->GetComponent<DestinationOfFlyObject>()) {
            VibrationController::Haptic();
            landing->Explosion();
        }
    if (engine::ParticleSystem* trail = flyTrail.Get()) trail->Stop();
}

// Like FlytoTarget, but toward a fixed point and with the caller's easings. No landing component
// is looked up, so the haptic comes on each completed flight, and the item is not shrunk on the
// way.
engine::Task<void> FlyObject::FlyToPosition(Vector3 target, Ease easeX, Ease easeY, float overShootX,
                                            float overShootY, float flyTime) {
    engine::Ref<FlyObject> self(this);
    engine::Transform& t = GetTransform();
    Tween swell = Tweens::Scale(t, 1.2f, 0.35f);
    engine::Task<> swelled = swell.AwaitCompletion();
    co_await swelled;
    if (!self) co_return;
    Tweens::MoveY(t, target.y, flyTime).SetEase(easeY, overShootY);
    Tween moveX = Tweens::MoveX(t, target.x, flyTime);
    moveX.SetEase(easeX, overShootX);
    engine::Task<> moved = moveX.AwaitCompletion();
    co_await moved;
    if (!self) co_return;
    VibrationController::Haptic();
    if (engine::ParticleSystem* trail = flyTrail.Get()) trail->Stop();
}

engine::Task<void> FlyObject::FlyToPos(Vector3 target, float flyTime, std::function<void()> onMoveDone) {
    return FlyToPositionAsync(target, flyTime, std::move(onMoveDone));
}

engine::Task<void> FlyObject::FlyToPositionAsync(Vector3 target, float flyTime,
                                                 std::function<void()> onMoveDone) {
    engine::Ref<FlyObject> self(this);
    const Vector3 startPoint = GetTransform().GetPosition();
    const Vector3 endPoint = target;
    // The control point lies above the midpoint by half the distance. From (0,0) to (4,0) it is
    // (2,2), and the curve peaks at y = 1 halfway, since a quadratic curve rises only half way to
    // its control point.
    const Vector3 controlPoint =
        (startPoint + endPoint) * 0.5f + Vector3{0, 1, 0} * (Vector3::Distance(startPoint, endPoint) * 0.5f);
    float t = 0;
    while (t < 1) {
        // Each frame adds its share of the flight: 0.02 s of 0.5 s moves t by 0.04. The clamp
        // keeps a long frame from passing the end, and a flyTime of 0 or below skips the division
        // and jumps there at once.
        t = flyTime > 0 ? std::clamp(t + engine::Time::DeltaTime() / flyTime, 0.0f, 1.0f) : 1.0f;
        GetTransform().SetPosition(GetPoint(startPoint, controlPoint, endPoint, t));
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // Sets the exact end point, free of rounding from the curve, before the callback runs. If the
    // object goes during the flight, the callback is not called.
    GetTransform().SetPosition(target);
    VibrationController::Haptic();
    if (onMoveDone) onMoveDone();
}

void FlyObject::ResetPosition() {
    GetTransform().SetPosition(oldPos);
}

Vector3 FlyObject::GetPoint(Vector3 startPoint, Vector3 controlPoint, Vector3 endPoint, float t) {
    return BezierUtils::QuadraticPoint(startPoint, controlPoint, endPoint, t);
}

void FlyObject::SetItemCount(const std::string& count) {
    if (engine::WorldText* label = txtCount.Get()) label->SetText(count);
}
