#pragma once
// The two ad-removal popups: the plain offer, and the offer with bonus coins (withCoins). One component,
// two templates. Each shows its product's price, sells it, and closes once bought. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}
class PopUpAnimation;

class RemoveAdsPopUpManager : public engine::Component {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/RemoveAdsPopUp/RemoveAdsPopUp.prefab";
    static constexpr const char* kDoubleAddress =
        "Assets/ZorvResources/UI/RemoveAdsPopUp/RemoveAdsPopUp_DoublePack.prefab";

    bool withCoins = false;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Text> txtCoinBonus;  // the double pack's only
    engine::Ref<PopUpAnimation> popUp;

    void BuyRemoveAdsClick();
    void Instances_onBuySuccsesIapPackage();
    void ClosePopUpClick();

    static void RegisterPrefabs();

  protected:
    void Start() override;
};
