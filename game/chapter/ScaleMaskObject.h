#pragma once
// A story object that is a cover: earning it opens its mask and hides the cover for good.
#include "engine/scene/Transform.h"
#include "game/chapter/StoryObject.h"

class ScaleMaskObject : public StoryObject {
  public:
    bool isFadeOut = false;  // authored, not read
    engine::Ref<engine::Transform> mask;
    float scaleTo = 5;

    void ShowActionComplete(std::function<void()> onComplete) override;
    void SetActiveState() override;
};
