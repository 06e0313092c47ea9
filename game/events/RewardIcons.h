#pragma once
// The picture of a reward type for the crown and race screens, from the shared UI art. Static; main thread.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/task/Task.h"

class RewardIcons {
  public:
    // Null for a type without a picture (None, Item, unknown names).
    static engine::Task<std::shared_ptr<engine::Sprite>> GetRewardIconByName(std::string rewardType);
};
