/*
 * Takes the play id, level, lives and story at construction, so create the record when the match
 * starts.
 */
#include "game/services/EventData_Match.h"

#include "game/services/detail/CurrentPlay.h"

EventData_Match::EventData_Match()
    : GamePlayId(Configs::CurrentGamePlayId),
      Level(services_detail::CurrentLevel()),
      NumLives(services_detail::CurrentLives()),
      Story(services_detail::CurrentStory()) {}
