#pragma once
// The failed panel: the life the failure cost, try again (same level) or back to the home screen. Loaded
// by address into the end router once the failure has been counted.
#include "game/level_screens/GamePopupSimple.h"

class PanelLevelFailed final : public GamePopupSimple {
  public:
    void TryAgainClick();
    void BackToMenu();

    static void RegisterPrefab();

  protected:
    void Start() override;

  private:
    bool leaving = false;  // a way out was taken: a second tap shows no second advert
};
