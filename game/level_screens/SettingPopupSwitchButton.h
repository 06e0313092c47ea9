#pragma once
// One on/off switch of the settings and the pause panel: its on and off pictures, and what turning it does
// to its channel. A tap turns it over.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

class SettingPopupSwitchButton final : public engine::Component {
  public:
    enum class SwitchType { Music, Sound, Vibration, Notification };

    SwitchType type = SwitchType::Music;
    engine::Ref<engine::GameObject> iconOn;
    engine::Ref<engine::GameObject> iconOff;

    // Shows state and applies it to the switch's channel, as a tap to that state would.
    void SetState(bool state);
    bool GetState() const { return state; }
    void Click() { SetState(!state); }

    // The switch (an ON and an OFF pill over one button) named name under parent, in the game's look.
    static SettingPopupSwitchButton& Build(const std::string& name, engine::Transform& parent,
                                           SwitchType type, engine::Vector2 position);

  private:
    void ShowIcons(bool on);
    bool state = false;
};
