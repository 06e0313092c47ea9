#pragma once
// The pre-level popup of the home screen: the level number, hard or normal, the goals, and one tile per
// level-start booster to choose for the coming level; Play starts the level behind the lives gate, close
// drops the choices. An object of the home scene that Play activates; closing deactivates it, and it is
// refilled each time it is shown. Instance is the popup of the loaded home scene.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/level_screens/SelectYourBoosterItem.h"

class LevelInfoPurchase;

class LevelInfoCanvas final : public engine::Component {
  public:
    static inline engine::Ref<LevelInfoCanvas> Instance;

    engine::Ref<engine::Text> txtLevel, txtHardOrNormal;
    engine::Ref<engine::GameObject> main;
    engine::Ref<engine::CanvasGroup> mainCanvasGroup;
    std::vector<engine::Ref<SelectYourBoosterItem>> selectYourBoosterItems;
    engine::Ref<LevelInfoPurchase> levelInfoPurchase;  // the embedded purchase popup, a scene root of its own
    engine::Ref<engine::GameObject> labelObjectTargetPrefab;  // carries a LabelObjectTarget; kept inactive
    engine::Ref<engine::Transform> labelContainer;
    engine::Ref<engine::Button> btnPlay, btnClose;
    engine::Ref<PopUpAnimation> popUp;
    bool isInitLabel = false;
    bool isClick = false;  // Play was pressed and the level is on its way

    void InitData();
    void PlayClick();
    void CloseClick();
    // Closes the popup for a screen that replaces it (the shop).
    void QuickDestroy();
    void ShowPurchasePopup(const BoostInfo& boostInfo);
    // Brings the body back after the purchase popup closed.
    void ShowMainPopup();
    SelectYourBoosterItem* GetSelectYourBoosterItem(int index) const;

    // The popup, inactive, ready to attach to the home scene; also builds its purchase popup as a second
    // root, returned through purchaseRoot.
    static std::unique_ptr<engine::GameObject> Build(std::unique_ptr<engine::GameObject>& purchaseRoot);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void InitLabels();

    engine::Ref<engine::Text> txtPlay;  // in the current language
};
