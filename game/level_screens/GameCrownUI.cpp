/*
 * Plays the burst, shows the crown count and pops the widget to 1.25 and back to 1, 0.15 s each
 * way; parts that are not set are skipped.
 */
#include "game/level_screens/GameCrownUI.h"

#include <string>

#include "engine/tween/Tweens.h"

void GameCrownUI::PlayAnimation(int value) {
    if (vfxExplosion) vfxExplosion->Play();
    if (engine::Text* text = txtCrownCount.Get()) {
        if (!text->GetGameObject().IsActiveSelf()) text->GetGameObject().SetActive(true);
        text->SetText(std::to_string(value));
    }
    if (engine::Transform* t = component.Get()) {
        engine::Ref<engine::Transform> ref(t);
        engine::Tweens::Scale(*t, 1.25f, 0.15f).OnComplete([ref] {
            if (ref) engine::Tweens::Scale(*ref, 1, 0.15f);
        });
    }
}
