#pragma once
// The game's side of the in-app store: at start-up it registers the coin packs, the bundles, the two
// ad-removal offers and the starter pack as store products and starts the store; afterwards it starts the
// purchases the buy buttons ask for and hands each completed purchase to its grant. One instance for the run,
// on an object kept across scene loads; a later copy removes its own object. Main thread only.
//
// A grant is saved together with its transaction id in one preference batch before the store hears that
// it was granted, so a purchase the store delivers again (the run died in between) is credited once.
#include <functional>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/ShopData.h"
#include "platform/services/Store.h"

class IAPController : public engine::Component {
  public:
    static inline engine::Ref<IAPController> Instance;
    static constexpr const char* ShopResource = "JsonData/shop";
    static constexpr const char* GrantedKey = "iap_granted_transactions";

    Shop shop;                              // the coin-pack table, read once at start-up
    std::vector<std::string> productDatas;  // the coin packs' product ids, in table order
    // The pending grant. A buy button empties it, puts its own grant in and calls OnPurchaseClicked; the
    // grant then runs only for a completed purchase of the product that call named.
    std::function<void()> onBuySuccsesIapPackage;

    // Restores the ad removal, reads the coin-pack table (the remote text when there is one, else the
    // built-in resource), awaits the bundle, ad-removal and starter-pack loaders, registers the products and
    // starts the store. Once per run, started by the loading sequence and not awaited.
    engine::Task<void> InitIap();
    void OnPurchaseClicked(const std::string& productId);
    // The store's price text, or empty before initialisation or for a product it does not know.
    std::string GetLocalizedPrice(const std::string& productId) const;
    const CoinPack* FindCoinPack(const std::string& productId) const;
    // What every coin pack gives: its coins and its limitless-lives seconds.
    static void GrantCoinPack(const CoinPack& pack);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void LoadShopData();
    std::vector<platform::ProductDefinition> Catalogue() const;
    void Listen();
    // What a completed purchase that no buy button waits for gives: the product's own goods, found by its
    // id. False when nothing sells that id.
    bool GrantUnclaimed(const std::string& productId);
    void OnPurchaseCompleted(const std::string& productId, const std::string& transactionId);
    static void SetVeil(bool on);
    static bool WasGranted(const std::string& transactionId);
    static void RememberGranted(const std::string& transactionId);

    bool initialized = false;
    std::string pendingProductId;  // the product the pending grant belongs to
    engine::EventHandle initializedHandle, initializeFailedHandle, completedHandle, failedHandle,
        restoredHandle;
};
