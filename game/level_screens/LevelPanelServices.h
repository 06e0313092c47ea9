#pragma once
// What the panels around a level ask of the long-lived services, with the answer each gives when its
// service is missing (a level started directly has no advert controller or lives service).
#include <functional>
#include <string>

#include "game/foundation/EventShopAction.h"
#include "game/services/TrackingPlacement.h"

namespace LevelPanelServices {

// An interstitial at placement; done runs exactly once, also when no advert is shown.
void ShowInterstitial(TrackingPlacement placement, std::function<void()> done);
// A rewarded advert at placement; granted runs only when the reward was earned, and nothing at all
// otherwise, so the offer that asked stays usable.
void ShowRewarded(TrackingPlacement placement, std::function<void()> granted);
// One life spent (none while limitless lives run).
void SpendLife();
// A life or limitless time is there to play.
bool CanPlay();
// Play goes on: the pause flag clears and the hint routine restarts.
void ResumeLevel();
void PauseMusic();
void ResumeMusic();
void ShowHeader();
void HideHeader();
std::string CurrentStory();
// --- the analytics of the offers, with the level, the lives and the chapter of now; booster may be empty
void ReportAdPrompt(TrackingPlacement placement, const std::string& booster = {});
void ReportCoinsSpent(int amount, TrackingPlacement placement, const std::string& booster = {});
// Also remembers why the shop opened, for the coin-pack grant's report.
void ReportShopOpenForCoins(EventShopAction action, TrackingPlacement placement,
                            const std::string& booster = {});
// The level scene is the active one (the panels also serve the home screen).
bool InLevelScene();
// The scene change behind the splash; straight when the overlay is missing.
void LoadScene(const std::string& name);

}  // namespace LevelPanelServices
