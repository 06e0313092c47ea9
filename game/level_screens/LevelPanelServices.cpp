/*
 * Passes requests from the panels to the advert, lives, music, header, analytics and scene
 * services. Each call looks its service up anew and keeps no pointer, so a service may come or go
 * between calls. A missing service turns most calls into nothing, while ShowInterstitial, CanPlay,
 * ResumeLevel and LoadScene have a fallback that lets the game go on. The report functions fill a
 * record from the current state and send it at once.
 */
#include "game/level_screens/LevelPanelServices.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameFlags.h"
#include "game/level_screens/BoostController.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/EventData_Ad_Reward_Prompt.h"
#include "game/services/EventData_ShopOpen.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"
#include "game/story/StoriesManager.h"

namespace LevelPanelServices {

namespace {

EventData_AdInteraction Request(TrackingPlacement placement, ad_format format) {
    EventData_AdInteraction record;
    record.Placement = placement;
    record.Ad_format = format;
    record.story = CurrentStory();
    return record;
}

// Null when the controller or its source is missing; PauseMusic and ResumeMusic then do nothing.
engine::AudioSource* Music() {
    SoundController* sound = SoundController::instance.Get();
    return sound ? sound->bgmAudioSource.Get() : nullptr;
}

}  // namespace

void ShowInterstitial(TrackingPlacement placement, std::function<void()> done) {
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads) {
        // Without adverts the continuation runs at once, before this function returns, so the
        // caller's state must be ready by then. It may also be empty.
        if (done) done();
        return;
    }
    ads->ShowAdsFull(Request(placement, ad_format::Interstitial), std::move(done));
}

// Without the advert service granted is dropped uncalled, so a caller must not wait for it.
void ShowRewarded(TrackingPlacement placement, std::function<void()> granted) {
    if (IronSourceController* ads = IronSourceController::instance.Get())
        ads->ShowReward(Request(placement, ad_format::Rewarded_value), std::move(granted));
}

void SpendLife() {
    if (LifeManager* lives = LifeManager::Instance.Get()) (void)lives->DecreaseEnergy(1);
}

bool CanPlay() {
    LifeManager* lives = LifeManager::Instance.Get();
    // Without the lives service (a level started directly) nothing holds the player back.
    if (!lives) return true;
    // Either is enough: 0 lives with limitless time left can play, 0 lives and no time cannot.
    return lives->currentEnergy > 0 || lives->currentLimitlessEnergyTime() > 0;
}

void ResumeLevel() {
    // The controller does the whole resume when it exists; without it only the pause flag is left
    // to clear.
    if (BoostController* boosts = BoostController::instance.Get()) {
        boosts->ResuneGame();
        return;
    }
    GameFlags::isPauseGame = false;
}

void PauseMusic() {
    if (engine::AudioSource* music = Music()) music->Pause();
}

void ResumeMusic() {
    if (engine::AudioSource* music = Music()) music->UnPause();
}

void ShowHeader() {
    if (HeaderUIManager* header = HeaderUIManager::Instance()) header->Show();
}

void HideHeader() {
    if (HeaderUIManager* header = HeaderUIManager::Instance()) header->Hide();
}

std::string CurrentStory() {
    return StoriesManager::CurrentChapterName();
}

void ReportAdPrompt(TrackingPlacement placement, const std::string& booster) {
    EventData_Ad_Reward_Prompt prompt;
    prompt.Placement = placement;
    prompt.story = CurrentStory();
    prompt.booster = booster;
    LogEventTracking::TrackEvent_ad_reward_prompt(prompt);
}

void ReportCoinsSpent(int amount, TrackingPlacement placement, const std::string& booster) {
    EventData_SourceSink sink;
    sink.Amount = amount;
    sink.Placement = placement;
    sink.Story = CurrentStory();
    sink.Booster = booster;
    LogEventTracking::TrackEvent_sink(sink);
}

void ReportShopOpenForCoins(EventShopAction action, TrackingPlacement placement, const std::string& booster) {
    // Stored outside the event because later reports read them after this call has ended.
    LogEventTracking::placementOpenShop = placement;
    LogEventTracking::boosterName = booster;
    EventData_ShopOpen open;
    // The index counts from zero, so index 4 is reported as level 5. Without the lives service
    // NumLives keeps its default.
    open.Level = Configs::LevelIndex + 1;
    if (LifeManager* lives = LifeManager::Instance.Get()) open.NumLives = lives->currentEnergy;
    open.SetAction(action);
    open.Booster = booster;
    open.Story = CurrentStory();
    LogEventTracking::TrackEvent_ShopOpen(open);
}

bool InLevelScene() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    // Compares with the same name that LevelInfoCanvas::PlayClick loads, so renaming the scene
    // means changing both.
    return scenes && scenes->GetActiveScene().GetName() == "GamePlay";
}

void LoadScene(const std::string& name) {
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) {
        // Not awaited: the call returns while the splash is still running, so callers have to
        // block repeated taps themselves, as PlayClick does with isClick.
        overlay->LoadSceneSplash(name).Forget();
        return;
    }
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene(name);
}

}  // namespace LevelPanelServices
