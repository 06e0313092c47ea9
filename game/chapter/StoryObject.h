#pragma once
// A thing of the chapter scene that changes when the quest naming it (its object name is the quest's
// focusPart) is earned. The base plays the effects only; the four concrete kinds change the look. A
// component of a chapter scene, living with it. Earned: levelUnlock <= LevelIndex (the quest's level won).
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/chapter/ObjectType.h"

class StoryObject : public engine::Component {
  public:
    ObjectType objectType = ObjectType::ObjectItem;
    engine::Ref<engine::ParticleSystem> vfxLockItem;   // optional: runs while locked
    engine::Ref<engine::ParticleSystem> vfxUlockItem;  // the unlock effect
    engine::Ref<engine::ParticleSystem> vfxItem;       // optional: the earned object's own effect
    int levelUnlock = 0;   // 1-based level of the quest that earns it; written by the chapter scene start
    float cameraSize = 5;  // the delivery's zoom onto this object
    engine::Vector3 focusPos{0, 0, -10};
    bool isHideNextItemInUnlock = false;

    // The delivery's change animation; onComplete at its end. The base never calls back.
    virtual void ShowActionComplete(std::function<void()> onComplete);
    // The new look at once, while a background animation plays.
    virtual void PreviewNextState();
    // The unlock effect; action is not called.
    virtual void ShowFxComplete(std::function<void()> action);
    // The final look of an earned object (the base: lock effect off, item effect on).
    virtual void SetActiveState();

    bool IsEarned() const;
};
