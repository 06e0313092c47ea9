/*
 * Plays show and hide moves as parallel tweens, one for each enabled channel, plus a plain timer
 * whose end changes the state. StartShow and StartHide first stop the old move, then set the
 * passing state and let StartChannels build the tweens, while SetShown and SetHidden write end
 * values directly. Keep stores the tweens in running, which is where StopRunning finds them.
 * StopRunning therefore has to come before the first Keep of a move.
 */
#include "game/foundation/ShowHideAnimator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

using engine::Ease;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

Vector3 WithZAngle(const engine::Transform& t, float degrees) {
    // Only z is replaced, so a tilt about x or y survives the turn.
    Vector3 e = t.GetLocalEulerAngles();
    return {e.x, e.y, degrees};
}

}  // namespace

void ShowHideAnimator::OnEnable() {
    if (settings.shownOnEnable) SetShown();
}

// --- requests --------------------------------------------------------------------------------------------

void ShowHideAnimator::Show() {
    // A Show that arrives during a hide skips this branch, even when the hide was begun here: the
    // hide is cut short and the show starts at once.
    if (settings.hideBeforeShow && (state == ShowHideState::Shown || state == ShowHideState::Showing)) {
        StartHide(true);
        return;
    }
    StartShow();
}

void ShowHideAnimator::Hide() {
    StartHide(false);
}

// No display timer is started here, so displayTime hides the object only after an animated show.
void ShowHideAnimator::SetShown() {
    StopRunning();
    engine::Transform& t = GetTransform();
    if (settings.scaleEnabled) t.SetLocalScale(Vector3{1, 1, 1} * settings.maxScale);
    if (settings.rotationEnabled) t.SetLocalEulerAngles(WithZAngle(t, settings.showEndAngle));
    if (settings.fadeEnabled) SetAlpha(settings.maxAlpha);
    state = ShowHideState::Shown;
}

// The rotation is left alone: a hide has no fixed end angle, and the next show starts by setting
// showStartAngle.
void ShowHideAnimator::SetHidden() {
    StopRunning();
    engine::Transform& t = GetTransform();
    if (settings.scaleEnabled) t.SetLocalScale(Vector3{1, 1, 1} * settings.minScale);
    if (settings.fadeEnabled) SetAlpha(settings.minAlpha);
    state = ShowHideState::Hidden;
}

// --- moves -----------------------------------------------------------------------------------------------

void ShowHideAnimator::StartShow() {
    StopRunning();
    state = ShowHideState::Showing;
    engine::Ref<ShowHideAnimator> self(this);
    Tween end = StartChannels(true);
    end.OnComplete([self] {
        ShowHideAnimator* a = self.Get();
        if (!a) return;
        a->state = ShowHideState::Shown;
        if (a->settings.displayTime > 0) {
            Tween timer = Tweens::Float(0, 1, a->settings.displayTime, [](float) {});
            timer.SetTarget(*a).SetEase(Ease::Linear).OnComplete([self] {
                if (ShowHideAnimator* b = self.Get()) b->StartHide(false);
            });
            // The wait counts as a running tween, so a new request during it also cancels the
            // automatic hide.
            a->Keep(timer);
        }
    });
}

void ShowHideAnimator::StartHide(bool thenShow) {
    StopRunning();
    state = ShowHideState::Hiding;
    engine::Ref<ShowHideAnimator> self(this);
    Tween end = StartChannels(false);
    end.OnComplete([self, thenShow] {
        ShowHideAnimator* a = self.Get();
        if (!a) return;
        a->state = ShowHideState::Hidden;
        // Goes to StartShow and not to Show, as the hide that hideBeforeShow asks for has just
        // been run.
        if (thenShow) a->StartShow();
    });
}

