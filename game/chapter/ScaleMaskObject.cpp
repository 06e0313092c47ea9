/*
 * Opens a cover by scaling its mask to scaleTo over 0.75 s before calling back, or calls back at
 * once when there is no mask.
 */
#include "game/chapter/ScaleMaskObject.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void ScaleMaskObject::ShowActionComplete(std::function<void()> onComplete) {
    if (engine::Transform* m = mask.Get()) {
        engine::Tweens::Scale(*m, scaleTo, 0.75f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([onComplete = std::move(onComplete)] {
                if (onComplete) onComplete();
            });
    } else if (onComplete) {
        onComplete();
    }
    // The override would deactivate this whole object while the mask is still opening.
    StoryObject::SetActiveState();
}

void ScaleMaskObject::SetActiveState() {
    if (!IsEarned()) return;
    GetGameObject().SetActive(false);
    StoryObject::SetActiveState();
}
