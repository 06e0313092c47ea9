#pragma once
// The shop's two ad-removal cards, plain and with bonus coins; hidden once ads are removed. Main thread only.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class ShopRemoveAdsPack : public engine::Component {
  public:
    engine::Ref<engine::Text> txtPriceNormal;
    engine::Ref<engine::Text> txtPriceDouble;
    engine::Ref<engine::Text> txtDoubleBonusCoin;

    void BuyRemoveAdsNormal();
    void BuyRemoveAdsDoubleClick();
    void Instances_onBuySuccsesNormalIapPackage();
    void Instances_onBuySuccsesIapPackage_Double();
    // Hides the cards when ads are removed.
    void CheckActive();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle purchased;
};