Tween ShowHideAnimator::StartChannels(bool show) {
    const ShowHideSettings& s = settings;
    engine::Transform& t = GetTransform();
    const float duration = show ? s.showDuration : s.hideDuration;

    if (s.scaleEnabled)
        Keep(Tweens::Scale(t, show ? s.maxScale : s.minScale, duration)
                 .SetEase(show ? s.showScaleEase : s.hideScaleEase));
    if (s.rotationEnabled) {
        float to;
        if (show) {
            // A show jumps to its start angle first, whereas a hide turns from whatever angle the
            // object has now.
            t.SetLocalEulerAngles(WithZAngle(t, s.showStartAngle));
            to = s.showEndAngle;
        } else {
            // The two limits may be set in either order: 15 and -15 give the same range as -15 and
            // 15.
            to = engine::Random::Range(std::min(s.hideMinAngle, s.hideMaxAngle),
                                       std::max(s.hideMinAngle, s.hideMaxAngle));
        }
        Keep(Tweens::LocalRotate(t, WithZAngle(t, to), duration)
                 .SetEase(show ? s.showRotationEase : s.hideRotationEase));
    }
    if (s.fadeEnabled) {
        const float alpha = show ? s.maxAlpha : s.minAlpha;
        const Ease ease = show ? s.showFadeEase : s.hideFadeEase;
        // A canvas group goes before a graphic. With neither on the object the fade is skipped and
        // the other channels still run.
        if (auto* group = GetComponent<engine::CanvasGroup>())
            Keep(engine::UiTweens::Fade(*group, alpha, duration).SetEase(ease));
        else if (auto* graphic = GetComponent<engine::Graphic>())
            Keep(engine::UiTweens::Fade(*graphic, alpha, duration).SetEase(ease));
    }
    if (s.shakeEnabled) Keep(StartShake(duration, show ? s.showShakeEase : s.hideShakeEase));

    // The channels may all be off, or end at different moments: one plain timer marks the end of the move.
    Tween driver = Tweens::Float(0, 1, duration, [](float) {});
    driver.SetTarget(*this).SetEase(Ease::Linear);
    Keep(driver);
    return driver;
}

Tween ShowHideAnimator::StartShake(float duration, Ease ease) {
    engine::Transform& t = GetTransform();
    // StopRunning has already put back a shake that was cut short, so this reads the resting
    // place. Otherwise each interrupted shake would shift the object a little further.
    shakeOrigin = t.GetLocalPosition();
    shaking = true;
    // At least one jolt, because the count is a divisor below and the sampler needs two offsets to
    // blend between.
    const int jolts = std::max(1, settings.shakeVibrato);
    const float strength = settings.shakeStrength;
    const float randomness = std::clamp(settings.shakeRandomness, 0.0f, 180.0f);
    // Each jolt points roughly opposite the last, turned by up to `randomness`; drawn now, so a frame's
    // offset depends on its progress alone.
    std::vector<Vector3> offsets;
    offsets.reserve(static_cast<std::size_t>(jolts) + 1);
    float angle = engine::Random::Range(0.0f, 360.0f);
    for (int i = 0; i < jolts; ++i) {
        // The strength falls in equal steps: with 10 jolts and a strength of 0.1, jolt 0 reaches
        // 0.1, jolt 5 reaches 0.05 and jolt 9 reaches 0.01.
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(jolts);
        const float rad = angle * engine::Mathf::Deg2Rad;
        offsets.push_back(Vector3{std::cos(rad), std::sin(rad), 0} * (strength * fade));
        angle += 180.0f + engine::Random::Range(-randomness, randomness);
    }
    // A closing zero offset brings the object back to shakeOrigin when the progress reaches 1.
    offsets.push_back(Vector3{});
    engine::Ref<ShowHideAnimator> self(this);
    Tween shake = Tweens::Float(0, 1, duration, [self, offsets](float p) {
        ShowHideAnimator* a = self.Get();
        if (!a) return;
        // Progress is mapped onto the list and blended between neighbours. With 11 offsets, p =
        // 0.25 gives at = 2.5, halfway between offsets 2 and 3. At p = 1, at is 10 but i is held
        // to 9, so f becomes 1 and i + 1 stays inside the list.
        const float at = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(offsets.size() - 1);
        const auto i = static_cast<std::size_t>(std::min(at, static_cast<float>(offsets.size() - 2)));
        const float f = at - static_cast<float>(i);
        a->GetTransform().SetLocalPosition(a->shakeOrigin + offsets[i] + (offsets[i + 1] - offsets[i]) * f);
    });
    shake.SetTarget(*this).SetEase(ease).OnComplete([self] {
        if (ShowHideAnimator* a = self.Get()) a->shaking = false;
    });
    return shake;
}

void ShowHideAnimator::StopRunning() {
    for (Tween& t : running) {
        t.Kill();
        t = Tween();
    }
    // A shake cut short would leave the object off its place.
    if (shaking) {
        GetTransform().SetLocalPosition(shakeOrigin);
        shaking = false;
    }
}

void ShowHideAnimator::SetAlpha(float alpha) {
    // The same order of preference as in StartChannels, so the instant and the animated paths
    // write the same alpha.
    if (auto* group = GetComponent<engine::CanvasGroup>())
        group->SetAlpha(alpha);
    else if (auto* graphic = GetComponent<engine::Graphic>())
        graphic->SetAlpha(alpha);
}

void ShowHideAnimator::Keep(Tween tween) {
    // Finished tweens leave their slots free for reuse. Four channels, the driver and the display
    // timer make up the six slots.
    for (Tween& t : running)
        if (!t.IsActive()) {
            t = tween;
            return;
        }
    // More than the channels plus driver cannot run at once; a slot is always free after StopRunning.
    running.back().Kill();
    running.back() = tween;
}
