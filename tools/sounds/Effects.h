/*
 * Declares parameterless functions that each build one Track and return it by value. The shared
 * signature lets the catalog hold them as plain function pointers beside the music loops and call
 * one only when its sound is rendered, so a recipe that gains a parameter no longer fits that
 * table.
 */
#pragma once
// The game's sound effects, one recipe each. Every recipe returns the finished, normalised sound.
#include "tools/sounds/Track.h"

namespace sounds::effects {

Track ExplosionCrack();
Track StarShooting();
Track StarRating();
Track StarFlyingToChest();
Track ProgressNextLevel();
Track PopupOutOfSpace();
Track LevelFlyingToChest();
Track FoundNewItem();
Track DailyGiftOpening();
Track DailyGiftClaim();
Track CompleteLevel();
Track CompleteGoal();
Track CoinsReward();
Track Click();
Track ChestOpening();
Track BoostersUndo();
Track BoostersMagnet();
Track BoostersFreeze();  // loops seamlessly
Track BoostersFan();
Track BoostersBounce();
Track BoostersAirplane();
Track NewToolHairbrush();
Track NewToolLipstick();
Track NewToolPowder();
Track NewToolSoap();
Track CryVoice();
Track GiggleVoice();
Track CollectItems();
Track NewToolAppear();
Track NewToolApply();
Track HoverItem();
Track RewardItemFlyout();
Track LoadingTransition();
Track NewToolAccomplished();
Track AirplaneSmall();
Track ThreeItemMatch();

}  // namespace sounds::effects
