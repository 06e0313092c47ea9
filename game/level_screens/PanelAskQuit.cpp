/*
 * Asks for one answer and acts on it. RegisterPrefab catalogues a factory that builds the popup in
 * code and wires its buttons, Start reveals the warning, and QuitClick or StayClick settles the
 * matter. Both share the answered flag, so the first tap of either kind wins and later ones do
 * nothing. Quitting logs the match first and leaves only in the interstitial's callback; staying
 * resumes play and releases the popup.
 */
#include "game/level_screens/PanelAskQuit.h"

#include "engine/assets/AssetSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/EventData_Match.h"
#include "game/services/LogEventTracking.h"

namespace {

std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}

}  // namespace

void PanelAskQuit::Start() {
    if (YouWillLosePopup* warning = youWillLosePopup.Get()) {
        warning->GetGameObject().SetActive(true);
        warning->InitAndShow().Forget();
    }
}

void PanelAskQuit::QuitClick() {
    if (answered) return;
    answered = true;
    EventData_Match record;
    const UIGameManager* hud = UIGameManager::instance.Get();
    // The figures are taken and logged before the interstitial, while the session and HUD can
    // still be read. If either is missing, its fields keep their defaults or are logged from 0.
    if (const GameManager* session = GameManager::instance.Get()) {
        record.BoosterSelected = session->eventData_Match.BoosterSelected;
        record.BoosterUse = session->eventData_Match.BoosterUse;
        record.ExtraTime = session->eventData_Match.ExtraTime;
    }
    record.Time = TGlobal::ConvertSecondsToMinutes(hud ? hud->GetTimeUsed() : 0);
    record.CrownSelected = hud ? hud->crownCollected : 0;
    LogEventTracking::TrackEvent_Match("normal_quit_game", record);
    // The callback captures nothing from the panel, so it does not depend on the panel still
    // existing when it runs.
    LevelPanelServices::ShowInterstitial(TrackingPlacement::quit_game, [] {
        LevelPanelServices::SpendLife();
        LevelPanelServices::LoadScene("Menu");
    });
}

void PanelAskQuit::StayClick() {
    if (answered) return;
    answered = true;
    FadeOutBg();
    // A level that ended while the question was open must not start running again; the popup still
    // closes.
    if (!GameFlags::isEndGame) LevelPanelServices::ResumeLevel();
    SoundController::onSFXLoopPause.Invoke(false);
    // Comes last because it gives up the object this method is running on.
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

void PanelAskQuit::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("pnAskQuitLevel", Zorv("quit_level"), {880, 900});
        auto& panel = shell.root->AddComponent<PanelAskQuit>();
        panel.bg = shell.animation->background;
        engine::Transform& body = shell.body->GetTransform();
        YouWillLosePopup& warning = YouWillLosePopup::Build(body, {0, 90}, {760, 460});
        panel.youWillLosePopup = warning;

        engine::Button& quit = PopUpShell::PillButton("btnQuitLevel", body, UiSprites::ButtonOrange,
                                                      Zorv("quit"), {-190, -300}, {340, 150});
        engine::Button& stay = PopUpShell::PillButton("btnStay", body, UiSprites::ButtonGreen, Zorv("stay"),
                                                      {190, -300}, {340, 150});
        engine::Ref<PanelAskQuit> self(panel);
        (void)quit.OnClick().Add([self] {
            if (self) self->QuitClick();
        });
        (void)stay.OnClick().Add([self] {
            if (self) self->StayClick();
        });
        (void)shell.close->OnClick().Add([self] {
            // The close button counts as staying, so dismissing the popup costs no life.
            if (self) self->StayClick();
        });
        // A member of a local is not moved implicitly on return, so the move has to be spelled out
        // to hand the root over without a copy.
        return std::move(shell.root);
    });
}
