#pragma once
// The two ad-removal offers and the removal itself. The offers are read once per run before the store
// starts: the remote "remove_ads_data" when it reads, else the shipped file. The removal is the run flag
// Configs::isRemoveAdsFull, saved with the purchase's grant and restored at start, so no advert shows after
// a restart. One instance for the run; a later copy removes its object. Main thread only.
#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/OfferData.h"
#include "game/foundation/DynamicLoading.h"

class SubscriptionAssistant : public DynamicLoading {
  public:
    static inline engine::Ref<SubscriptionAssistant> instance;
    static constexpr const char* kAddress = "Assets/ZorvResources/Shop/remove_ad.json";
    static constexpr const char* RemovedKey = "IsRemoveAdsFull";

    RemoveAdsData removeAdsData;
    // Raised by every removal; the shop's ad-removal cards hide themselves on it.
    static inline engine::Event<> onPurchasedRemoveAdFull;

    // Does not wait for the remote configuration. Fails when the shipped file cannot be loaded.
    engine::Task<void> InitRemoveAdFull();

    // Sets and saves the removal, credits the bonus coins (0: none), hides the banner and tells the cards.
    static void GrantRemoval(int coinBonus);
    // Sets the run flag from the saved removal; before the advert service starts.
    static void RestoreRemoval();

  protected:
    void Awake() override;
};
