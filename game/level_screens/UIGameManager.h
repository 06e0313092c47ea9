#pragma once
// The HUD of the level scene: the level label, the countdown with its timer widget and bar, the crown
// counter, and the one entry of every level ending (ShowEndGame). One per level scene, reached through
// `instance`; a second copy removes its own object when it is created. Play reaches it only through
// LevelHudLink, which the live HUD connects while enabled.
// Every ending goes on to the end router (PanelEndGame) on the same object.
#include <optional>
#include <string>

#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/EndGameType.h"
#include "game/foundation/LevelEditor.h"
#include "game/level_screens/CountTimePack.h"
#include "game/level_screens/FillBar.h"
#include "game/level_screens/GameCrownUI.h"

class UIGameManager final : public engine::Component {
  public:
    static inline engine::Ref<UIGameManager> instance;
    // A level-start booster was bought in the level: the failed panel refreshes its tiles.
    static inline engine::Event<> reloadBooster;

    engine::Ref<engine::Text> txtLevel;
    engine::Ref<CountTimePack> timePack;
    engine::Ref<FillBar> fillBarTimer;
    engine::Ref<engine::Text> txtTimeAdd;
    int currentSecond = 0;   // seconds left
    int crownCollected = 0;  // crowns taken in this level
    engine::Ref<engine::Transform> mainCanvas;
    engine::Ref<engine::Transform> popupCanvas;
    engine::Ref<GameCrownUI> crownComponent;
    engine::Ref<engine::GameObject> maskTopBottom;
    int rootCountdownTime = 0;  // the level's starting time
    engine::Ref<engine::GameObject> popupBannerAds;
    bool isShowUIRemoveAds = false;  // the countdown and bar stand still while set

    UIGameManager() = default;
    UIGameManager(const UIGameManager&) = delete;

    // --- level start and countdown
    void InitUI(const LevelEditor& levelEditor);
    // (Re)starts the countdown at time seconds; its first step runs at once.
    void StartCountdown(int time);
    bool CheckIsTutorial() const;
    void AddSecondsCountdown(int seconds);
    bool IsCountdownRunning() const { return countdownRunning; }

    // --- endings and the panels over the level
    void ShowEndGame(EndGameType endGameType);
    // The first ending of this scene, if any.
    std::optional<EndGameType> GetShownEndGame() const { return shownEndGame; }
    // The win transition; its end opens the level-complete panel.
    engine::Task<void> ShowVictoryTransation();
    // The level's shop as a popup over the level, unless one is open or on its way; completes when it is
    // made. While it shows, the banner strip and the banner advert step aside.
    engine::Task<void> ShowShop();
    // The plain ad-removal popup over the level, from the banner strip; the countdown stands still while it
    // is open. A popup that cannot load gives the strip back.
    engine::Task<void> ShowRemoveAdPopUp();
    // The pause panel over a running level; the level stands still until it is resumed.
    engine::Task<void> ShowPauseGame();
    engine::Task<void> ShowAskQuit();
    // Seconds the level has used: its countdown plus the time added, minus the seconds left.
    int GetTimeUsed() const;

    // --- panels over the level
    // An instance of the panel at address under the main canvas; rethrows the loader's error.
    engine::Task<engine::Ref<engine::GameObject>> InstiatePanelToMainCanvas(std::string address);
    // Opens the purchase popup for the booster; the caller paused the level. A popup that cannot load
    // resumes the level unless it has ended.
    void ShowPurchaseBooster(const BoostInfo& boostInfo);
    bool IsPurchaseBoosterOpen() const { return static_cast<bool>(purchaseBooster) || purchaseLoading; }
    static constexpr const char* PurchaseBoosterAddress =
        "Assets/ZorvResources/UI/Game/Panel/PurchaseBooster.prefab";

    // --- places on screen, as world points
    engine::Vector3 GetCrownUIPos() const;
    engine::Vector3 GetTimerUIPos() const;
    engine::Vector2 GetTextLevelUIPos() const;
    engine::Transform* GetTimePack() const;

    void UpdateCrown();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> ShowPurchaseBoosterAsync(BoostInfo boostInfo);
    void OnApplicationFocus(bool hasFocus);
    // The world point at height y above the board that the camera sees behind a HUD element.
    engine::Vector3 UiPointOverBoard(const engine::Transform& element, float y) const;
    void ShowLevelText();
    engine::Task<void> IeCountdown(engine::CancellationToken token);
    void SetTimerText(const std::string& text);

    engine::CancellationTokenSource ieCountdown;  // the running countdown; at most one
    bool countdownRunning = false;
    std::optional<EndGameType> shownEndGame;
    bool pauseLoading = false;  // the pause panel is on its way
    bool levelShown = false;    // InitUI ran: the label names the level
    engine::Ref<engine::GameObject> purchaseBooster;
    bool purchaseLoading = false;
    bool shopLoading = false;
    engine::EventHandle localeChanged, focusChanged;
    bool isPlaying = false;       // play has started in this level
    bool hadFocusInPlay = false;  // the app has held the focus since play started

    // --- LevelHudLink, connected while this is the live HUD
    void ConnectLevel();
    void DisconnectLevel();
    void OnGoalsCollected();
    void OnPlayStarted();
    bool levelConnected = false;
    engine::EventHandle levelStarted, playStarted, goalsCollected, crownCollectedHandle, endGame;
};
