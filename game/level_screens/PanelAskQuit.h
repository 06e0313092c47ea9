#pragma once
// The quit confirmation: the lose warning at once; quitting spends a life and goes home after an
// interstitial, staying resumes the level.
#include "game/level_screens/GamePopupSimple.h"
#include "game/level_screens/YouWillLosePopup.h"

class PanelAskQuit final : public GamePopupSimple {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Game/Panel/pnAskQuitLevel.prefab";

    engine::Ref<YouWillLosePopup> youWillLosePopup;

    void QuitClick();
    void StayClick();

    static void RegisterPrefab();

  protected:
    void Start() override;

  private:
    bool answered = false;  // one answer: a double tap spends one life
};
