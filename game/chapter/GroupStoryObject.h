#pragma once
// A story object that changes several others together; it calls back at once, without waiting for them.
#include <vector>

#include "game/chapter/StoryObject.h"

class GroupStoryObject : public StoryObject {
  public:
    std::vector<engine::Ref<StoryObject>> storyObjects;

    void ShowActionComplete(std::function<void()> onComplete) override;
    void SetActiveState() override;
};
