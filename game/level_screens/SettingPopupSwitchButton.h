#pragma once
// One on/off switch of the settings: its on and off pictures, and what turning it does to its channel.
// A tap turns it over.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class SettingPopupSwitchButton final : public engine::Component {
  public:
    enum class SwitchType { Music, Sound, Vibration, Notification };

    SwitchType type = SwitchType::Music;
    engine::Ref<engine::GameObject> iconOn;
    engine::Ref<engine::GameObject> iconOff;

    // Shows state and applies it to the switch's channel.
    void SetState(bool state);
    bool GetState() const { return state; }
    void Click() { SetState(!state); }

  private:
    void ShowIcons(bool on);
    bool state = false;
};
