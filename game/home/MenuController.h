#pragma once
// Runs the home scene: the start sequence (Play off, the chapter scene loaded, the road map laid out, the
// loading screen or the splash removed) and then one pass of the home flow, which after a won level counts it
// into the level chest, adds its stars to the star chest, lets the road map advance and then turns Play on.
// Each step is gated by its own saved flag, so a pass cut short by a stopped app repeats only what is still
// pending. It also owns the home buttons of the daily check-in, ad removal and the starter pack, shown while
// their offer stands.
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

#include "game/events/ChessManagerBase.h"
#include "game/events/FlyRewardItem.h"
#include "game/foundation/Singleton.h"
#include "game/story/Chapter.h"
#include "game/story/ChapterTransitionType.h"

class MenuController final : public Singleton<MenuController> {
  public:
    static constexpr const char* kRateUsKey = "RateUs";
    static constexpr const char* kLastCheckInDayKey = "DAILY_REWARD_DAY7";
    // Followed by the day number: the starter-pack popup opened by itself on that day.
    static constexpr const char* kStarterPackShownKey = "CheckFirstOfDayShowStarterPack";

    bool CanPlayGame = false;
    engine::Ref<engine::GameObject> levelInfoCanvas;  // the pre-level popup, inactive until Play
    LevelChessManager levelChest;
    StarChessManager starChest;
    engine::Ref<FlyRewardItem> flyLevel;               // the won level's token
    std::vector<engine::Ref<FlyRewardItem>> flyStars;  // caps the stars flown; the rest are added unflown
    engine::Ref<engine::GameObject> btnDailyCheckIn;
    engine::Ref<engine::GameObject> btnStarterPack;
    std::vector<engine::Ref<engine::GameObject>> btnRemoveAds;

    void InitMenu(bool hasCinematic);
    void CheckNextLevel();
    engine::Task<void> CheckAllReward();
    engine::Task<void> HandleRewardsAndProgress();
    engine::Task<void> HandleNextStep();
    engine::Task<void> HandleReward(ChessManagerBase& manager);
    engine::Task<void> UpdateLevelRoadMap();
    // The race button shows from the level before the race's unlock on.
    void CheckShowBtnLevelRace();
    // Opens the pre-level popup's tutorial of this level, if it has one not yet done.
    void CheckInitTutorial();
    // The starter-pack button shows while the offer runs, and then the popup may open by itself.
    void CheckBuyStarterPack();
    // Opens the starter-pack popup at most once per day number.
    void CheckFirstOfDayShowStarterPack();
    void CheckRemoveAdsFull();
    void CheckShowDalilyCheckIn();
    // The Play button.
    void PlayGame();
    // The home buttons.
    void ShowDaiLyCheckIn();
    void ShowRemoveAdPopUp();
    void ShowRemoveAdDoublePopUp();
    void ShowStarterPack();
    // A pass of the flow has ended, however it ended.
    bool IsFlowDone() const { return flowDone; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> FlyLevelToken();
    engine::Task<void> FlyStars(int stars);
    engine::Task<void> StartSequence();
    engine::Task<void> LoadChapterScene();
    engine::Task<void> InitMenuFlow(bool hasCinematic);
    void OnIntroCinematicDone(ChapterTransitionType type);
    bool TellIntroConversation();
    static void PlayMusic(const char* name);
    // Null without a story in this scene.
    static const Chapter* CurrentChapter();
    static ChapterTransitionType IntroType();
    engine::Task<void> RunFlow();
    engine::CancellationTokenSource cancellationTokenSource;
    bool flowDone = false;
    engine::EventHandle starterPackChanged, checkInCompleted, removeAdsPurchased, showHomePage;
};
