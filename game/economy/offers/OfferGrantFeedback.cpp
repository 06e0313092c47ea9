#include "game/economy/offers/OfferGrantFeedback.h"

#include "engine/scene/SceneManager.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/UIPositionManager.h"
#include "game/level_screens/BoostController.h"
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
    if (ZorvManager* overlay = ZorvManager::Instance.Get())
        overlay->ShowPopupNoti(TGlobal::GetLocalizedString("Zorv", "success"),
                               TGlobal::GetLocalizedString("Zorv", contentKey, var), nullptr);
}

void RelayoutLevelWithoutBanner() {
    if (!InLevel()) return;
    if (UIPositionManager* positions = UIPositionManager::Instance()) {
        positions->SetPosition(true);
        positions->onResizeBanner.Invoke();
    }
    if (BoostController* boosts = BoostController::instance.Get()) boosts->UseFan().Forget();
}

}  // namespace OfferGrantFeedback
