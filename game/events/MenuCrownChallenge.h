#pragma once
// The crown challenge's step of the after-win flow. The challenge itself is not in the game yet: the step
// only lets a booster that unlocks at the coming level be announced first, and like the full update it
// ends by hiding the input blocker.
#include <functional>

#include "engine/task/Task.h"

class MenuCrownChallenge {
  public:
    static inline bool IsCrownUpdateHandled = false;  // false in each new home scene
    // Opens the unlock popup of a booster that unlocks at the coming level; false when none does. Set by
    // the booster screens, which sit above this module. The popup hands back by CheckUnlockCrownChallenge.
    static inline std::function<bool()> showBoosterUnlock;

    static engine::Task<void> UpdateCrownProgress();
    // The step after a booster announcement.
    static engine::Task<void> CheckUnlockCrownChallenge();
};
