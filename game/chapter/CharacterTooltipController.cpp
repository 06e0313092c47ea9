#include "game/chapter/CharacterTooltipController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kSeconds = 0.25f;
}

// Each call takes over from the other's scale, so a quick show after a hide is never hidden by it.
void CharacterTooltipController::ShowTooltip(const std::string& content) {
    engine::Tweens::Kill(GetTransform());
    GetGameObject().SetActive(true);
    if (engine::WorldText* text = txtContent.Get()) text->SetText(content);
    engine::Tweens::Scale(GetTransform(), 1.0f, kSeconds);
}

void CharacterTooltipController::HideTooltip() {
    engine::Tweens::Kill(GetTransform());
    engine::Ref<engine::GameObject> object(&GetGameObject());
    engine::Tweens::Scale(GetTransform(), 0.0f, kSeconds).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}
