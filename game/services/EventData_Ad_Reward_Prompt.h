#pragma once
// A rewarded offer shown to the player.
#include <string>

#include "game/services/TrackingPlacement.h"

struct EventData_Ad_Reward_Prompt {
    // Fills the 1-based level and the lives of now.
    EventData_Ad_Reward_Prompt();

    int level = 0;
    int num_lives = 0;
    TrackingPlacement Placement = TrackingPlacement::unknown;
    std::string story;
    std::string booster;
};
