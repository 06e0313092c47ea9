/*
 * Turns each public popup operation into a Request and sends it through one coroutine, Open, which
 * guards, loads, configures and optionally registers the new instance. Callers that need the popup
 * await Open's result, while the others go through Run, which drops it. Kept popups stay in tempUI
 * under their request key until the paired release looks up the same key. A busy key covers only
 * the opening, not the time the popup is on screen.
 */
#include "game/foundation/UiManager.h"

#include "engine/scene/SceneManager.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/ClickBlocker.h"

namespace {

// Ui("Setting/SettingsPopup.prefab") gives "Assets/ZorvResources/UI/Setting/SettingsPopup.prefab".
std::string Ui(const char* sub) {
    return std::string(UiManager::filePath) + sub;
}

// Frees a busy key on every way out of an operation, so one failed load never leaves a popup unopenable.
class BusyKey {
  public:
    explicit BusyKey(std::string key) : key(std::move(key)) {
        // Reads the member through this->, because the parameter of the same name has just been
        // moved from. An empty key blocks nothing.
        if (!this->key.empty()) ClickBlocker::Block(this->key);
    }
    ~BusyKey() {
        if (!key.empty()) ClickBlocker::Unblock(key);
    }
    // A copy would unblock the key a second time, possibly while another request holds it.
    BusyKey(const BusyKey&) = delete;
    BusyKey& operator=(const BusyKey&) = delete;

  private:
    std::string key;
};

}  // namespace

void UiManager::Awake() {
    // The Ref tests false once its manager is destroyed, so a manager made after that can take its
    // place.
    if (!instance) instance = this;
}

void UiManager::Start() {
    engine::DontDestroyOnLoad(GetGameObject());
}

// --- the mechanism ---------------------------------------------------------------------------------------

engine::Task<UiManager::PopUp> UiManager::Open(Request request) {
    // A refused request stops here, before the close flag and beforeLoad, so it has no side
    // effects. Nothing suspends between this test and the block below, so two requests on the main
    // thread cannot both pass.
    if (!request.key.empty() && ClickBlocker::IsBlocked(request.key)) co_return PopUp();
    // Lives in the coroutine frame: the key stays blocked across the await and is freed when the
    // coroutine ends by return or exception.
    BusyKey busy(request.key);
    if (request.clearsCloseFlag) IsPopUpCloseHandle = false;
    if (request.beforeLoad) request.beforeLoad();
    // The manager can be destroyed while the load is suspended, so after the await its members are
    // reached through this Ref once it has been tested.
    engine::Ref<UiManager> self(this);
    PopUp popup;
    try {
        popup = co_await AddressablesManager::InstantiateGameObject(request.address);
    } catch (...) {
        // The flows polling the flag would otherwise wait for a popup that never comes.
        if (request.clearsCloseFlag && self) {
            engine::Log::Format("{} did not open; the close flag is raised again", request.address);
            self->IsPopUpCloseHandle = true;
        }
        // Rethrown so that the awaiting flow still learns of the failure.
        throw;
    }
    // Both checks come before the follow-up and the registry, since the first needs a live popup
    // and the second a live manager.
    if (!self) throw engine::OperationCanceledException();
    if (!popup) throw std::runtime_error(request.address + " was destroyed before it could be shown");
    if (request.followUp) request.followUp(*popup);
    // The busy key doubles as the registry key, which is why a load and its release share one
    // str_key constant.
    if (request.keep) self->AddTempUIObj(request.key, popup);
    co_return popup;
}

engine::Task<> UiManager::Run(Request request) {
    // A refused request completes normally here, just like an opened one. The request is moved
    // into Open's own parameter, so it outlives the suspension.
    co_await Open(std::move(request));
}

engine::Task<> UiManager::Release(const char* key) {
    // Being inside a coroutine, a throw for an absent key ends up in the task and surfaces when it
    // is awaited.
    ReleaseInstance(key);
    co_return;
}

