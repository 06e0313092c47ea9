/*
 * Swaps two transforms by scale: ShowActionComplete tweens the old one to 0 and the new one to 1,
 * while PreviewNextState and SetActiveState set the result at once through the active flags.
 */
#include "game/chapter/NormalStoryObject.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kSwap = 0.25f;
constexpr float kPopOvershoot = 3;

void PlayUnlock(StoryObject& object) {
    if (engine::ParticleSystem* vfx = object.vfxUlockItem.Get()) vfx->Play();
}

}  // namespace

void NormalStoryObject::ShowActionComplete(std::function<void()> onComplete) {
    if (engine::Transform* old = oldObject.Get())
        engine::Tweens::Scale(*old, 0, kSwap).SetEase(engine::Ease::Linear);
    if (engine::Transform* next = newObject.Get()) {
        engine::Ref<NormalStoryObject> self(this);
        // The effect and the callback wait for this tween, so they come after 0.25 s; with no new
        // object the else branch runs them at once.
        engine::Tweens::Scale(*next, 1, kSwap)
            .SetEase(engine::Ease::OutBack, kPopOvershoot)
            .OnComplete([self, onComplete = std::move(onComplete)] {
                if (!self) return;
                PlayUnlock(*self);
                if (onComplete) onComplete();
            });
    } else {
        PlayUnlock(*this);
        if (onComplete) onComplete();
    }
    // The override would deactivate the old object here and set the new one to full scale, so
    // neither tween would be seen.
    StoryObject::SetActiveState();
}

void NormalStoryObject::PreviewNextState() {
    if (engine::Transform* old = oldObject.Get()) old->GetGameObject().SetActive(false);
    if (engine::Transform* next = newObject.Get()) {
        // With isHideNextItemInUnlock set, the new object is still activated but keeps the scale
        // it has.
        if (!isHideNextItemInUnlock) next->SetLocalScale({1, 1, 1});
        next->GetGameObject().SetActive(true);
    }
}

void NormalStoryObject::SetActiveState() {
    if (!IsEarned()) return;
    StoryObject::SetActiveState();
    if (engine::Transform* old = oldObject.Get()) old->GetGameObject().SetActive(false);
    if (engine::Transform* next = newObject.Get()) {
        // The pop may not have run before this call, so the scale is set along with the active
        // flag.
        next->SetLocalScale({1, 1, 1});
        next->GetGameObject().SetActive(true);
    }
}
