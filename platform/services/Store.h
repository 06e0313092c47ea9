#pragma once
// The in-app store: a catalogue of consumable and non-consumable products with price texts, purchases that
// report success or failure for their product, and non-consumables restored at start. Owned by the runtime;
// reports are events on the main thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Event.h"

namespace platform {

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    double priceUsd = 0.0;  // from the game's data; the simulated store's price text
};

struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string priceText;  // localised, e.g. "$1.99"
    bool availableToPurchase = true;
    bool owned = false;  // non-consumables only
};

enum class PurchaseFailure {
    StoreNotInitialized,
    ProductUnavailable,
    ExistingPurchasePending,
    DuplicateTransaction,
    UserCancelled,
    PaymentDeclined,
};

class Store {
  public:
    virtual ~Store() = default;
    // Registers the catalogue and starts the store: onInitialized or onInitializeFailed follows, then one
    // onPurchaseRestored per owned non-consumable of the catalogue, then onPurchaseCompleted again for
    // every purchase not yet confirmed.
    virtual void Initialize(const std::vector<ProductDefinition>& catalogue) = 0;
    virtual bool IsInitialized() const = 0;
    // Empty before initialisation or for a product not in the catalogue.
    virtual std::optional<Product> FindProduct(std::string_view id) const = 0;
    // Ends in onPurchaseCompleted or onPurchaseFailed for this product, now or on a later frame.
    virtual void Purchase(std::string_view productId) = 0;
    // The game has saved the grant of this transaction. Until then the store keeps the purchase and
    // delivers it again after every Initialize, so a run that dies before saving loses nothing.
    virtual void ConfirmPurchase(std::string_view transactionId) = 0;

    engine::Event<> onInitialized;
    engine::Event<std::string> onInitializeFailed;                // reason
    engine::Event<std::string, std::string> onPurchaseCompleted;  // product id, transaction id
    engine::Event<std::string, PurchaseFailure> onPurchaseFailed;
    engine::Event<std::string> onPurchaseRestored;  // product id, an earlier run's non-consumable
};

}  // namespace platform
