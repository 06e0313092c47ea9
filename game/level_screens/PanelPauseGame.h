#pragma once
// The pause panel: the level stands still behind it; the music, sound, haptics and reminder switches;
// back into the level, or on to the quit confirmation. One at a time.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/level_screens/SettingPopupSwitchButton.h"

class PanelPauseGame final : public engine::Component {
  public:
    static inline engine::Ref<PanelPauseGame> instance;
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Game/Panel/pnPauseGame.prefab";

    engine::Ref<PopUpAnimation> popUp;  // the common show and close of the panel
    engine::Ref<SettingPopupSwitchButton> musicSwitchButton;
    engine::Ref<SettingPopupSwitchButton> soundSwitchButton;
    engine::Ref<SettingPopupSwitchButton> vibrationSwitchButton;
    engine::Ref<SettingPopupSwitchButton> notificationSwitchButton;

    void InitPopUp();
    void Resume();
    void QuitGame();

    static void RegisterPrefab();

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool leaving = false;  // resume or quit taken
};
