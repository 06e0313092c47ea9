/*
 * Wires the game together at start-up, before a scene is built. It gives the scene manager the
 * builders, makes popups and level content loadable, and fills static hooks through which the
 * header, shop, menu and lives code reach screens they do not call directly. The hooks look up
 * their targets when they fire, not when they are installed, so they can be set before those
 * objects exist. A hook whose target is absent skips that part.
 */
#include "app/GameScenes.h"

#include "app/GamePlayScene.h"
#include "app/LoadingScene.h"
#include "app/MenuScene.h"
#include "app/Tutorials.h"
#include "engine/assets/AssetSystem.h"
#include "game/chapter/ChapterCompleteCanvas.h"
#include "game/chapter/ChapterSceneBuilder.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/cinema/Story6Cinematics.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/ShopController.h"
#include "game/economy/offers/OfferCredit.h"
#include "game/economy/offers/ShopAnalytics.h"
#include "game/economy/offers/ShopOffersTemplate.h"
#include "game/economy/popups/DailyRewardController.h"
#include "game/economy/popups/FreeLivePopUpController.h"
#include "game/economy/popups/GifForYouController.h"
#include "game/economy/popups/LivesPocketPanel.h"
#include "game/events/BoosterUnlockCanvas.h"
#include "game/events/ChessRewardManager.h"
#include "game/events/ChestProcessPuManager.h"
#include "game/events/ClaimYourRewardCanvas.h"
#include "game/events/CrownChallengeIntroduceManager.h"
#include "game/events/CrownRoadMapManager.h"
#include "game/events/LevelRacePopUpUnlock.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/events/SimplePopupReward.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/UiManager.h"
#include "game/home/RateUsController.h"
#include "game/home/SelectHolder.h"
#include "game/home/SettingsPopupManager.h"
#include "game/home/UserProfileAssistant.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.RegisterScene("Loading", &LoadingScene::Build);
    scenes.RegisterScene("Menu", &MenuScene::Build);
    // Without a current asset system only the chapter prefabs are skipped; the registrations below
    // are still called, and GamePlayScene::RegisterContent expects that system to be up.
    if (engine::AssetSystem* assets = engine::AssetSystem::Current())
        ChapterSceneBuilder::RegisterPrefabs(*assets);
    ChapterTransitionController::RegisterPrefab();
    Story6Cinematics::RegisterPrefabs();
    GamePlayScene::RegisterContent();
    LivesPocketPanel::RegisterPrefab();
    DailyRewardController::RegisterPrefab();
    FreeLivePopUpController::RegisterPrefab();
    GifForYouController::RegisterPrefab();
    ChessRewardManager::RegisterPrefab();
    ChapterCompleteCanvas::RegisterPrefab();
    ChestProcessPuManager::RegisterPrefabs();
    ClaimYourRewardCanvas::RegisterPrefab();
    SimplePopupReward::RegisterPrefab();
    LevelRacePopUpUnlock::RegisterPrefab();
    CrownChallengeIntroduceManager::RegisterPrefab();
    CrownRoadMapManager::RegisterPrefab();
    // Opens the lives popup unless one already exists, so a second tap does not stack another.
    // Forget starts the asynchronous show without waiting for it.
    HeaderUIManager::openLivesPopup = [] {
        UiManager* ui = UiManager::instance.Get();
        if (ui && !LivesPocketPanel::Instance()) ui->ShowOutOfLive().Forget();
    };
    ShopController::RegisterPrefab();
    ShopOffersTemplate::Register();
    ShopAnalytics::Install();
    OfferCredit::Install();
    SettingsPopupManager::RegisterPrefab();
    UserProfileAssistant::RegisterPrefab();
    RateUsController::RegisterPrefab();
    // The profile has no UiManager call here: it is instantiated by address, which relies on the
    // RegisterPrefab call above.
    HeaderUIManager::openProfile = [] {
        if (!UserProfileAssistant::Instance())
            AddressablesManager::InstantiateGameObject(UserProfileAssistant::kAddress).Forget();
    };
    HeaderUIManager::openShop = [] {
        // At home the shop is a page of the pager, which replaces an open pre-level popup; elsewhere a popup.
        if (SelectHolder* bar = SelectHolder::Instance()) {
            // Only an active pre-level popup is closed; a hidden one is left as it is.
            if (LevelInfoCanvas* popup = LevelInfoCanvas::Instance.Get();
                popup && popup->GetGameObject().IsActiveSelf())
                popup->QuickDestroy();
            // The return after this keeps home from opening the popup shop on top of the pager's
            // page.
            bar->QuickShowShop();
            return;
        }
        UiManager* ui = UiManager::instance.Get();
        if (ui && !ShopController::Instance()) ui->ShowShop().Forget();
    };
    // Gives the level its banner state back once the shop closes: the popup banner object, if set,
    // is shown again and the flag cleared. ShowBanner runs even when no level manager is found.
    ShopController::onClosedInLevel = [] {
        if (UIGameManager* level = UIGameManager::instance.Get()) {
            if (level->popupBannerAds) level->popupBannerAds->SetActive(true);
            level->isShowUIRemoveAds = false;
        }
        IronSourceController::ShowBanner();
    };
    UiManager::outOfLivesEvent = &LogEventTracking::normal_out_of_lives;
    BoosterUnlockCanvas::RegisterPrefab();
    MenuCrownChallenge::showUnlockedBoost = &BoosterUnlockCanvas::ShowAtLevel;
    RegisterTutorials();
    scenes.RegisterScene("GamePlay", &GamePlayScene::Build);
}

// The list is built on the first call and lives for the rest of the run, so callers may keep the
// reference. It is kept by hand: a scene added to RegisterGameScenes must be added here too, with
// the same spelling.
const std::vector<std::string>& GameSceneNames() {
    static const std::vector<std::string> names{"Loading", "Menu", "GamePlay"};
    return names;
}

}  // namespace app
