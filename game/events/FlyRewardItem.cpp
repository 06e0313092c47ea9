/*
 * Animates one token from where it stands to a target, in two stages: a swell on the spot, then a
 * jump with the shrink, turn and sound alongside. References are tested again after each wait in
 * the flight, as the token or target may be destroyed meanwhile.
 */
#include "game/events/FlyRewardItem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"

void FlyRewardItem::SetItemCount(const std::string& count) {
    if (engine::Text* text = txtCount.Get()) text->SetText(count);
}

namespace {
// A separate task, so the sound's delay doesn't hold up the jump.
engine::Task<void> PlayLater(SfxClip clip, int delayMs) {
    co_await engine::Delay(delayMs);
    if (SoundController* sound = SoundController::instance.Get()) sound->LoadAddressableSFX(clip).Forget();
}
}  // namespace

engine::Task<void> FlyRewardItem::FlytoTarget(engine::Transform& target, float scaleTo, float flyTime,
                                              float jumPower, bool isRoatte,
                                              std::function<void()> onMoveComplete, SfxClip sfxClip) {
    engine::Ref<FlyRewardItem> self(this);
    engine::Ref<engine::Transform> destination(target);
    engine::Transform& t = GetTransform();
    // Ends tweens left from an earlier flight, which would fight over the same scale and position.
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, scaleTo, 0.4f).SetEase(engine::Ease::OutBack, 2);
    // The swell takes 400 ms, so the token rests for 150 ms before it leaves.
    co_await engine::Delay(550);
    // If either is gone before take-off, the task ends without calling onMoveComplete.
    if (!self || !destination) co_return;
    if (isRoatte) engine::Tweens::LocalRotateBy(t, {0, 0, 270}, flyTime).SetEase(engine::Ease::Linear);
    engine::Tweens::Scale(t, scaleTo - 0.5f, flyTime);
    if (sfxClip != SfxClip::none) PlayLater(sfxClip, 80).Forget();
    // Canvas units to pixels: the overlay root's scale.
    const float unit = t.Root().GetLossyScale().y;
    engine::Vector3 end = destination->GetPosition();
    end.z = 0;
    // With jumPower 2 and a root scale of 0.5 the arc is 2 * 100 * 0.5 = 100 pixels high.
    engine::Task<> jump = engine::Tweens::Jump(t, end, jumPower * 100 * unit, 1, flyTime)
                              .SetEase(engine::Ease::InBack, 0.2f)
                              .AwaitCompletion();
    co_await jump;
    if (!self) co_return;
    // A target lost in mid-flight costs just the landing effect; the callback still runs.
    if (destination)
        if (auto* landing = destination->GetComponent<DestinationOfFlyObject>()) landing->Explosion();
    if (onMoveComplete) onMoveComplete();
    VibrationController::Haptic();
}
