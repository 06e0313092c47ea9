/*
 * Captures the player's level and lives when a rewarded offer record is created.
 */
#include "game/services/EventData_Ad_Reward_Prompt.h"

#include "game/services/detail/CurrentPlay.h"

EventData_Ad_Reward_Prompt::EventData_Ad_Reward_Prompt()
    : level(services_detail::CurrentLevel()), num_lives(services_detail::CurrentLives()) {}
