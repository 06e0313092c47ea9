#pragma once
// What the player sees and the analytics hear once an offer's goods are credited (the crediting itself is
// done inside the store's grant, so a run that dies here has lost nothing). Main thread only.
#include <string>

#include "game/services/TrackingPlacement.h"

namespace OfferGrantFeedback {
// The coin "source" event of a purchase; no event for 0 coins.
void TrackCoins(int amount, TrackingPlacement placement);
// The app-wide "success" notice with the content key of the Zorv table (XXX replaced by var); in a level,
// closing it lets the countdown go on after the ad-removal offer.
void Notify(const std::string& contentKey, const std::string& var = {});
// In a level: its UI takes the no-banner positions and the loose objects are tossed once to settle.
void RelayoutLevelWithoutBanner();
bool InLevel();
}  // namespace OfferGrantFeedback
