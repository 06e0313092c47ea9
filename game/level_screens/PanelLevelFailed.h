#pragma once
// The failed panel: the life the failure cost, the level-start booster tiles for another try, try again
// (same level) or back to the home screen. Loaded by address into the end router once the failure has
// been counted.
#include <vector>

#include "engine/events/EventHandle.h"
#include "engine/scene/Ref.h"
#include "game/level_screens/GamePopupSimple.h"
#include "game/level_screens/SelectYourBoosterItem.h"

class PanelLevelFailed final : public GamePopupSimple {
  public:
    std::vector<engine::Ref<SelectYourBoosterItem>> selectYourBoosterItems;

    void LoadBoost();
    void TryAgainClick();
    void BackToMenu();

    static void RegisterPrefab();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle reloadBooster;
    bool leaving = false;  // a way out was taken: a second tap shows no second advert
};
