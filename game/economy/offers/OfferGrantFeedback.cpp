/*
 * Reports a credited purchase to the analytics and the player, and adjusts a running level
 * afterwards. InLevel decides by the active scene's name whether the level steps apply; a step
 * whose overlay or level object is absent is skipped.
 */
#include "game/economy/offers/OfferGrantFeedback.h"

#include "engine/scene/SceneManager.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/UIPositionManager.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/LogEventTracking.h"

namespace OfferGrantFeedback {

bool InLevel() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    return scenes && scenes->GetActiveScene().GetName() == "GamePlay";
}

void TrackCoins(int amount, TrackingPlacement placement) {
    if (amount <= 0) return;
    EventData_SourceSink data;
    data.Type = "coin";
    data.Amount = amount;
    data.Placement = placement;
    LogEventTracking::TrackEvent_source(data);
}

void Notify(const std::string& contentKey, const std::string& var) {
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (!overlay) return;
    std::function<void()> onClose;
    // The level stood still for the ad-removal offer; closing the thanks lets it go on.
    if (InLevel())
        onClose = [] {
            // The scene and the level are looked up again on closing, since the player may have
            // left the level while the notice was open.
            UIGameManager* level = UIGameManager::instance.Get();
            if (InLevel() && level) level->isShowUIRemoveAds = false;
        };
    overlay->ShowPopupNoti(TGlobal::GetLocalizedString("Zorv", "success"),
                           TGlobal::GetLocalizedString("Zorv", contentKey, var), std::move(onClose));
}

void RelayoutLevelWithoutBanner() {
    if (!InLevel()) return;
    if (UIPositionManager* positions = UIPositionManager::Instance()) {
        // The new positions are set before the listeners hear of the resize.
        positions->SetPosition(true);
        positions->onResizeBanner.Invoke();
    }
    // Nothing here waits for the toss; its task is left to run by itself.
    if (BoostController* boosts = BoostController::instance.Get()) boosts->UseFan().Forget();
}

}  // namespace OfferGrantFeedback
