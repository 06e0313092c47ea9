#pragma once
// Opens the game's popups by address. Each operation instantiates one template, refuses a second request
// for the same popup while the first is still loading (its busy key), may call one operation on the new
// popup, and for seven popups keeps the instance for a paired release. Its close flag is raised by every
// popup close and polled by the long home flows. A component on an object of the loading scene, kept
// across scene loads; main thread only.
//
// The busy key, the flag clearing and any step before the load happen inside the call, so they hold when
// the call returns even if nobody awaits the task. Every exit frees the busy key, failures included.
//
// The operations whose follow-up calls a component of a later subsystem take that component's type as a
// template argument (UnlockNewBoostCanvas<BoosterUnlockCanvas>(info)), so this module stays below them.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/AddressablesManager.h"

class UiManager : public engine::Component {
  public:
    using PopUp = engine::Ref<engine::GameObject>;

    // The first manager made keeps it; a later copy stays alive beside it.
    static inline engine::Ref<UiManager> instance;

    static constexpr const char* filePath = "Assets/ZorvResources/UI/";
    static constexpr const char* outOfLivePath = "Assets/ZorvResources/UI/Shared/LivesPocketPanel.prefab";
    static constexpr const char* str_keyString = "setting";
    static constexpr const char* str_keyLevelChest = "levelChest";
    static constexpr const char* str_keyStarChest = "starChest";
    static constexpr const char* str_keyDailyCheckin = "DailyCheckin";
    static constexpr const char* str_keyCrownChallengeIntroduce = "CrownChallengeIntroduce";
    static constexpr const char* str_keyCrownChallengeRoadMap = "CrownChallengeRoadMap";
    static constexpr const char* str_keyRemoveAdsPopUp = "RemoveAdsPopUp";

    // Sends the out-of-lives analytics event; set by the services at start-up (they sit above this
    // module). Empty: no event.
    static inline std::function<void()> outOfLivesEvent;

    // Raised by every popup close; cleared by the three operations that open a popup a flow waits on.
    bool IsPopUpCloseHandle = false;

    // --- the seven kept popups
    engine::Task<> LoadSetting();
    engine::Task<> LoadLevelChestProcessPU();
    engine::Task<> LoadStarChestProcessPU();
    engine::Task<> LoadDailyCheckin();
    engine::Task<> LoadCrownChallengeIntroduce();
    engine::Task<> LoadCrownChallengeRoadMap();
    engine::Task<> LoadRemoveAdsPopUp();
    // Each completes inside the call; a key not in the registry fails it.
    engine::Task<> ResleaseSetting();
    engine::Task<> ResleaseLevelChestProcessPU();
    engine::Task<> ResleaseStarChestProcessPU();
    engine::Task<> ResleaseDailyCheckin();
    engine::Task<> ResleaseCrownChallengeIntroduce();
    engine::Task<> ResleaseCrownChallengeRoadMap();
    engine::Task<> ResleaseRemoveAdsPopUp();

    // --- the other popups; each removes itself when closed
    engine::Task<> LoadRemoveAdsDoublePopUp();
    engine::Task<> LoadStarterPack();
    // The new popup, or none when its key is busy; the caller fills it.
    engine::Task<PopUp> LoadClaimYourRewardCanvas();
    engine::Task<PopUp> LoadSimpleRewardPopup();
    engine::Task<> ShowLevelInfo();
    engine::Task<PopUp> InitTutorial(std::string prefabName);
    engine::Task<> ShowOutOfLive();
    engine::Task<> ShowFreeLivePopUp();
    engine::Task<> ShowGiftForYouPopUp();
    engine::Task<> ShowShop();
    engine::Task<> LoadLevelRace();
    engine::Task<> LoadLevelRacePopUpUnlock();
    engine::Task<> ShowRateUs();

