/*
 * Runs the pause panel from its opening to one of two ways out. Awake keeps a single panel alive,
 * then Start quiets the looping sounds, raises the canvas and has InitPopUp set the switches from
 * the stored settings. Resume and QuitGame share the leaving flag, so the first tap decides and
 * later ones do nothing. Resume lets the level and its sounds go on, while QuitGame hands over to
 * the quit confirmation with the level still paused.
 */
#include "game/level_screens/PanelPauseGame.h"

#include "engine/assets/AssetSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/VibrationController.h"
#include "game/gameplay/GameFlags.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/LogEventTracking.h"
#include "game/services/NotificationController.h"

namespace {

std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}

}  // namespace

void PanelPauseGame::Awake() {
    // A second panel destroys its own object and returns before touching instance, which stays
    // with the first.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void PanelPauseGame::Start() {
    // The switch is hidden, not destroyed, so InitPopUp can still set its state through the
    // reference.
    if (!Configs::IsSupportHaptic && vibrationSwitchButton)
        vibrationSwitchButton->GetGameObject().SetActive(false);
    // Looping sounds are paused here and released by Resume; a new way back into the level has to
    // send false as well.
    SoundController::onSFXLoopPause.Invoke(true);
    if (auto* canvas = GetGameObject().GetComponent<engine::Canvas>()) {
        canvas->SetSortingLayerName("Vfx");
        canvas->SetSortingOrder(11);
    }
    InitPopUp();
}

void PanelPauseGame::InitPopUp() {
    if (musicSwitchButton) musicSwitchButton->SetState(SoundController::GetMusicState());
    if (soundSwitchButton) soundSwitchButton->SetState(SoundController::GetSoundState());
    if (vibrationSwitchButton) vibrationSwitchButton->SetState(VibrationController::GetOffVibrationState());
    if (notificationSwitchButton) notificationSwitchButton->SetState(NotificationController::isOn);
    LogEventTracking::normal_pause_game();
}

void PanelPauseGame::Resume() {
    if (leaving) return;
    leaving = true;
    // A level that ended meanwhile only loses the panel.
    if (!GameFlags::isEndGame) LevelPanelServices::ResumeLevel();
    if (popUp) popUp->ClosePopUp(true);
    // Sent even when the level has ended, so looping sounds do not stay paused after the panel
    // closes.
    SoundController::onSFXLoopPause.Invoke(false);
}

void PanelPauseGame::QuitGame() {
    if (leaving) return;
    leaving = true;
    // ResumeLevel is not called and the looping sounds are not released on this path, because the
    // player has not gone back into the level yet.
    if (UIGameManager* hud = UIGameManager::instance.Get()) hud->ShowAskQuit().Forget();
    if (popUp) popUp->ClosePopUp(true);
}

void PanelPauseGame::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("pnPauseGame", Zorv("pause"), {860, 1080});
        auto& panel = shell.root->AddComponent<PanelPauseGame>();
        panel.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();
        const engine::Color ink{0.45f, 0.24f, 0.12f};
        // One line of the settings list. field is a pointer to member, so the loop below can store
        // each switch in its own panel field without a branch per type.
        struct Row {
            const char* name;
            const char* key;
            SettingPopupSwitchButton::SwitchType type;
            engine::Ref<SettingPopupSwitchButton> PanelPauseGame::*field;
        };
        const Row rows[4] = {
            {"MusicSwitch", "music", SettingPopupSwitchButton::SwitchType::Music,
             &PanelPauseGame::musicSwitchButton},
            {"SoundSwitch", "sound", SettingPopupSwitchButton::SwitchType::Sound,
             &PanelPauseGame::soundSwitchButton},
            {"VibrationSwitch", "vibration", SettingPopupSwitchButton::SwitchType::Vibration,
             &PanelPauseGame::vibrationSwitchButton},
            {"NotificationSwitch", "notification", SettingPopupSwitchButton::SwitchType::Notification,
             &PanelPauseGame::notificationSwitchButton},
        };
        // Rows step down by 150 and are 130 high, which leaves a gap of 20: they sit at y 290,
        // 140, -10 and -160, above the two buttons at -380. A fifth row would land at -310 and run
        // into the buttons.
        float y = 290;
        for (const Row& row : rows) {
            engine::RectTransform& line =
                PopUpShell::Rect(std::string("Row") + row.name, body, {0, y}, {720, 130});
            UiSprites::Apply(line.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
            PopUpShell::Label("TxtName", line.GetTransform(), Zorv(row.key), {-130, 4}, {420, 100}, 56, ink);
            auto& toggle = SettingPopupSwitchButton::Build(row.name, line.GetTransform(), row.type, {220, 0});
            // row.field binds first, then .* picks that member of panel; this is the reference
            // InitPopUp and Start use later.
            panel.*row.field = toggle;
            y -= 150;
        }
        engine::Button& quit = PopUpShell::PillButton("btnQuit", body, UiSprites::ButtonOrange, Zorv("quit"),
                                                      {-190, -380}, {340, 150});
        engine::Button& resume = PopUpShell::PillButton("btnResume", body, UiSprites::ButtonGreen,
                                                        Zorv("resume"), {190, -380}, {340, 150});
        // The handlers hold a Ref rather than the raw panel, so a tap that arrives after the panel
        // is destroyed does nothing.
        engine::Ref<PanelPauseGame> self(panel);
        (void)quit.OnClick().Add([self] {
            if (self) self->QuitGame();
        });
        (void)resume.OnClick().Add([self] {
            if (self) self->Resume();
        });
        (void)shell.close->OnClick().Add([self] {
            // The shell's close button counts as resume; closing the popup alone would leave the
            // level and the looping sounds paused.
            if (self) self->Resume();
        });
        return std::move(shell.root);
    });
}
