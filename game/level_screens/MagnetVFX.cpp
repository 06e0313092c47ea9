/*
 * Plays the magnet's effect once: the icon pops up and swings while vfx runs, then shrinks and
 * returns to its place. With an icon this takes about 0.2 + 1 + 0.2 = 1.4 seconds, and usingMagnet
 * on BoostController is set meanwhile.
 */
#include "game/level_screens/MagnetVFX.h"

#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/level_screens/BoostController.h"

void MagnetVFX::Start() {
    // Remembered before the first move, since ShowVFX shifts the icon and puts it back here.
    if (icon) oldIconPos = icon->GetPosition();
}

engine::Task<void> MagnetVFX::ShowVFX() {
    engine::Ref<MagnetVFX> self(this);
    // Set before the first wait: a second booster tapped in the same frame is refused.
    if (BoostController* c = BoostController::instance.Get()) c->usingMagnet = true;
    if (engine::Transform* t = icon.Get()) {
        t->GetGameObject().SetActive(true);
        // Not awaited, so it runs alongside the scaling, which lasts the same 0.2 seconds.
        engine::Tweens::LocalMove(*t, {0.6f, 5, 0.3f}, 0.2f);
        co_await engine::Tweens::Scale(*t, 0.9f, 0.2f).SetEase(engine::Ease::OutBack).AwaitCompletion();
        if (!self) co_return;
        if (icon)
            swing = engine::Tweens::LocalRotate(*icon, {0, 0, 12}, 0.25f)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (vfx) vfx->SetActive(true);
    co_await engine::Delay(1000);
    if (!self) co_return;
    if (vfx) vfx->SetActive(false);
    // The swing loops without end, so it has to be stopped before the rotation is reset below.
    swing.Kill();
    if (engine::Transform* t = icon.Get()) co_await engine::Tweens::Scale(*t, 0.0f, 0.2f).AwaitCompletion();
    if (!self) co_return;
    if (engine::Transform* t = icon.Get()) {
        t->GetGameObject().SetActive(false);
        t->SetPosition(oldIconPos);
        t->SetLocalRotation(engine::Quaternion::Identity());
    }
    if (BoostController* c = BoostController::instance.Get()) c->usingMagnet = false;
    GetGameObject().SetActive(false);
}
