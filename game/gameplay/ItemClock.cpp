/*
 * Flies the tapped clock to the HUD timer in a straight line and then credits its seconds to the
 * match data and to the countdown, where these exist. Both are reached through shared links that
 * may be unset, so the clock also works without them.
 */
#include "game/gameplay/ItemClock.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/VibrationController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/gameplay/MatchObject.h"

engine::Task<void> ItemClock::Active(int time) {
    engine::Ref<ItemClock> self(this);
    // Physics would otherwise pull against the tween.
    if (MatchObject* m = GetGameObject().GetComponent<MatchObject>()) m->DisablePhysics();
    engine::Transform& t = GetTransform();
    const engine::Vector3 destination =
        LevelHudLink::timerTarget ? LevelHudLink::timerTarget() : t.GetPosition();
    engine::Tweens::Rotate(t, {-90, -90, -90}, 0.275f);
    ActiveTrail(true);
    co_await engine::Tweens::Move(t, destination, 0.35f).SetEase(engine::Ease::Linear).AwaitCompletion();
    // The level may close during the flight.
    if (!self) co_return;
    if (GameManager* manager = GameManager::instance.Get())
        if (manager->eventData_Match.ExtraTime) *manager->eventData_Match.ExtraTime += time;
    if (LevelHudLink::addSeconds) LevelHudLink::addSeconds(time);
    GetGameObject().SetActive(false);
    VibrationController::Haptic();
}

void ItemClock::ActiveTrail(bool isActive) {
    if (trail) trail->SetActive(isActive);
}
