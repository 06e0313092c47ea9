/*
 * Plays the open and close animations of a popup from up to three optional parts: mask, body and
 * close button. ShowPopUp and HidePopup share the flag isAnim, which is set at the start and
 * cleared by the completion callback, so the two never overlap. Either works with parts missing.
 */
#include "game/foundation/BasePopUp.h"

#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace {

constexpr float kMaskAlpha = 0.85f;
constexpr float kBodySeconds = 0.35f;
constexpr float kOvershoot = 2.75f;

}  // namespace

// isAnim is left out, so a copy made during an animation starts idle rather than blocked.
BasePopUp::BasePopUp(const BasePopUp& other)
    : Component(other), mask(other.mask), main(other.main), btnClose(other.btnClose) {}

void BasePopUp::RemapReferences(const engine::CloneMap& map) {
    map.Remap(mask);
    map.Remap(main);
    map.Remap(btnClose);
}

void BasePopUp::ShowPopUp(std::function<void()> onPopupShown) {
    if (isAnim) return;
    isAnim = true;
    if (main) main->GetTransform().SetLocalScale(engine::Vector3::Zero());
    if (mask) {
        mask->SetColor(engine::Color(0, 0, 0, 0));
        // Ends at 0.25 + 0.15 = 0.4 s, slightly after the body's 0.35 s.
        engine::UiTweens::Fade(*mask, kMaskAlpha, 0.15f).SetDelay(0.25f);
    }
    engine::Ref<BasePopUp> self(this);
    auto shown = [self, onPopupShown = std::move(onPopupShown)] {
        if (!self) return;
        // isAnim is still set here, so a HidePopup called from inside the action is dropped.
        if (onPopupShown) onPopupShown();
        if (self->btnClose) engine::UiTweens::Fade(*self->btnClose, 1, 0.1f);
        self->isAnim = false;
    };
    // With no body to animate, the popup counts as shown at once.
    if (!main) {
        shown();
        return;
    }
    engine::Tweens::Scale(main->GetTransform(), 1.0f, kBodySeconds)
        .SetEase(engine::Ease::OutBack, kOvershoot)
        .OnComplete(std::move(shown));
}

void BasePopUp::HidePopup(std::function<void()> onPopupHidden) {
    if (isAnim) return;
    isAnim = true;
    if (btnClose) engine::UiTweens::Fade(*btnClose, 0, 0.1f);
    if (main)
        engine::Tweens::Scale(main->GetTransform(), 0.0f, kBodySeconds)
            .SetEase(engine::Ease::InBack, kOvershoot);
    engine::Ref<BasePopUp> self(this);
    auto hidden = [self, onPopupHidden = std::move(onPopupHidden)] {
        if (!self) return;
        if (onPopupHidden) onPopupHidden();
        self->GetGameObject().SetActive(false);
        self->isAnim = false;
    };
    if (!mask) {
        // An empty tween stands in for the mask's timing, 0.35 + 0.25 = 0.6 s, so the object is
        // not deactivated before the body has shrunk.
        engine::Tweens::Float(0, 1, 0.6f, [](float) {}).SetTarget(*this).OnComplete(std::move(hidden));
        return;
    }
    engine::UiTweens::Fade(*mask, 0, 0.25f).SetDelay(0.35f).OnComplete(std::move(hidden));
}
