#pragma once
// The desktop store: prices from the game's catalogue, a confirmation dialog per purchase, failures from the
// settings, and owned non-consumables and unconfirmed purchases kept in store.json in the data folder. Owned
// by the runtime; the presenter must outlive it.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/services/ModalPresenter.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Store.h"

namespace platform {

class SimulatedStore final : public Store {
  public:
    SimulatedStore(const StoreSettings& settings, const std::filesystem::path& dataFolder,
                   ModalPresenter& presenter);

    void Initialize(const std::vector<ProductDefinition>& catalogue) override;
    bool IsInitialized() const override { return initialized; }
    std::optional<Product> FindProduct(std::string_view id) const override;
    void Purchase(std::string_view productId) override;
    void ConfirmPurchase(std::string_view transactionId) override;

  private:
    const ProductDefinition* FindDefinition(std::string_view id) const;
    void Finish(const std::string& id, bool accepted);
    void Save() const;

    struct Unconfirmed {
        std::string productId;
        std::string transactionId;
    };

    StoreSettings settings;
    std::filesystem::path file;
    ModalPresenter& presenter;
    std::vector<ProductDefinition> catalogue;
    std::set<std::string, std::less<>> owned;
    std::vector<Unconfirmed> unconfirmed;
    std::int64_t lastTransaction = 0;
    bool initialized = false;
    bool purchasePending = false;
};

}  // namespace platform
