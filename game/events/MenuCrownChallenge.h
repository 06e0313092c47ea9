#pragma once
// The crown challenge's step of the after-win flow. The challenge itself is not in the game yet: the step
// only lets a booster that unlocks at the coming level be announced first, and like the full update it
// ends by hiding the input blocker.
#include "engine/task/Task.h"

class MenuCrownChallenge {
  public:
    static inline bool IsCrownUpdateHandled = false;  // false in each new home scene
    static engine::Task<void> UpdateCrownProgress();
    // The step after a booster announcement, which hands back here.
    static engine::Task<void> CheckUnlockCrownChallenge();
};
