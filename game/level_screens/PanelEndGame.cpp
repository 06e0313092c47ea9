#include "game/level_screens/PanelEndGame.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UserInfo.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/PanelLevelComplete.h"
#include "game/level_screens/PanelOutOfSpace.h"
#include "game/level_screens/PanelTimeUp.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/LogEventTracking.h"

namespace {

std::string FailedKey() {
    return "FALED" + std::to_string(Configs::LevelIndex);
}

}  // namespace

void PanelEndGame::Awake() {
    if (!instance) instance = this;
}

void PanelEndGame::OnDestroy() {
    if (instance.Get() == this) isShowingTimeUpPanel = false;
}

engine::Task<engine::Ref<engine::GameObject>> PanelEndGame::InstiatePanel(std::string name) {
    engine::Ref<PanelEndGame> self(this);
    engine::Ref<engine::GameObject> panel;
    try {
        // At the scene's root: each panel is a canvas of its own on the popup layer, above the HUD.
        panel = co_await AddressablesManager::InstantiateGameObject(PanelAddress(name),
                                                                    GetDestroyCancellationToken());
    } catch (const std::exception& e) {
        // The loader has logged it; the level still needs a way out.
        engine::Log::Format("PanelEndGame: {} could not be shown ({}); back to the home screen", name,
                            e.what());
        if (self) LevelPanelServices::LoadScene("Menu");
        co_return engine::Ref<engine::GameObject>();
    }
    co_return panel;
}

engine::Task<void> PanelEndGame::Show(EndGameType endGameType) {
    // One result per level: a late second ending (time up while the bar fills, a win racing a failure)
    // opens nothing more.
    if (resultShown) co_return;
    engine::Ref<PanelEndGame> self(this);
    LevelPanelServices::PauseMusic();
    switch (endGameType) {
        case EndGameType::Win: {
            if (winStarted) co_return;
            winStarted = true;
            if (UIGameManager* hud = UIGameManager::instance.Get()) {
                hud->ShowVictoryTransation().Forget();
            } else {
                ShowWinPanel().Forget();
            }
            co_return;
        }
        case EndGameType::OutSpace: {
            // The time-up offer deals with a full bar when it closes.
            if (isShowingTimeUpPanel || PanelTimeUp::instance || PanelOutOfSpace::instance || offerLoading)
                co_return;
            offerLoading = true;
            engine::Ref<engine::GameObject> panel = co_await InstiatePanel(pnOutOfSpace);
            if (!self) co_return;
            offerLoading = false;
            if (PanelOutOfSpace* offer = panel ? panel->GetComponent<PanelOutOfSpace>() : nullptr)
                offer->Show();
            co_return;
        }
        case EndGameType::TimeUp: {
            if (isShowingTimeUpPanel || PanelTimeUp::instance) co_return;
            isShowingTimeUpPanel = true;
            engine::Ref<engine::GameObject> panel = co_await InstiatePanel(pnTimeUp);
            if (!self) co_return;
            if (PanelTimeUp* offer = panel ? panel->GetComponent<PanelTimeUp>() : nullptr) offer->Show();
            co_return;
        }
        case EndGameType::Failed: {
            resultShown = true;
            GameFlags::isEndGame = true;
            // Written before the panel loads, so a load failure loses nothing and counts nothing twice.
            if (!engine::Prefs::HasKey(FailedKey())) engine::Prefs::SetInt(FailedKey(), 1);
            LevelPanelServices::SpendLife();
            co_await InstiatePanel(pnLevelFailed);
            co_return;
        }
    }
}

engine::Task<void> PanelEndGame::ShowWinPanel() {
    if (resultShown) co_return;
    resultShown = true;
    engine::Ref<PanelEndGame> self(this);
    if (!engine::Prefs::HasKey(FailedKey())) UserInfo::FirstTryWins = UserInfo::FirstTryWins + 1;
    const GameManager* session = GameManager::instance.Get();
    const int star = session ? session->TimeToStar() : 1;
    if (Configs::LevelIndex != 0) {
        Configs::StarChess = star;
    } else {
        // The first level skips the home scene, so its chest progress is written here.
        engine::Prefs::SetInt("ChessProcessCountStarChest", star);
        if (engine::Prefs::GetInt("ChessProcessCountLevelChest", 0) <= 0)
            engine::Prefs::SetInt("ChessProcessCountLevelChest", 1);
    }
    Configs::IsNextLevel = true;
    Configs::UpdateLevelChess = true;

    const UIGameManager* hud = UIGameManager::instance.Get();
    const std::string timer = hud && hud->timePack ? hud->timePack->GetTimerText() : std::string();
    engine::Ref<engine::GameObject> panel = co_await InstiatePanel(pnLevelComplete);
    if (!self || !panel) co_return;
    if (PanelLevelComplete* complete = panel->GetComponent<PanelLevelComplete>()) {
        engine::Task<void> shown = complete->ShowComplete(star, timer);
        co_await shown;
    }
    LogEventTracking::CheckPassLevel();
    LogEventTracking::Pass_level(Configs::LevelIndex + 1);
}
