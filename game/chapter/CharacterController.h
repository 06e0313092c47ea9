#pragma once
// What the chapter scene and the quest-item delivery ask of the heroine, passed on to her skin
// controller. A component of the chapter scene, beside her skeleton.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/chapter/CharacterSkinController.h"

class CharacterController : public engine::Component {
  public:
    engine::Ref<CharacterSkinController> characterSkinController;

    // Her stage and mood from the level index; not awaited.
    void InitData();
    // The delivered dress item's stage; onUpdateDone 300 ms later.
    void UpdateNewSkinProcess(std::function<void()> onUpdateDone);
    // Her thanks; onUpdateDone 500 ms after they start.
    void ShowThankYouAnim(std::function<void()> onUpdateDone);
    // She poses for the item; completes after 500 ms.
    engine::Task<void> SetPoseAnim();
};
