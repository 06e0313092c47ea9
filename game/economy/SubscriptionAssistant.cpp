/*
 * Loads the ad-removal offer and applies a bought removal. GrantRemoval sets both the run's flag
 * and a saved key, and RestoreRemoval turns that key back into the flag in a later run.
 */
#include "game/economy/SubscriptionAssistant.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/OfferFileLoad.h"
#include "game/foundation/Configs.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/ZorvManager.h"

void SubscriptionAssistant::Awake() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(GetGameObject());
}

engine::Task<void> SubscriptionAssistant::InitRemoveAdFull() {
    engine::Ref<SubscriptionAssistant> self(this);
    // Takes the remote text as it stands now, without waiting for the configuration; an empty one
    // means the shipped file.
    const FirebaseController* remote = FirebaseController::instance.Get();
    // Named: g++ 12 mishandles temporaries made inside a co_await expression.
    std::string text = remote ? remote->removeAdsData : std::string();
    std::optional<RemoveAdsData> data = co_await LoadOfferFile<RemoveAdsData>(
        std::move(text), FirebaseController::REMOVE_ADS_DATA, kAddress, &ParseRemoveAds);
    // The object may be gone after the load, and without a record the present one stays.
    if (self && data) self->removeAdsData = std::move(*data);
}

void SubscriptionAssistant::GrantRemoval(int coinBonus) {
    Configs::isRemoveAdsFull = true;
    engine::Prefs::SetInt(RemovedKey, 1);
    if (coinBonus > 0) HeaderUIManager::AddCoin(coinBonus);
    // Every removal, not only the plain popup's: a banner left up after paying to remove it is a fault.
    if (ZorvManager::hideBanner) ZorvManager::hideBanner();
    // Invoked last, so listeners already find the flag and the key set.
    onPurchasedRemoveAdFull.Invoke();
}

void SubscriptionAssistant::RestoreRemoval() {
    // A missing key leaves the flag as it was; this never clears it.
    if (engine::Prefs::GetInt(RemovedKey, 0) == 1) Configs::isRemoveAdsFull = true;
}
