/*
 * Keeps the switch as the presence of one key, so with nothing stored yet Haptic lets taps
 * through.
 */
#include "game/foundation/VibrationController.h"

#include "engine/prefs/Prefs.h"
#include "game/foundation/HapticManager.h"

void VibrationController::Awake() {
    if (!instances) instances = this;
}

bool VibrationController::GetOffVibrationState() {
    return !engine::Prefs::HasKey(VIBRATION_KEY);
}

void VibrationController::SetVibrationState(bool isOn) {
    // Only the key's presence is tested, so a stored 0 would still read as off.
    if (isOn)
        engine::Prefs::DeleteKey(VIBRATION_KEY);
    else
        engine::Prefs::SetInt(VIBRATION_KEY, 1);
}

void VibrationController::Haptic() {
    if (GetOffVibrationState()) HapticManager::HapticFeedback();
}
