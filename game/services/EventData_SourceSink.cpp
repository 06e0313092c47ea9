/*
 * Records the level and lives at construction; the caller supplies the amount.
 */
#include "game/services/EventData_SourceSink.h"

#include "game/services/detail/CurrentPlay.h"

EventData_SourceSink::EventData_SourceSink()
    : Level(services_detail::CurrentLevel()), NumLives(services_detail::CurrentLives()) {}
