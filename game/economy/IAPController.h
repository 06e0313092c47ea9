#pragma once
// The game's side of the in-app store: at start-up it registers the coin packs as store products and starts
// the store. One instance for the run, on an object kept across scene loads; a later copy removes its own
// object. Main thread only.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

class IAPController : public engine::Component {
  public:
    static inline engine::Ref<IAPController> Instance;
    static constexpr const char* ShopResource = "JsonData/shop";

    std::vector<std::string> productDatas;  // the coin packs' product ids, in table order

    // Reads the coin-pack table (the remote text when there is one, else the built-in resource), registers
    // the products and starts the store. Once per run, started by the loading sequence and not awaited.
    engine::Task<void> InitIap();

  protected:
    void Awake() override;

  private:
    void LoadShopData();
};
