/*
 * Default look changes of an unlockable scene object, done purely by playing and stopping its
 * optional particle effects.
 */
#include "game/chapter/StoryObject.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"

void StoryObject::ShowActionComplete(std::function<void()>) {}

void StoryObject::PreviewNextState() {}

void StoryObject::ShowFxComplete(std::function<void()>) {
    if (engine::ParticleSystem* vfx = vfxUlockItem.Get())
        vfx->Play();
    else
        engine::Log::Format("StoryObject {}: no unlock effect to play", GetGameObject().GetName());
}

void StoryObject::SetActiveState() {
    if (engine::ParticleSystem* vfx = vfxLockItem.Get()) vfx->Stop();
    if (engine::ParticleSystem* vfx = vfxItem.Get()) vfx->Play();
}

bool StoryObject::IsEarned() const {
    // With levelUnlock 5 the test is false at LevelIndex 4 and true from 5 on.
    return levelUnlock < Configs::LevelIndex + 1;
}
