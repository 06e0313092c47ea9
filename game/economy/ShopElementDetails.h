#pragma once
// One coin card of the shop: the pack's coins and price, and its buy button. The grant credits the pack
// and shows the success notice. Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/economy/ShopData.h"

namespace engine {
class Text;
}

class ShopElementDetails : public engine::Component {
  public:
    enum class DataType { COIN = 0 };

    DataType dataType = DataType::COIN;
    std::string id;
    std::string product_name;
    int value = 0;
    float price = 0.f;
    int life_bonus = 0;
    std::string product_id;
    engine::Ref<engine::Text> txtValue;
    engine::Ref<engine::Text> txtPrice;

    void InitData(const CoinPack& coinPack);
    void BuyProductClick();
    void Instances_onBuySuccsesIapPackage();

    // "$" and the shortest form of the price that reads back as the same float: $1.99, $5.
    static std::string FallbackPrice(float price);

    // The analytics sit above this module and hook the card's events here: "shop_buy" on the tap,
    // "shop_buy_success" and the coins' "source" event once the pack is credited.
    static inline std::function<void(const ShopElementDetails&, const std::string& eventName)> trackShopBuy;
    static inline std::function<void(int coins)> trackCoinSource;
};
