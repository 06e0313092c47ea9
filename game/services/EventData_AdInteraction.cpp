/*
 * Stamps a new advert record with the platform name and the level and lives at the moment of
 * construction.
 */
#include "game/services/EventData_AdInteraction.h"

#include "game/services/detail/CurrentPlay.h"

EventData_AdInteraction::EventData_AdInteraction()
    : Ad_platform("IronSource"),
      level(services_detail::CurrentLevel()),
      num_lives(services_detail::CurrentLives()) {}
