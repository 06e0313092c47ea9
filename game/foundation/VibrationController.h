#pragma once
// The player's vibration switch and the one entry point for haptic taps. The first controller created
// becomes the instance; later ones stay alive beside it and are never used. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class VibrationController : public engine::Component {
  public:
    static inline engine::Ref<VibrationController> instances;
    // Present (stored as 1) means vibration off.
    static constexpr const char* VIBRATION_KEY = "TURN_OFF_VIBRATION";

    // True while vibration is on; the settings and pause popups show it as the switch's state.
    static bool GetOffVibrationState();
    static void SetVibrationState(bool isOn);
    // A tap when vibration is on.
    static void Haptic();

  protected:
    void Awake() override;
};
