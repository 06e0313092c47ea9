#pragma once
// The crown challenge's widget on the home screen: once the player reaches the unlock level, crowns won in
// levels add to a total that pays the steps of the session's crown track one after the other, the rest
// carried over. Sessions last six hours on the device's local clock; each new one takes the next colour of
// the season list and its track, after a short pause in which the widget is hidden. One per home scene;
// the first one awake is the instance. Main thread only.
//
// The session is judged only when the widget initialises (each home start and the end of the unlock
// highlight); a session that ends on screen only fades the widget out.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/RewardThreshold.h"

namespace engine {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class Text;
class Transform;
class UiImage;
}  // namespace engine
class CanvasModify;
class DestinationOfFlyObject;
class FlyObject;
class IconClockAnimation;
class MenuCrownIconGift;

class MenuCrownChallenge : public engine::Component {
  public:
    static inline engine::Ref<MenuCrownChallenge> instance;
    // False in each new home scene; true once the after-win crown update and what follows it are done.
    static inline bool IsCrownUpdateHandled = false;
    // Opens the booster unlock popup when a booster unlocks at the given level and returns true; that popup
    // calls CheckUnlockCrownChallenge when collected. Set by the level screens, which sit above this module;
    // unset or false: the chain goes straight on.
    static inline std::function<bool(int level)> showUnlockedBoost;

    static constexpr const char* SessionEndTimeKey = "SessionEndTime";
    static constexpr const char* ShowTutCrownKey = "ShowTutCrown";
    static constexpr const char* ShowTutUnlockCrownKey = "ShowTutUnlockCrown";
    static constexpr const char* ShowIntroduceKey = "SHOW_INTRODUCE";

    // --- scene references
    engine::Ref<engine::CanvasGroup> group;  // on a child of the widget's object
    engine::Ref<engine::CanvasGroup> activeChallenge;
    engine::Ref<engine::CanvasGroup> lockChallenge;
    engine::Ref<engine::Text> txtLevelUnlock;
    engine::Ref<engine::UiImage> fillBar;
    engine::Ref<engine::Text> txtProcess;
    engine::Ref<engine::Text> timeRemainingText;
    engine::Ref<engine::Transform> crownPos;
    engine::Ref<engine::ParticleSystem> vfx_hit;
    engine::Ref<engine::ParticleSystem> vfx_star_icon_gift;
    engine::Ref<FlyObject> flyCrown;
    engine::Ref<DestinationOfFlyObject> desRewardCount;
    engine::Ref<MenuCrownIconGift> currentIconReward;
    engine::Ref<MenuCrownIconGift> flyIconReward;
    engine::Ref<engine::GameObject> handTut;
    engine::Ref<IconClockAnimation> iconClockAnimation;
    engine::Ref<CanvasModify> canvasModify;

    // --- run-time state
    float sessionDuration = 0;  // seconds
    std::int64_t endTime;       // local epoch seconds; the minimum date until first set
    bool IsStartSession = false;
    double TotalSeconds = 0;  // left in the session, refreshed each frame
    double previousTotalSeconds = 0;
    engine::Event<> onOneSecondChange;  // the countdown passed a whole second

    MenuCrownChallenge();

    // --- looks
    void InitCrownChallenge(bool isAnim);
    static bool IsUnlockCrownChallenge();
    void UpdateText();
    void SetLockChallenge();
    void SetActiveChallenge(bool isAnim);
    void ShowCrownProcess();
    void SetFullReward();
    // "HH:MM:SS" of TotalSeconds; whole days are not shown.
    std::string GetTimeRemaining() const;
    static std::string FormatTimeRemaining(double seconds);

    // --- the session
    void CheckActiveSession();
    void StartNewSession();
    void ResetSession();
    void QuickEndSession();
    // The season list as it is used: known crown names only, no more than there are tracks, the default
    // list when nothing is left.
    static std::vector<std::string> SeasonList();

    // --- the track (the session's steps in DataController)
    static const std::vector<RewardThresholdNode>& Steps();
    static bool IsFullLevel();
    static bool IsFullLevel(int index);
    // Both require a step at the index: test IsFullLevel first.
    static const RewardThresholdNode& GetRoadMapNodeData();
    static const RewardThresholdNode& GetRoadMapNodeData(int index);
    static float CrownRequire();
    // How many consecutive steps the crown total pays now, never past the last.
    static int GetRewardCountWithCrown();
    // The current step consumed without a grant.
    static void CompensationReward();

    // --- taps and tutorials
    void ShowCrownChallenge();
    void CheckUnlockCrownChallenge();
    engine::Task<void> ShowBlackMaskAndHighLightCrown();
    static void CrownUpdateHandled() { IsCrownUpdateHandled = true; }

    // --- after a won level
    // Crowns fly in and join the total, reached steps are paid through the claim popup; completes when
    // the popup (if any) is up. IsCrownUpdateHandled follows at the end of the chain.
    engine::Task<void> UpdateCrownProgress();
    void CheckUnlockBoost();
    engine::Task<void> ShowRewardCount(int value);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    engine::Task<void> RunUnlockTutorial();
    engine::Task<void> RunCrownUpdate();
    engine::Task<void> ClaimPaidSteps();
    // The count-up on txtProcess and the bar, both from where they stand.
    engine::Task<void> CountTo(int count, float fill, float duration, bool haptic);
    void WriteProcess(int count);
    void SetCurrentReward(bool animate);

    engine::EventHandle languageChangedHandle;
    int shownCount = 0;  // the number last written before the "/" of txtProcess
    std::vector<RewardThresholdNode> paidSteps;
    int lastShownSecond = -1;
};
