#pragma once
// A story object whose old look scales away while the new one pops in.
#include "engine/scene/Transform.h"
#include "game/chapter/StoryObject.h"

class NormalStoryObject : public StoryObject {
  public:
    engine::Ref<engine::Transform> oldObject;  // optional
    engine::Ref<engine::Transform> newObject;  // optional

    void ShowActionComplete(std::function<void()> onComplete) override;
    void PreviewNextState() override;
    void SetActiveState() override;
};
