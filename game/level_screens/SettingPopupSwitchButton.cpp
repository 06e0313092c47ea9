/*
 * Turns one on/off setting over and carries the new value to the sound, vibration or notification
 * controller chosen by its type. Build lays out a tap area with two pills and wires the tap to
 * Click, which calls SetState with the opposite of the stored state. SetState records the value,
 * swaps the pills and then applies it, so a panel that shows a stored setting takes the same path
 * as a tap.
 */
#include "game/level_screens/SettingPopupSwitchButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/PopUpShell.h"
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
    // Without a SoundController the pills and the state still change, but nothing is muted or
    // unmuted.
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
            // Also when a panel shows the stored state: reminders stored on whose permission was taken back
            // show off and lead to the system's settings screen at each opening.
            state = NotificationController::SwitchReminders(on);
            ShowIcons(state);
            break;
    }
}

SettingPopupSwitchButton& SettingPopupSwitchButton::Build(const std::string& name, engine::Transform& parent,
                                                          SwitchType type, engine::Vector2 position) {
    engine::RectTransform& knob = PopUpShell::Rect(name, parent, position, {220, 110});
    // With alpha 0 this image is invisible, yet it covers the full 220 by 110 area and takes the
    // taps, as both pills have their raycast target turned off below.
    knob.GetGameObject().AddComponent<engine::UiImage>().SetColor({1, 1, 1, 0});
    auto& button = knob.GetGameObject().AddComponent<engine::Button>();
    auto& toggle = knob.GetGameObject().AddComponent<SettingPopupSwitchButton>();
    toggle.type = type;
    engine::UiImage& on =
        PopUpShell::Image("IconOn", knob.GetTransform(), UiSprites::ButtonGreen, {0, 0}, {220, 110});
    PopUpShell::Label("TxtOn", on.GetTransform(), "ON", {0, 4}, {200, 90}, 48);
    engine::UiImage& off =
        PopUpShell::Image("IconOff", knob.GetTransform(), UiSprites::ButtonOrange, {0, 0}, {220, 110});
    off.SetColor({0.75f, 0.72f, 0.72f});
    PopUpShell::Label("TxtOff", off.GetTransform(), "OFF", {0, 4}, {200, 90}, 48);
    on.SetRaycastTarget(false);
    off.SetRaycastTarget(false);
    toggle.iconOn = on.GetGameObject();
    toggle.iconOff = off.GetGameObject();
    engine::Ref<SettingPopupSwitchButton> self(toggle);
    (void)button.OnClick().Add([self] {
        if (self) self->Click();
    });
    // Both pills are still as they were created and state is false; the caller's first SetState
    // picks the one to show.
    return toggle;
}
