#pragma once
// The level race of the home screen: the player and four simulated opponents race to win a number of
// levels within the race time. The player's progress is the levels won since the start; an opponent's is
// how many of its pace steps have passed on the clock since the start, which is stored in UTC, so
// opponents move on while the game is closed and a change of time zone moves nothing. The race ends with
// three finishers or when its time is up; the first three, if the player is among them, win prizes.
// One per home scene, owning the race panel; the first one awake is the instance. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/events/LevelRacePlayer.h"
#include "game/events/ProcessRangeData.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class LevelRacePlayerItemView;

class LevelRaceManager : public engine::Component {
  public:
    static inline engine::Ref<LevelRaceManager> instance;
    // Opens the next level's start (the home screen's Play); set by the home screen, which sits above.
    static inline std::function<void()> playGame;

    static constexpr const char* SeasonKey = "LevelRaceSeason";
    static constexpr const char* DataKey = "LevelRaceData";
    static constexpr const char* StartTimeKey = "LevelRaceStartTime";
    static constexpr const char* ShowAnimEndKey = "LevelRaceShowAnimEnd";
    static constexpr const char* EndKey = "LevelRaceEnd";

    // --- scene references
    engine::Ref<engine::CanvasGroup> container;                                  // the panel
    std::vector<engine::Ref<LevelRacePlayerItemView>> levelRacePlayerItemViews;  // top first
    engine::Ref<engine::GameObject> btnContinue;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::Text> txtIntroduce;
    engine::Ref<engine::Text> txtCounDownTime;
    engine::Ref<engine::Text> txtContinue;
    engine::Color playerColor{1.0f, 0.85f, 0.25f};
    engine::Color normalColor = engine::Color::White();
    engine::Color disColor{0.62f, 0.60f, 0.66f};
    engine::Color endTextColor{1.0f, 0.40f, 0.40f};

    // --- the race
    std::vector<LevelRacePlayer> levelRacePlayers;  // kept sorted
    ProcessRangeConfig processRanges;
    int SeasonMaxProgress = 10;
    double seasonTime = 300;  // seconds
    double currentSeasonDuration = 0;
    double countSeasonTime = 0;
    bool isSeasonTimeOut = false;
    bool isSeasonEnd = false;
    bool isStartCountDown = false;
    bool IsRewardedAvailable = false;

    LevelRaceManager();

    static bool IsRaceStart();
    void InitLevelRaceData();
    void InitNewRaceData();
    void LoadLevelRaceData();
    void SaveLevelRaceData();
    void ResetSeason();
    void CheckEventDuration();
    void UpdateLevelRaceProcess();
    void SortLevelRacePlayers();
    bool IsSeasonEnd();
    void CheckCanClaimReward();
    LevelRacePlayer* GetYou();
    // The rewards of a place (0 to 2); none for any other.
    const std::vector<RewardItemData>& PrizesOf(int rank) const;

    // --- the panel
    void Show();
    // True when a race exists and is over; shows its end once, and again while a prize waits.
    bool CheckSessionCompleted();
    static bool CheckNotStartNewSS();
    void ShowLevelRace();
    engine::Task<void> ShowRunCarAnim();
    void SetEndSeasonState();
    void SetClaimableState();
    static std::string DisPlayCountDownTime(double seconds);
    void SetTextIntroduce(const std::string& text);
    void UpdateLastOpenProcess();
    void LevelRaceCloseClick();
    void ContinueClick();
    void ShowReward(int rank);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    engine::Task<void> RunReward(int rank);
    void FadePanel(bool in);
    int shownSecond = -1;
};
