/*
 * Scales a bubble in and out, with isShow as the gate between the two. The flag rises only when
 * the scale-in completes, so taps during the pop-in are ignored. Both directions drive the same
 * transform and stop its running tween before starting their own.
 */
#include "game/foundation/ToolTip.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void ToolTip::Start() {
    if (canvasLayer.empty()) return;
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(canvasLayer);
        canvas->SetSortingOrder(sortingOrder);
    }
}

void ToolTip::Update() {
    if (isShow && engine::Input::GetMouseButtonDown(0)) HideToolTip();
}

void ToolTip::ShowToolTip(const std::string& content) {
    GetGameObject().SetActive(true);
    const auto& children = GetGameObject().Children();
    if (!content.empty() && !children.empty())
        if (auto* text = children.front()->GetComponent<engine::Text>()) text->SetText(content);
    engine::Tweens::Kill(GetTransform());
    // The callback runs after the tween, when the component may be gone; the Ref then tests false.
    engine::Ref<ToolTip> self(this);
    engine::Tweens::Scale(GetTransform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([self] {
        if (self) self->isShow = true;
    });
}

void ToolTip::HideToolTip() {
    if (!isShow) return;
    // Cleared before the tween starts, so a second tap during the scale-out does not restart it.
    isShow = false;
    engine::Tweens::Kill(GetTransform());
    engine::Ref<ToolTip> self(this);
    engine::Tweens::Scale(GetTransform(), 0.0f, 0.3f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (self) self->GetGameObject().SetActive(false);
    });
}