std::string UiManager::DailyCheckinRewardAddress(int day) {
    if (day == -1) return "Assets/ZorvResources/UI/GiftForYou/GiftForYouReward.prefab";
    if (day == 7) return "Assets/ZorvResources/UI/DailyCheckin/DailyCheckinGiftRewardDay7.prefab";
    return "Assets/ZorvResources/UI/DailyCheckin/DailyCheckinGiftReward.prefab";
}

// --- registry --------------------------------------------------------------------------------------------

void UiManager::AddTempUIObj(const std::string& key, PopUp obj) {
    tempUI.try_emplace(key, obj);
}

void UiManager::RemoveTempUIObj(const std::string& key) {
    // Only forgets the entry; unlike ReleaseInstance, it does not release the popup.
    tempUI.erase(key);
}

void UiManager::ReleaseInstance(const std::string& key) {
    auto it = tempUI.find(key);
    if (it == tempUI.end()) throw std::out_of_range("UiManager has no kept popup \"" + key + "\"");
    // Released before the erase, which would invalidate the iterator being read.
    AddressablesManager::ReleaseInstance(it->second);
    tempUI.erase(it);
}

UiManager::PopUp UiManager::FindTempUIObj(const std::string& key) const {
    auto it = tempUI.find(key);
    // An entry whose popup was destroyed elsewhere is still found, but its Ref tests false, so
    // callers must test the result either way.
    return it == tempUI.end() ? PopUp() : it->second;
}

// --- kept popups -----------------------------------------------------------------------------------------

engine::Task<> UiManager::LoadSetting() {
    return Run({.address = Ui("Setting/SettingsPopup.prefab"), .key = str_keyString, .keep = true});
}
engine::Task<> UiManager::LoadLevelChestProcessPU() {
    return Run(
        {.address = Ui("LevelChess/LevelChessPuCanvas.prefab"), .key = str_keyLevelChest, .keep = true});
}
engine::Task<> UiManager::LoadStarChestProcessPU() {
    return Run({.address = Ui("StarChest/StarChessPuCanvas.prefab"), .key = str_keyStarChest, .keep = true});
}
engine::Task<> UiManager::LoadDailyCheckin() {
    return Run({.address = Ui("DailyCheckin/DailyCheckin.prefab"), .key = str_keyDailyCheckin, .keep = true});
}
engine::Task<> UiManager::LoadCrownChallengeIntroduce() {
    // The flag is lowered before loading, so an earlier popup's close is not mistaken for this
    // one's.
    return Run({.address = Ui("CrownChallengeIntroduce/CrownChallengeIntroduce.prefab"),
                .key = str_keyCrownChallengeIntroduce,
                .keep = true,
                .clearsCloseFlag = true});
}
engine::Task<> UiManager::LoadCrownChallengeRoadMap() {
    return Run({.address = Ui("CrownChallengeRoadMap/CrownChallengeRoadMap.prefab"),
                .key = str_keyCrownChallengeRoadMap,
                .keep = true});
}
engine::Task<> UiManager::LoadRemoveAdsPopUp() {
    return Run(
        {.address = Ui("RemoveAdsPopUp/RemoveAdsPopUp.prefab"), .key = str_keyRemoveAdsPopUp, .keep = true});
}

engine::Task<> UiManager::ResleaseSetting() {
    return Release(str_keyString);
}
engine::Task<> UiManager::ResleaseLevelChestProcessPU() {
    return Release(str_keyLevelChest);
}
engine::Task<> UiManager::ResleaseStarChestProcessPU() {
    return Release(str_keyStarChest);
}
engine::Task<> UiManager::ResleaseDailyCheckin() {
    return Release(str_keyDailyCheckin);
}
engine::Task<> UiManager::ResleaseCrownChallengeIntroduce() {
    return Release(str_keyCrownChallengeIntroduce);
}
engine::Task<> UiManager::ResleaseCrownChallengeRoadMap() {
    // Raised before the release, so polling flows continue even if the key is absent and the task
    // fails.
    IsPopUpCloseHandle = true;
    return Release(str_keyCrownChallengeRoadMap);
}
engine::Task<> UiManager::ResleaseRemoveAdsPopUp() {
    return Release(str_keyRemoveAdsPopUp);
}

