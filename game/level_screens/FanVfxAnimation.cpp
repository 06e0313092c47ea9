/*
 * Runs the fan visual once as a coroutine: it raises usingFan, drifts the object, waits 2 s, then
 * undoes all of it and deactivates itself.
 */
#include "game/level_screens/FanVfxAnimation.h"

#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/level_screens/BoostController.h"

engine::Task<void> FanVfxAnimation::ShowFanVfx() {
    engine::Ref<FanVfxAnimation> self(this);
    engine::Transform& t = GetTransform();
    oldPos = t.GetLocalPosition();
    if (BoostController* c = BoostController::instance.Get()) c->usingFan = true;
    if (vfxFan) vfxFan->SetActive(true);
    engine::Tweens::LocalMoveZ(t, oldPos.z + 0.5f, 1.25f);
    co_await engine::Delay(2000);
    if (!self) co_return;
    if (BoostController* c = BoostController::instance.Get()) c->usingFan = false;
    if (vfxFan) vfxFan->SetActive(false);
    // Killed before the position is restored, so no tween can move the object off oldPos.
    engine::Tweens::Kill(t);
    GetGameObject().SetActive(false);
    t.SetLocalPosition(oldPos);
}
