#include "game/services/UIBanerSize.h"

#include "engine/scene/SceneManager.h"
#include "game/foundation/Configs.h"

void UIBanerSize::Awake() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(GetGameObject());
}

void UIBanerSize::Start() {
    SetAdsAreaSize();
}

void UIBanerSize::SetAdsAreaSize() {
    engine::RectTransform* rect = banner.Get();
    if (!rect) return;
    // Vertical axis only; the width keeps its anchors and size.
    rect->SetSizeWithCurrentAnchors(1, Configs::bannerHeight());
}