// --- other popups ----------------------------------------------------------------------------------------

engine::Task<> UiManager::LoadRemoveAdsDoublePopUp() {
    // Without keep the popup never enters the registry, so ReleaseInstance cannot find it under
    // this key.
    return Run({.address = Ui("RemoveAdsPopUp/RemoveAdsPopUp_DoublePack.prefab"),
                .key = "RemoveAdsPopUp_DoublePack"});
}
engine::Task<> UiManager::LoadStarterPack() {
    return Run({.address = Ui("StarterPack/StarterPackCanvas.prefab"), .key = "StarterPackCanvas"});
}
engine::Task<UiManager::PopUp> UiManager::LoadClaimYourRewardCanvas() {
    // Uses Open because the caller needs the instance; a busy key yields an empty Ref, to be
    // tested before use.
    return Open({.address = Ui("ClaimYourRewardCanvas/ClaimYourRewardCanvas.prefab"),
                 .key = "ClaimYourRewardCanvas"});
}
engine::Task<UiManager::PopUp> UiManager::LoadSimpleRewardPopup() {
    return Open(
        {.address = Ui("SimplePopup/SimplePopupRewardCanvas.prefab"), .key = "SimplePopupRewardCanvas"});
}
engine::Task<> UiManager::ShowLevelInfo() {
    // With no busy key, a repeated call during loading opens another copy.
    return Run({.address = "Assets/ZorvResources/UI/MenuPopup/LevelInfoCanvas.prefab"});
}
engine::Task<UiManager::PopUp> UiManager::InitTutorial(std::string prefabName) {
    // Also without a key: InitTutorial("A") loads "Assets/ZorvResources/Tutorials/A.prefab" even
    // while another tutorial is loading.
    return Open({.address = "Assets/ZorvResources/Tutorials/" + prefabName + ".prefab"});
}
engine::Task<> UiManager::ShowOutOfLive() {
    // beforeLoad runs after the busy test, so a refused call sends no event. The hook is tested
    // because calling an empty std::function throws.
    return Run({.address = outOfLivePath, .key = "LivesPocketPanel", .beforeLoad = [] {
                    if (outOfLivesEvent) outOfLivesEvent();
                }});
}
engine::Task<> UiManager::ShowFreeLivePopUp() {
    return Run({.address = "Assets/ZorvResources/UI/FreeLives/FreeLivePopUp.prefab", .key = "FreeLivePopUp"});
}
engine::Task<> UiManager::ShowGiftForYouPopUp() {
    return Run({.address = "Assets/ZorvResources/UI/GiftForYou/GiftForYou.prefab", .key = "GiftForYou"});
}
engine::Task<> UiManager::ShowShop() {
    return Run({.address = "Assets/ZorvResources/UI/Shared/ShopUI.prefab", .key = "ShopUI"});
}
engine::Task<> UiManager::LoadLevelRace() {
    return Run({.address = "Assets/ZorvResources/UI/LevelRace/Prefab/LevelRaceCanvas.prefab",
                .key = "LevelRaceCanvas"});
}
engine::Task<> UiManager::LoadLevelRacePopUpUnlock() {
    // A call refused because this popup is still loading leaves the flag alone, so it cannot undo
    // a close already signalled.
    return Run(
        {.address = "Assets/ZorvResources/UI/LevelRacePopUpUnlock/Prefab/LevelRacePopUpUnlockCanvas.prefab",
         .key = "LevelRacePopUpUnlockCanvas",
         .clearsCloseFlag = true});
}
engine::Task<> UiManager::ShowRateUs() {
    return Run({.address = "Assets/ZorvResources/UI/RateUs/prefabs/RateUsCanvas.prefab",
                .key = "RateUsCanvas",
                .clearsCloseFlag = true});
}
