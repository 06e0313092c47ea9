/*
 * Carries an in-app purchase from the buy button to granted goods and a confirmed transaction.
 * InitIap loads the product tables, subscribes to the store and passes it the catalogue;
 * OnPurchaseClicked starts a purchase and OnPurchaseCompleted ends it. A completion runs the
 * callback left by the buy button, or is matched against the product tables when no button waits
 * for it. The transaction id is saved along with the goods before the store gets its confirmation,
 * so a purchase delivered again is recognised and not granted twice.
 */
#include "game/economy/IAPController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/BundlePackageController.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/SubscriptionAssistant.h"
#include "game/foundation/Configs.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/ZorvManager.h"
#include "platform/services/Services.h"

namespace {

// Only the last few are needed: the store delivers again only what it was not told of.
constexpr std::size_t GrantedKept = 32;

// Asked for anew at each use; null while there are no platform services, which callers treat as
// having no store.
platform::Store* CurrentStore() {
    platform::Services* services = platform::Services::Current();
    return services ? &services->GetStore() : nullptr;
}

// Names for the log, not always those of the enumerators. There is no default case, so a compiler
// that warns about unhandled enumerators points here when one is added.
const char* FailureName(platform::PurchaseFailure failure) {
    using F = platform::PurchaseFailure;
    switch (failure) {
        case F::StoreNotInitialized:
            return "PurchasingUnavailable";
        case F::ProductUnavailable:
            return "ProductUnavailable";
        case F::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case F::DuplicateTransaction:
            return "DuplicateTransaction";
        case F::UserCancelled:
            return "UserCancelled";
        case F::PaymentDeclined:
            return "PaymentDeclined";
    }
    return "Unknown";
}

nlohmann::json GrantedList() {
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which is no array and so counts as an empty list.
    nlohmann::json list =
        nlohmann::json::parse(engine::Prefs::GetString(IAPController::GrantedKey, "[]"), nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

}  // namespace

void IAPController::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    Instance = this;
}

void IAPController::OnDestroy() {
    // The store belongs to the platform services and can outlive this object. Two of the handlers
    // capture this, so left in place they would run on a destroyed controller.
    if (platform::Store* store = CurrentStore()) {
        store->onInitialized.Remove(initializedHandle);
        store->onInitializeFailed.Remove(initializeFailedHandle);
        store->onPurchaseCompleted.Remove(completedHandle);
        store->onPurchaseFailed.Remove(failedHandle);
        store->onPurchaseRestored.Remove(restoredHandle);
    }
}

// Tries the remote table first and the built-in one second, and takes a table whole from one
// source without mixing rows. Without a readable table the coin packs are missing, but the other
// offers still reach the catalogue.
void IAPController::LoadShopData() {
    std::string text;
    const FirebaseController* remote = FirebaseController::instance.Get();
    const bool fromRemote = remote && !remote->shopData.empty();
    if (fromRemote) text = remote->shopData;
    std::optional<Shop> table = text.empty() ? std::nullopt : ParseShop(text);
    if (fromRemote && !table)
        engine::Log::Write("IAPController: the remote shop_data does not read; using the built-in table");
    if (!table) {
        // Drops the rejected remote text; otherwise a resource that fails to load would leave it
        // here to be parsed a second time.
        text.clear();
        if (engine::AssetSystem* assets = engine::AssetSystem::Current())
            if (auto resource = assets->LoadResource<std::string>(ShopResource)) text = *resource;
        if (!text.empty()) table = ParseShop(text);
    }
    // Emptied before refilling, so a repeated load does not list the ids twice.
    productDatas.clear();
    if (!table) {
        engine::Log::Write("IAPController: the coin-pack table does not read; no coin packs this run");
        shop = {};
        return;
    }
    shop = std::move(*table);
    for (const CoinPack& pack : shop.coin_pack) productDatas.push_back(pack.product_id);
}

void IAPController::Listen() {
    platform::Store* store = CurrentStore();
    // The first handle doubles as the mark that the handlers are in place; a second call would
    // otherwise add them all again.
    if (!store || initializedHandle) return;
    initializedHandle = store->onInitialized.Add([this] { initialized = true; });
    initializeFailedHandle = store->onInitializeFailed.Add([](const std::string& reason) {
        engine::Log::Format("OnInitializeFailed InitializationFailureReason:{}", reason);
    });
    completedHandle =
        store->onPurchaseCompleted.Add([this](const std::string& product, const std::string& transaction) {
            OnPurchaseCompleted(product, transaction);
        });
    failedHandle = store->onPurchaseFailed.Add([](const std::string& product, platform::PurchaseFailure why) {
        engine::Log::Format("XXX OnPurchaseFailed {} {}", product, FailureName(why));
        // OnPurchaseClicked leaves the veil up while the store works, so a failure has to lower it
        // as a completion does.
        SetVeil(false);
    });
    restoredHandle = store->onPurchaseRestored.Add([](const std::string& product) {
        const SubscriptionAssistant* offers = SubscriptionAssistant::instance.Get();
        // Restoring applies to ad removal alone; other products are passed over.
        if (!offers || !offers->removeAdsData.IsRemovalProduct(product)) return;
        engine::Log::Format("IAPController: ad removal restored from {}", product);
        // Zero coins: a restore brings back the ad removal, not the coin bonus that came with the
        // double pack.
        SubscriptionAssistant::GrantRemoval(0);
    });
}

engine::Task<void> IAPController::InitIap() {
    // Stands before the first wait, so it depends neither on the tables nor on the store's answer.
    SubscriptionAssistant::RestoreRemoval();
    LoadShopData();
    engine::Ref<IAPController> self(this);
    // The offer tables are awaited one after another before Catalogue runs, because it reads their
    // product ids and prices straight from the managers.
    if (BundlePackageController* bundles = BundlePackageController::instance.Get())
        co_await bundles->InitBundlePackage();
    if (SubscriptionAssistant* offers = SubscriptionAssistant::instance.Get())
        co_await offers->InitRemoveAdFull();
    // Once the starter pack's days are over its table is not loaded here, and a package id that is
    // still empty keeps it out of the catalogue.
    if (StarterPackManager* starter = StarterPackManager::instance.Get();
        starter && !Configs::IsEndOfDayShowStarterPack)
        co_await starter->InitStarterPack();
    if (!self) co_return;
    // Must come before Initialize, as the store may report that it is ready, or deliver purchases
    // left from an earlier run, as soon as it starts.
    Listen();
    if (platform::Store* store = CurrentStore()) store->Initialize(Catalogue());
}

std::vector<platform::ProductDefinition> IAPController::Catalogue() const {
    using platform::ProductType;
    std::vector<platform::ProductDefinition> catalogue;
    for (const CoinPack& pack : shop.coin_pack)
        catalogue.push_back({pack.product_id, ProductType::Consumable, pack.price});
    if (const BundlePackageController* bundles = BundlePackageController::instance.Get())
        for (const Bundle& b : bundles->bundlePackageData.bundles)
            catalogue.push_back({b.package_id, ProductType::Consumable, PriceOfText(b.price_text)});
    // Ad removal is non-consumable, bought once and open to restoring; the coin packs, bundles and
    // starter pack are consumable and can be bought again.
    if (const SubscriptionAssistant* offers = SubscriptionAssistant::instance.Get()) {
        const RemoveAdsData& data = offers->removeAdsData;
        // Walks over pointers to the two ids to avoid copying the strings. An offer without an id
        // is logged here and left out below, while the other one is still listed.
        for (const auto* offer :
             {&data.normal_remove_ads.package_id, &data.double_pack_remove_ads.package_id})
            if (offer->empty()) engine::Log::Write("IAPController: an ad-removal offer has no product id");
        const std::string_view plainPrice = data.normal_remove_ads.price_text;
        const std::string_view doublePrice = data.double_pack_remove_ads.price_text;
        if (!data.normal_remove_ads.package_id.empty())
            catalogue.push_back(
                {data.normal_remove_ads.package_id, ProductType::NonConsumable, PriceOfText(plainPrice)});
        if (!data.double_pack_remove_ads.package_id.empty())
            catalogue.push_back({data.double_pack_remove_ads.package_id, ProductType::NonConsumable,
                                 PriceOfText(doublePrice)});
    }
    if (const StarterPackManager* starter = StarterPackManager::instance.Get();
        starter && !starter->starterPackData.package_id.empty())
        catalogue.push_back({starter->starterPackData.package_id, ProductType::Consumable,
                             PriceOfText(starter->starterPackData.price_text)});
    return catalogue;
}

// Starts a purchase and returns before it is decided; the result arrives through the store's
// events. The caller sets onBuySuccsesIapPackage beforehand, or the goods are granted from the
// tables instead.
void IAPController::OnPurchaseClicked(const std::string& productId) {
    // Raised first, so the early returns below each have to lower it; after Purchase that falls to
    // the completed or failed handler.
    SetVeil(true);
    platform::Store* store = CurrentStore();
    if (!initialized || !store || !store->IsInitialized()) {
        engine::Log::Write("BuyProductID FAIL. Not initialized.");
        SetVeil(false);
        return;
    }
    const std::optional<platform::Product> product = store->FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        SetVeil(false);
        engine::Log::Write(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        return;
    }
    // Set before Purchase, because the store may complete within that call and OnPurchaseCompleted
    // compares against this id.
    pendingProductId = productId;
    store->Purchase(productId);
}

// Empty until the store has started, and for a product it does not know, so callers need a text of
// their own for that case.
std::string IAPController::GetLocalizedPrice(const std::string& productId) const {
    platform::Store* store = CurrentStore();
    if (!initialized || !store) return {};
    const std::optional<platform::Product> product = store->FindProduct(productId);
    return product ? product->priceText : std::string();
}

// Points into the loaded table and is valid until LoadShopData replaces it; null for an unknown
// id.
const CoinPack* IAPController::FindCoinPack(const std::string& productId) const {
    auto it = std::find_if(shop.coin_pack.begin(), shop.coin_pack.end(),
                           [&](const CoinPack& p) { return p.product_id == productId; });
    return it == shop.coin_pack.end() ? nullptr : &*it;
}

void IAPController::GrantCoinPack(const CoinPack& pack) {
    HeaderUIManager::AddCoin(pack.value);
    // A pack without a bonus is finished here; a negative bonus counts as none.
    if (pack.life_bonus <= 0) return;
    if (LifeManager* lives = LifeManager::Instance.Get())
        lives->AddLimitlessEnergyTime(pack.life_bonus);
    else
        engine::Log::Format("IAPController: no lives manager; {} s of limitless lives not added",
                            pack.life_bonus);
}

// The order is the rule here: check the id, grant, record the id, commit, confirm. Leaving before
// the confirmation keeps the transaction open at the store, which then delivers it again.
void IAPController::OnPurchaseCompleted(const std::string& productId, const std::string& transactionId) {
    platform::Store* store = CurrentStore();
    // Comes before the checks, so the veil is gone on the early returns too.
    SetVeil(false);
    if (WasGranted(transactionId)) {
        engine::Log::Format("IAPController: {} of {} was granted before", transactionId, productId);
        // A repeated delivery means the store did not register the earlier confirmation, so it is
        // sent again without a second grant.
        if (store) store->ConfirmPurchase(transactionId);
        return;
    }
    // Gathers the writes of the grant and of the transaction id, so that Commit saves goods and
    // record together.
    engine::PrefsBatch batch;
    try {
        // Both conditions are needed: if a button waits for product A and the store delivers an
        // older purchase of B, B goes to GrantUnclaimed and A's callback stays for its own
        // completion.
        if (onBuySuccsesIapPackage && productId == pendingProductId) {
            // Emptied first: a grant may start the next purchase.
            std::function<void()> grant = std::move(onBuySuccsesIapPackage);
            // A moved-from std::function holds an unspecified value; the assignment makes it
            // certainly empty.
            onBuySuccsesIapPackage = nullptr;
            pendingProductId.clear();
            grant();
        } else if (GrantUnclaimed(productId)) {
            engine::Log::Format("IAPController: {} completed without its buy button; granted its goods",
                                productId);
        } else {
            engine::Log::Format("IAPController: nothing grants {}; the store keeps it for a later run",
                                productId);
            return;
        }
    } catch (const std::exception& e) {
        engine::Log::Format("IAPController: the grant of {} failed ({}); the store delivers it again",
                            productId, e.what());
        return;
    }
    // Recorded after the grant has returned, so a grant that throws is not marked as done and the
    // next delivery tries again.
    RememberGranted(transactionId);
    if (!batch.Commit()) {
        engine::Log::Format("IAPController: the grant of {} was not saved; the store delivers it again",
                            productId);
        return;
    }
    if (store) store->ConfirmPurchase(transactionId);
}

// Grants from the loaded tables when no button's callback is waiting, for example after a restart
// in the middle of a purchase. The first table that knows the id decides; false means that none
// does, and the caller then leaves the transaction unconfirmed.
bool IAPController::GrantUnclaimed(const std::string& productId) {
    if (const CoinPack* pack = FindCoinPack(productId)) {
        GrantCoinPack(*pack);
        return true;
    }
    if (const BundlePackageController* bundles = BundlePackageController::instance.Get())
        if (const Bundle* bundle = bundles->bundlePackageData.FindByPackage(productId)) {
            BundlePackageController::GrantBundle(*bundle);
            return true;
        }
    if (const SubscriptionAssistant* offers = SubscriptionAssistant::instance.Get()) {
        const RemoveAdsData& data = offers->removeAdsData;
        if (data.IsRemovalProduct(productId)) {
            // Both removal products take the ads away, but the coin bonus belongs to the double
            // pack; the normal one passes 0.
            const bool withCoins = productId == data.double_pack_remove_ads.package_id;
            SubscriptionAssistant::GrantRemoval(withCoins ? data.double_pack_remove_ads.coin_bonus : 0);
            return true;
        }
    }
    // The test for an empty id matters because a starter pack that was not loaded may have an
    // empty package id, which would match an empty product id.
    if (const StarterPackManager* starter = StarterPackManager::instance.Get())
        if (!productId.empty() && productId == starter->starterPackData.package_id) {
            StarterPackManager::GrantPack(starter->starterPackData);
            return true;
        }
    return false;
}

void IAPController::SetVeil(bool on) {
    ZorvManager* overlay = ZorvManager::Instance.Get();
    // Without the overlay or its loading object the purchase goes on with no veil.
    if (overlay && overlay->loading) overlay->loading->SetActive(on);
}

bool IAPController::WasGranted(const std::string& transactionId) {
    const nlohmann::json list = GrantedList();
    // Compares as JSON values, so an entry that is not a string simply does not match.
    return std::find(list.begin(), list.end(), transactionId) != list.end();
}

void IAPController::RememberGranted(const std::string& transactionId) {
    nlohmann::json list = GrantedList();
    list.push_back(transactionId);
    // New ids go to the back, so the oldest are at the front: with 33 entries the first is erased
    // and the newest 32 stay. Stepping back from end() works on arrays, which GrantedList
    // guarantees.
    if (list.size() > GrantedKept) list.erase(list.begin(), list.end() - GrantedKept);
    // Written while the caller's batch is open; the caller's Commit tells whether it was saved.
    engine::Prefs::SetString(GrantedKey, list.dump());
}
