#pragma once
// The settings popup: the music, sound, vibration and reminder switches, the language list in a sub-panel
// and the version line. Built each time it opens and released when it closes; closing shows an interstitial
// first. A component on the popup's root, beside its PopUpAnimation.
#include "engine/events/EventHandle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Text;
}
class LanguagesPopupManager;
class PopUpAnimation;
class SettingPopupSwitchButton;

class SettingsPopupManager final : public Singleton<SettingsPopupManager> {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Setting/SettingsPopup.prefab";

    engine::Ref<SettingPopupSwitchButton> musicSwitchButton;
    engine::Ref<SettingPopupSwitchButton> soundSwitchButton;
    engine::Ref<SettingPopupSwitchButton> vibrationSwitchButton;
    engine::Ref<SettingPopupSwitchButton> notificationSwitchButton;
    engine::Ref<LanguagesPopupManager> languagePopup;
    engine::Ref<engine::Text> txt_ver;
    engine::Ref<engine::Text> txtLanguageName;  // the current language, on the button that opens the list
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> languagePanel;
    engine::Ref<PopUpAnimation> popUp;

    void InitPopUp();
    void ShowLanguagePopup();
    void CloseLanguagePopup();
    void ClosePopUpClick();

    static void RegisterPrefab();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowLanguageName();
    engine::EventHandle languageHandle;
    bool closing = false;
};
