#pragma once
// The "no advert available" tooltip of the advert buttons: scaled in and out over 0.2 s, closed by any
// press of the pointer while it is open. The owner keeps `toolTips` (the bubble's transform) and
// `isBtnNoAdsClick` (the bubble is closed and the next tap opens it).
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"

namespace services_detail {

constexpr float adTooltipSeconds = 0.2f;

template <typename Owner>
void ResetAdTooltip(Owner& owner) {
    if (engine::Transform* tip = owner.toolTips.Get()) {
        engine::Tweens::Kill(*tip);
        tip->SetLocalScale(engine::Vector3::Zero());
    }
    owner.isBtnNoAdsClick = true;
}

template <typename Owner>
void ToggleAdTooltip(Owner& owner) {
    engine::Transform* tip = owner.toolTips.Get();
    if (!tip) return;
    // The tween may outlive the button: it finds its owner again, or does nothing.
    engine::Ref<Owner> self(owner);
    engine::Tweens::Kill(*tip);
    if (owner.isBtnNoAdsClick) {
        tip->GetGameObject().SetActive(true);
        engine::Tweens::Scale(*tip, 1.0f, adTooltipSeconds).OnComplete([self] {
            if (Owner* o = self.Get()) o->isBtnNoAdsClick = false;
        });
    } else {
        engine::Ref<engine::GameObject> tipObject(tip->GetGameObject());
        engine::Tweens::Scale(*tip, 0.0f, adTooltipSeconds).OnComplete([self, tipObject] {
            if (Owner* o = self.Get()) o->isBtnNoAdsClick = true;
            if (engine::GameObject* g = tipObject.Get()) g->SetActive(false);
        });
    }
}

// Each frame: a press anywhere closes an open tooltip.
template <typename Owner>
void CloseAdTooltipOnPress(Owner& owner) {
    if (!owner.isBtnNoAdsClick && engine::Input::GetMouseButtonDown(0)) ToggleAdTooltip(owner);
}

}  // namespace services_detail
