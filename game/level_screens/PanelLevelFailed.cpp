/*
 * Runs the lost-level screen: it logs the loss, shows the start boosters again and leaves by retry
 * or by going home. LoadBoost fills the tiles at the start and again whenever
 * UIGameManager::reloadBooster fires while the panel is enabled. Both exits share the leaving flag
 * and change scene only in the interstitial's callback, but a retry without a life clears the flag
 * and keeps the panel open. The life itself is spent by PanelEndGame before this panel loads, not
 * here.
 */
#include "game/level_screens/PanelLevelFailed.h"

#include "engine/assets/AssetSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/gameplay/GameManager.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/PanelEndGame.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/EventData_Match.h"
#include "game/services/LogEventTracking.h"

namespace {

std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}

}  // namespace

void PanelLevelFailed::OnEnable() {
    GamePopupSimple::OnEnable();
    engine::Ref<PanelLevelFailed> self(this);
    // The returned handle is kept so that OnDisable can remove this listener; otherwise each new
    // enable would add another one.
    reloadBooster = UIGameManager::reloadBooster.Add([self] {
        if (self) self->LoadBoost();
    });
}

void PanelLevelFailed::OnDisable() {
    GamePopupSimple::OnDisable();
    UIGameManager::reloadBooster.Remove(reloadBooster);
}

void PanelLevelFailed::LoadBoost() {
    const BoostManager* boosts = BoostManager::Instance();
    if (!boosts) return;
    const std::vector<BoostInfo>& startBoosts = boosts->boostData.mega_boost;
    // Tiles and boosts are matched by position and the shorter list sets the end: with two tiles
    // and three boosts, the third boost is not shown.
    for (std::size_t i = 0; i < selectYourBoosterItems.size() && i < startBoosts.size(); ++i)
        if (SelectYourBoosterItem* tile = selectYourBoosterItems[i].Get()) tile->InitData(startBoosts[i]);
}

void PanelLevelFailed::Start() {
    LoadBoost();
    // The loss is logged on opening, not in an exit, so a retry turned back for want of a life
    // does not log it again.
    EventData_Match record;
    if (const GameManager* session = GameManager::instance.Get()) {
        record.BoosterSelected = session->eventData_Match.BoosterSelected;
        record.BoosterUse = session->eventData_Match.BoosterUse;
        record.ExtraTime = session->eventData_Match.ExtraTime;
    }
    const UIGameManager* hud = UIGameManager::instance.Get();
    record.Time = TGlobal::ConvertSecondsToMinutes(hud ? hud->GetTimeUsed() : 0);
    record.CrownSelected = hud ? hud->crownCollected : 0;
    LogEventTracking::TrackEvent_Match("normal_lose_match", record);
}

void PanelLevelFailed::TryAgainClick() {
    if (leaving) return;
    leaving = true;
    engine::Ref<PanelLevelFailed> self(this);
    // This callback may have to reopen the panel for input, so it carries a Ref to it; the one in
    // BackToMenu needs no panel.
    LevelPanelServices::ShowInterstitial(TrackingPlacement::try_again_level, [self] {
        // Checked after the interstitial rather than at the tap, so the answer reflects the lives
        // at that moment.
        if (LevelPanelServices::CanPlay()) {
            LevelPanelServices::LoadScene("GamePlay");
            return;
        }
        // No life to play with: the lives popup opens over this panel, which stays usable.
        if (self) self->leaving = false;
        if (UiManager* ui = UiManager::instance.Get()) ui->ShowOutOfLive().Forget();
    });
}

void PanelLevelFailed::BackToMenu() {
    if (leaving) return;
    leaving = true;
    LevelPanelServices::ShowInterstitial(TrackingPlacement::level_failed_close, [] {
        // Going home drops the booster choices, which the level-start sequence would otherwise
        // play in the next level. A retry leaves them set, so they fire when the level restarts.
        Configs::isUseBomb = false;
        Configs::isUseMegaClock = false;
        LevelPanelServices::LoadScene("Menu");
    });
}

void PanelLevelFailed::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(PanelEndGame::PanelAddress("pnLevelFailed"), [] {
        PopUpShell shell = PopUpShell::Build("pnLevelFailed", Zorv("level_failed"), {900, 1060});
        engine::GameObject& root = *shell.root;
        auto& panel = root.AddComponent<PanelLevelFailed>();
        panel.bg = shell.animation->background;
        engine::Transform& body = shell.body->GetTransform();
        const engine::Color ink{0.45f, 0.24f, 0.12f};
        engine::UiImage& heart = PopUpShell::Image("ImgHeart", body, UiSprites::Heart, {0, 300}, {200, 200});
        PopUpShell::Label("TxtLifeLost", heart.GetTransform(), "-1", {0, 6}, {180, 130}, 84);
        // The index counts from 0 and the label from 1: index 4 reads as level 5.
        PopUpShell::Label("TxtLevel", body, Zorv("level") + " " + std::to_string(Configs::LevelIndex + 1),
                          {0, 150}, {700, 90}, 64, ink);
        // Builds two tiles, left then right; this is the order in which LoadBoost hands out the
        // boosts.
        for (float x : {-150.0f, 150.0f})
            panel.selectYourBoosterItems.emplace_back(SelectYourBoosterItem::Build(body, {x, -40}));
        engine::Button& retry = PopUpShell::PillButton("btnTryAgain", body, UiSprites::ButtonGreen,
                                                       Zorv("try_again"), {0, -280}, {520, 150});
        engine::Ref<PanelLevelFailed> self(panel);
        (void)retry.OnClick().Add([self] {
            if (self) self->TryAgainClick();
        });
        (void)shell.close->OnClick().Add([self] {
            // Closing the panel means going home, not trying again.
            if (self) self->BackToMenu();
        });
        return std::move(shell.root);
    });
}
