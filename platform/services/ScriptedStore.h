#pragma once
// Test double of the store: the test decides when initialisation and each purchase end, and how.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/services/Store.h"

namespace platform {

class ScriptedStore final : public Store {
  public:
    std::vector<ProductDefinition> catalogue;
    std::vector<std::string> purchases;  // every Purchase call, in order
    std::vector<std::string> confirmed;  // every ConfirmPurchase call, in order
    bool initialized = false;

    void Initialize(const std::vector<ProductDefinition>& products) override { catalogue = products; }
    bool IsInitialized() const override { return initialized; }
    std::optional<Product> FindProduct(std::string_view id) const override {
        if (!initialized) return std::nullopt;
        for (const auto& p : catalogue)
            if (p.id == id) return Product{p.id, p.type, fmt::format("${:f}", p.priceUsd), true, false};
        return std::nullopt;
    }
    void Purchase(std::string_view productId) override { purchases.emplace_back(productId); }
    void ConfirmPurchase(std::string_view transactionId) override { confirmed.emplace_back(transactionId); }

    void FinishInit(bool ok) {
        initialized = ok;
        ok ? onInitialized.Invoke() : onInitializeFailed.Invoke("PurchasingUnavailable");
    }
    // The transaction id defaults to one of its own per call.
    void CompletePurchase(const std::string& id, std::string transaction = {}) {
        if (transaction.empty()) transaction = fmt::format("t{}", ++transactions);
        onPurchaseCompleted.Invoke(id, transaction);
    }
    void FailPurchase(const std::string& id, PurchaseFailure why) { onPurchaseFailed.Invoke(id, why); }

  private:
    int transactions = 0;
};

}  // namespace platform