    template <typename BoosterUnlockCanvas, typename BoostInfo>
    engine::Task<> UnlockNewBoostCanvas(BoostInfo boostInfo) {
        return Run({.address = "Assets/ZorvResources/UI/MenuPopup/UnlockBoostCanvas.prefab",
                    .key = "BoosterUnlockCanvas",
                    .followUp = [boostInfo = std::move(boostInfo)](engine::GameObject& popup) {
                        FollowUpComponent<BoosterUnlockCanvas>(popup).InitAndShow(boostInfo);
                    }});
    }
    // A reward track step: pays its rewardItemData.
    template <typename ChessRewardManager, typename RewardThresholdNode>
    engine::Task<> ShowChestReward(RewardThresholdNode rewardNode, std::function<void()> ClaimAction) {
        return Run({.address = kChestRewardAddress,
                    .key = "ChessRewardCanvas",
                    .followUp = [items = rewardNode.rewardItemData,
                                 ClaimAction = std::move(ClaimAction)](engine::GameObject& popup) {
                        FollowUpComponent<ChessRewardManager>(popup).ShowRewardChess(items, ClaimAction);
                    }});
    }
    template <typename ChessRewardManager, typename RewardItemData>
    engine::Task<> ShowChestReward(std::vector<RewardItemData> rewardItemDatas,
                                   std::function<void()> action) {
        return Run({.address = kChestRewardAddress,
                    .key = "ChessRewardCanvas",
                    .followUp = [items = std::move(rewardItemDatas),
                                 action = std::move(action)](engine::GameObject& popup) {
                        FollowUpComponent<ChessRewardManager>(popup).ShowRewardChess(items, action);
                    }});
    }
    // The template by day: -1 the gift for you, 7 the seventh check-in day, any other the check-in day.
    template <typename ChessRewardManager, typename RewardItemData, typename TrackingPlacement>
    engine::Task<> ShowDailyCheckinReward(std::vector<RewardItemData> rewardItemDatas, int day,
                                          std::function<void()> action, TrackingPlacement trackingPlacement) {
        return Run({.address = DailyCheckinRewardAddress(day),
                    .key = "DailyCheckinReward",
                    .followUp = [items = std::move(rewardItemDatas), action = std::move(action),
                                 trackingPlacement](engine::GameObject& popup) {
                        auto& reward = FollowUpComponent<ChessRewardManager>(popup);
                        reward.trackingPlacement = trackingPlacement;
                        reward.ShowRewardChess(items, action);
                    }});
    }
    // No busy key; completes when the popup's own show has completed.
    template <typename ChapterCompleteCanvas, typename RewardItemData>
    engine::Task<> ShowChapterComplete(std::vector<RewardItemData> rewardItemDatas) {
        engine::Log::Write("Show Chappeter complete");
        std::string address = "Assets/ZorvResources/UI/ChapterTransition/ChapterComplete_Canvas.prefab";
        PopUp popup = co_await AddressablesManager::InstantiateGameObject(std::move(address));
        co_await FollowUpComponent<ChapterCompleteCanvas>(*popup).InitDataAndShow(std::move(rewardItemDatas));
    }
    static std::string DailyCheckinRewardAddress(int day);

    // --- registry of kept popups
    // Keeps the first entry of a key; a later obj is not stored.
    void AddTempUIObj(const std::string& key, PopUp obj);
    void RemoveTempUIObj(const std::string& key);
    // Releases the key's instance (already gone: nothing) and removes the key; throws std::out_of_range when
    // the key is absent.
    void ReleaseInstance(const std::string& key);
    bool HasTempUIObj(const std::string& key) const { return tempUI.contains(key); }
    PopUp FindTempUIObj(const std::string& key) const;

    // Bound to close buttons of templates.
    void PopUpCloseHandle() { IsPopUpCloseHandle = true; }

    // The component a follow-up calls; throws when the popup lacks it.
    template <typename C>
    static C& FollowUpComponent(engine::GameObject& popup) {
        if (C* c = popup.GetComponentInChildren<C>(true)) return *c;
        throw std::runtime_error(popup.GetName() + " has no " + typeid(C).name());
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    struct Request {
        std::string address;
        std::string key;  // busy key; empty: none
        bool keep = false;
        bool clearsCloseFlag = false;
        std::function<void()> beforeLoad;
        std::function<void(engine::GameObject&)> followUp;
    };
    static constexpr const char* kChestRewardAddress =
        "Assets/ZorvResources/UI/RewardPopUp/ChessRewardCanvas.prefab";

    // The popup, or none when its key was busy. Failures reach the awaiting flow.
    engine::Task<PopUp> Open(Request request);
    // Open without its result. Requests are built outside any co_await: g++ 12 frees a braced temporary
    // inside a co_await expression twice.
    engine::Task<> Run(Request request);
    engine::Task<> Release(const char* key);

    std::map<std::string, PopUp, std::less<>> tempUI;
};
