#pragma once
// The home screen's announcement of a booster that becomes usable at the coming level: its name, what it
// does and the amount the player starts with. The get tap flies its icon to the road map's Play button and
// hands the home flow back to the crown step. Grants nothing. A fresh copy per booster, released once done.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/PopUpAnimation.h"

class BoosterUnlockCanvas final : public engine::Component {
  public:
    static constexpr const char* Address = "Assets/ZorvResources/UI/MenuPopup/UnlockBoostCanvas.prefab";
    engine::Ref<engine::Text> txtBoosterName, txtBoosterDescription, txtBoosterAmount;
    engine::Ref<engine::UiImage> imgBoosterIcon;
    engine::Ref<engine::CanvasGroup> main;
    engine::Ref<engine::UiImage> bg;
    engine::Ref<engine::Button> btnGet;
    engine::Ref<PopUpAnimation> popUp;
    bool isGetClick = false;

    void InitAndShow(const BoostInfo& boostInfo);
    void GetClick();
    engine::Task<void> GetBoost();

    // Opens the popup for a booster unlocking at the coming level that was not announced yet; false when
    // there is none. A popup that cannot open hands the flow back at once.
    static bool ShowForComingLevel();
    static void RegisterPrefab();

  private:
    static engine::Task<void> Open(BoostInfo boostInfo);
};
