#include "game/level_screens/SettingPopupSwitchButton.h"

#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"
#include "game/services/NotificationController.h"

void SettingPopupSwitchButton::ShowIcons(bool on) {
    if (iconOn) iconOn->SetActive(on);
    if (iconOff) iconOff->SetActive(!on);
}

void SettingPopupSwitchButton::SetState(bool on) {
    state = on;
    ShowIcons(on);
    SoundController* sound = SoundController::instance.Get();
    switch (type) {
        case SwitchType::Music:
            if (sound) sound->SetMuteBGM(!on);
            break;
        case SwitchType::Sound:
            if (sound) sound->SetMuteSFX(!on);
            break;
        case SwitchType::Vibration:
            VibrationController::SetVibrationState(on);
            break;
        case SwitchType::Notification:
            // Showing the stored state changes nothing; a turn asks for the permission and, without it,
            // the reminders stay off and the switch says so.
            if (on != static_cast<bool>(NotificationController::isOn))
                state = NotificationController::SwitchReminders(on);
            ShowIcons(state);
            break;
    }
}
