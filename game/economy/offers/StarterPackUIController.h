#pragma once
// The starter-pack offer's view: the shop's card (inShop) or the home popup. Shows the pack's seven
// counts, its price and the time left, sells the pack, and hides once bought. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/OfferData.h"

namespace engine {
class Text;
}
class PopUpAnimation;

class StarterPackUIController : public engine::Component {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/StarterPack/StarterPackCanvas.prefab";

    engine::Ref<engine::Text> txtXGold, txtXMegaClock, txtXBomb, txtXUndo, txtXMagnet, txtXFreeze, txtXFan;
    engine::Ref<engine::Text> txtTimeCountDown;
    engine::Ref<engine::Text> txtPrice;
    StarterPackData starterPackData;
    int timeRemain = 0;
    bool inShop = false;
    engine::Ref<PopUpAnimation> popUp;  // the popup's only

    void OnClickBuy();
    void ClosePopUpClick();
    void Instances_onBuySuccsesIapPackage();

    // The view's parts under parent: counts, clock and buy button.
    static StarterPackUIController& Build(engine::GameObject& root, engine::Transform& parent, float width);
    static void RegisterPrefab();

  protected:
    void Start() override;

  private:
    engine::Task<void> CountDown();
};
