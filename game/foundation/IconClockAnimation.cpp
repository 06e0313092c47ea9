/*
 * Offers two independent ways to tick the same hand: RunHandClock advances the zAngle field once
 * per call, while StartAnimation keeps a local angle and repeats each second until the object is
 * gone or inactive.
 */
#include "game/foundation/IconClockAnimation.h"

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kTickSeconds = 0.2f;

// The exact float comparison works because multiples of 90 are stored exactly: -270 steps to -360,
// which wraps to 0.
float NextAngle(float angle) {
    angle -= 90;
    return angle == -360 ? 0 : angle;
}

}  // namespace

void IconClockAnimation::OnEnable() {
    if (!cts) cts.emplace();
}

void IconClockAnimation::OnDestroy() {
    if (cts) cts->Cancel();
}

void IconClockAnimation::RunHandClock() {
    if (clockHand)
        engine::Tweens::LocalRotate(*clockHand, {0, 0, zAngle}, kTickSeconds).SetEase(engine::Ease::OutBack);
    zAngle = NextAngle(zAngle);
}

engine::Task<> IconClockAnimation::StartAnimation() {
    if (isRunning) co_return;
    isRunning = true;
    engine::Ref<IconClockAnimation> self(this);
    float angle = -90;
    // self is tested first because the object may have been destroyed during the delay.
    while (self && GetGameObject().IsActiveInHierarchy() && isRunning) {
        if (clockHand)
            engine::Tweens::LocalRotate(*clockHand, {0, 0, angle}, kTickSeconds)
                .SetEase(engine::Ease::OutBack);
        angle = NextAngle(angle);
        // A named token: g++ 12 destroys a temporary made inside a co_await expression twice.
        engine::CancellationToken token = cts ? cts->Token() : engine::CancellationToken{};
        co_await engine::Delay(1000, token);
    }
}
