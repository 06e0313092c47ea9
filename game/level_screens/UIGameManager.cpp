/*
 * Runs the level's countdown and connects play to the panels that cover the level. While enabled,
 * the live HUD fills the events and function slots of LevelHudLink and two slots of
 * TutorialController, and empties them when disabled. A level start goes through InitUI and
 * StartCountdown into the IeCountdown coroutine, which shares currentSecond with added time and
 * reports running out through ShowEndGame. Panels load asynchronously, with loading flags against
 * a second request and pause flags that hold the timer meanwhile. Coroutines that touch the HUD
 * after a wait first check a Ref to it, since the scene may have gone.
 */
#include "game/level_screens/UIGameManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/AppFocus.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "game/economy/ShopController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/LevelInfoPurchase.h"
#include "game/level_screens/PanelAskQuit.h"
#include "game/level_screens/PanelEndGame.h"
#include "game/level_screens/PanelPauseGame.h"
#include "game/level_screens/VictoryTransation.h"
#include "game/services/IronSourceController.h"
#include "game/story/TutorialController.h"

void UIGameManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void UIGameManager::OnDestroy() {
    // Cancelling ends the pending one-second wait, so the routine leaves through its catch without
    // touching the destroyed HUD.
    ieCountdown.Cancel();
}

void UIGameManager::OnEnable() {
    // A second copy that Awake is removing must not connect: it would overwrite the live HUD's
    // function slots and handle each level event twice.
    if (instance.Get() == this) ConnectLevel();
    focusChanged = engine::AppFocus::changed.Add([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
    // The level label is a localised text: it follows a language that arrives or changes during the level.
    if (engine::Localization* l10n = engine::Localization::Current())
        localeChanged = l10n->selectedLocaleChanged.Add([this] { ShowLevelText(); });
}

void UIGameManager::OnDisable() {
    DisconnectLevel();
    engine::AppFocus::changed.Remove(focusChanged);
    if (engine::Localization* l10n = engine::Localization::Current())
        l10n->selectedLocaleChanged.Remove(localeChanged);
}

void UIGameManager::ConnectLevel() {
    levelConnected = true;
    levelStarted = LevelHudLink::onLevelStart.Add([this](const LevelEditor& level) { InitUI(level); });
    playStarted = LevelHudLink::onPlayStarted.Add([this] { OnPlayStarted(); });
    goalsCollected = LevelHudLink::onGoalsCollected.Add([this] { OnGoalsCollected(); });
    crownCollectedHandle = LevelHudLink::onCrownCollected.Add([this] { UpdateCrown(); });
    endGame = LevelHudLink::onEndGame.Add([this](EndGameType type) { ShowEndGame(type); });
    // These are single slots, unlike the events above: an assignment replaces the earlier
    // function, and DisconnectLevel must empty them because they capture this.
    LevelHudLink::secondsLeft = [this] { return currentSecond; };
    LevelHudLink::crownTarget = [this] { return GetCrownUIPos(); };
    LevelHudLink::timerTarget = [this] { return GetTimerUIPos(); };
    LevelHudLink::addSeconds = [this](int seconds) { AddSecondsCountdown(seconds); };
    TutorialController::setMaskTopBottom = [this](bool show) {
        if (maskTopBottom) maskTopBottom->SetActive(show);
    };
    // While the tutorial holds the countdown, StartCountdown only stores the time; this slot lets
    // the tutorial start it later from the level's full time.
    TutorialController::startCountdownFromRoot = [this] { StartCountdown(rootCountdownTime); };
}

void UIGameManager::DisconnectLevel() {
    // OnDisable also runs for a HUD that never connected; without this check it would empty the
    // slots that belong to the live one.
    if (!levelConnected) return;
    levelConnected = false;
    LevelHudLink::onLevelStart.Remove(levelStarted);
    LevelHudLink::onPlayStarted.Remove(playStarted);
    LevelHudLink::onGoalsCollected.Remove(goalsCollected);
    LevelHudLink::onCrownCollected.Remove(crownCollectedHandle);
    LevelHudLink::onEndGame.Remove(endGame);
    LevelHudLink::secondsLeft = nullptr;
    LevelHudLink::crownTarget = nullptr;
    LevelHudLink::timerTarget = nullptr;
    LevelHudLink::addSeconds = nullptr;
    TutorialController::setMaskTopBottom = nullptr;
    TutorialController::startCountdownFromRoot = nullptr;
}

void UIGameManager::OnPlayStarted() {
    isPlaying = true;
    // Play may start with the focus already held, in which case no focus event would come to
    // record it.
    hadFocusInPlay = engine::AppFocus::HasFocus();
    if (popupBannerAds) popupBannerAds->SetActive(!Configs::isRemoveAdsFull);
}

// A player called away finds the level paused; coming back leaves the pause panel to them. A loss counts
// only once play runs with the player at it: a window that never held the focus (a virtual display
// settling its windows) was never played.
void UIGameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        // Focus gained before play does not count here; OnPlayStarted reads the focus afresh at
        // that moment.
        hadFocusInPlay = hadFocusInPlay || isPlaying;
        return;
    }
    if (!isPlaying || !hadFocusInPlay) return;
    // An ended, won or already paused level needs no pause panel, and a tutorial that holds the
    // countdown has no running time to stop.
    if (GameFlags::isEndGame || GameFlags::isWin || GameFlags::isPauseGame || CheckIsTutorial()) return;
    ShowPauseGame().Forget();
}

void UIGameManager::OnGoalsCollected() {
    // The crowns of this level and a quiet timer before the win ending arrives.
    if (crownCollected > 0) Configs::CurrentCrownCollected = crownCollected;
    if (timePack && timePack->isShowingWarning) timePack->CancelWarning();
}

void UIGameManager::ShowLevelText() {
    // A language change can arrive before InitUI, when the label must not yet name a level.
    if (!txtLevel || !levelShown) return;
    txtLevel->SetText(TGlobal::GetLocalizedString("Zorv", "level") + " " +
                      std::to_string(Configs::LevelIndex + 1));
}

// ---------------------------------------------------------------------------------------------------------
// level start and countdown

void UIGameManager::InitUI(const LevelEditor& levelEditor) {
    levelShown = true;
    ShowLevelText();
    // The label and rootCountdownTime are set before StartCountdown because that may return early
    // for a tutorial; the full time is then already on show, and the tutorial can start from it.
    SetTimerText(TGlobal::ConvertSecondsToMinutes(levelEditor.countdownTime));
    rootCountdownTime = levelEditor.countdownTime;
    StartCountdown(levelEditor.countdownTime);
}

bool UIGameManager::CheckIsTutorial() const {
    return TutorialController::IsHoldingCountdown();
}

void UIGameManager::StartCountdown(int time) {
    // Stored before the tutorial check, so secondsLeft gives the right value even while the
    // countdown is held.
    currentSecond = time;
    if (CheckIsTutorial()) return;
    // The old routine must be cancelled before its source is replaced; otherwise two routines
    // would each take a second off currentSecond.
    ieCountdown.Cancel();
    ieCountdown = engine::CancellationTokenSource();
    if (time > 10 && timePack) timePack->ShowFillGreen();
    if (fillBarTimer) fillBarTimer->UpdateFillSize(static_cast<float>(time));
    IeCountdown(ieCountdown.Token()).Forget();
}

// The first pass skips the wait, so the label is right at once and a start at zero ends
// immediately. Started at 3, it shows 3, then 2 and 1 after one second each, and the third second
// brings 0 and the ending.
engine::Task<void> UIGameManager::IeCountdown(engine::CancellationToken token) {
    engine::Ref<UIGameManager> self(this);
    countdownRunning = true;
    for (bool first = true;; first = false) {
        if (!first) {
            try {
                co_await engine::Delay(1000, token);
            } catch (const engine::OperationCanceledException&) {
                // A restart replaced this routine; the new one owns the flag now.
                co_return;
            }
            if (!self) co_return;
            // The one-second waits go on during a freeze, a pause or the ad-removal popup; only
            // the subtraction is skipped, so the time resumes from the same value without a
            // restart.
            if (!GameFlags::isFreeze && !GameFlags::isPauseGame && !isShowUIRemoveAds) {
                currentSecond -= 1;
                if (CountTimePack* pack = timePack.Get()) {
                    if (!GameFlags::isWin && currentSecond <= 10 && !pack->isShowingWarning)
                        pack->ShowWarning();
                    // Added time can lift the countdown out of the warning: with 8 seconds left,
                    // 15 more make 23, and the next tick at 22 goes back to green.
                    if (currentSecond > 10 && pack->isShowingWarning) {
                        pack->ShowFillGreen();
                        pack->CancelWarning();
                    }
                }
            }
        }
        // The level may have been ended elsewhere with time left; the routine then just stops and
        // reports no ending of its own.
        if (currentSecond <= 0 || GameFlags::isEndGame) {
            // A level already won does not turn into a loss when its time runs out during the win
            // ending.
            if (!GameFlags::isWin && currentSecond <= 0) {
                if (timePack) timePack->CancelWarning();
                SetTimerText("0:00");
                ShowEndGame(EndGameType::TimeUp);
            }
            GameFlags::isEndGame = true;
            countdownRunning = false;
            co_return;
        }
        SetTimerText(TGlobal::ConvertSecondsToMinutes(currentSecond));
    }
}

// Plays the gain on the bar, the clock and the timer widget, then adds the seconds. The tweens
// outlive this call, so their callbacks hold Refs and test them, as the widgets may be destroyed
// before a tween ends.
void UIGameManager::AddSecondsCountdown(int seconds) {
    if (FillBar* bar = fillBarTimer.Get()) {
        if (bar->vfxExplosion) bar->vfxExplosion->Play();
        engine::Transform& t = bar->GetTransform();
        engine::Tweens::LocalMoveY(t, -30, 0.2f);
        engine::Tweens::Scale(t, 0.75f, 0.2f);
        if (bar->clock) {
            engine::Transform& c = *bar->clock;
            engine::Tweens::Scale(c, 1.3f, 0.3f);
            engine::Tweens::LocalMoveY(c, 5, 0.31f).OnComplete([clock = engine::Ref<engine::Transform>(c)] {
                if (!clock) return;
                engine::Tweens::Scale(*clock, 1, 0.3f);
                engine::Tweens::LocalMoveY(*clock, 0.3f, 0.31f);
            });
        }
    }
    // The widget's swell drives the rest of the bar's motion: when it completes after 0.25 s, the
    // bar moves to -38 and swells to 1.7, then returns to scale 1.
    if (CountTimePack* pack = timePack.Get()) {
        engine::Ref<FillBar> bar = fillBarTimer;
        engine::Tweens::Scale(pack->GetTransform(), 1.2f, 0.25f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([p = engine::Ref<CountTimePack>(pack), bar] {
                if (p) engine::Tweens::Scale(p->GetTransform(), 1, 0.25f);
                if (!bar) return;
                engine::Transform& t = bar->GetTransform();
                engine::Tweens::LocalMoveY(t, -38, 0.2f);
                engine::Tweens::Scale(t, 1.7f, 0.25f).OnComplete([bar] {
                    if (bar) engine::Tweens::Scale(bar->GetTransform(), 1, 0.25f);
                });
            });
    }
    if (engine::Text* add = txtTimeAdd.Get()) {
        engine::Transform& t = add->GetTransform();
        // A second gain may come while the last label is still floating. The old move and fade are
        // stopped first, or the old fade would go on to hide the new label; they are stopped
        // separately because one acts on the transform and the other on the text.
        engine::Tweens::Kill(t);
        engine::Tweens::Kill(*add);
        t.SetLocalPosition({0, 0, 0});
        add->SetText(fmt::format("+{}s", seconds));
        add->GetGameObject().SetActive(true);
        engine::Color c = add->GetColor();
        // The previous fade left the alpha at 0, so it is put back to 1 while the colour itself is
        // kept.
        add->SetColor({c.r, c.g, c.b, 1});
        engine::Tweens::LocalMoveY(t, -50, 0.95f);
        engine::Ref<engine::Text> label(add);
        // The label stays opaque for 0.75 s and fades over 0.5 s, so it is switched off 1.25 s
        // after the gain, once the 0.95 s rise has finished.
        engine::Tweens::ToAlpha(
            *add, [label] { return label ? label->GetColor() : engine::Color{}; },
            [label](engine::Color v) {
                if (label) label->SetColor(v);
            },
            0, 0.5f)
            .SetDelay(0.75f)
            .OnComplete([label] {
                if (label) label->GetGameObject().SetActive(false);
            });
    }
    // No restart is needed, as a running routine reads currentSecond at its next tick: 40 left
    // plus 15 shows 55 now and 54 after that tick.
    currentSecond += seconds;
    SetTimerText(TGlobal::ConvertSecondsToMinutes(currentSecond));
    if (fillBarTimer) fillBarTimer->UpdateFillSize(static_cast<float>(currentSecond));
}

void UIGameManager::SetTimerText(const std::string& text) {
    if (timePack) timePack->UpdateTimerUI(text);
}

// ---------------------------------------------------------------------------------------------------------
// endings

void UIGameManager::ShowEndGame(EndGameType endGameType) {
    engine::Log::Format("UIGameManager: level {} ended: {}", Configs::LevelIndex + 1,
                        EndGameTypeName(endGameType));
    // Only the first ending is remembered; a later one still goes to the router but does not
    // replace it.
    if (!shownEndGame) shownEndGame = endGameType;
    if (PanelEndGame* router = PanelEndGame::instance.Get()) router->Show(endGameType).Forget();
}

engine::Task<void> UIGameManager::ShowVictoryTransation() {
    try {
        // Once created, the transition opens the win panel itself, so this returns. An empty
        // result falls through to the direct route below, just as an exception does.
        if (co_await AddressablesManager::InstantiateGameObject(VictoryTransation::kAddress)) co_return;
    } catch (const std::exception& e) {
        engine::Log::Format("UIGameManager: the victory transition could not be shown ({})", e.what());
    }
    // Without the transition the win panel follows at once.
    if (PanelEndGame* router = PanelEndGame::instance.Get()) router->ShowWinPanel().Forget();
}

engine::Task<void> UIGameManager::ShowShop() {
    // ShopController::Instance covers a shop that exists and shopLoading the time until then, so
    // quick repeated taps make one shop.
    if (ShopController::Instance() || shopLoading) co_return;
    // The shop covers the banner's place; closing it brings both back unless the ads are removed.
    if (popupBannerAds && popupBannerAds->IsActiveSelf()) {
        popupBannerAds->SetActive(false);
        IronSourceController::HideBanner();
    }
    engine::Ref<UIGameManager> self(this);
    shopLoading = true;
    // Without a popup canvas the shop hangs under the HUD's own transform.
    engine::Transform* parent = popupCanvas ? popupCanvas.Get() : &GetTransform();
    try {
        co_await AddressablesManager::InstantiateGameObjectWithParent(ShopController::kAddress, *parent);
    } catch (const std::exception& e) {
        engine::Log::Format("UIGameManager: the shop did not open: {}", e.what());
    }
    if (self) shopLoading = false;
}

engine::Task<void> UIGameManager::ShowRemoveAdPopUp() {
    UiManager* ui = UiManager::instance.Get();
    if (!ui || Configs::isRemoveAdsFull || isShowUIRemoveAds) co_return;
    // Set before the load, so the countdown already stands still and a second request returns
    // while the popup is on its way. After a successful load the flag stays set here.
    isShowUIRemoveAds = true;
    if (popupBannerAds) popupBannerAds->SetActive(false);
    engine::Ref<UIGameManager> self(this);
    try {
        co_await ui->LoadRemoveAdsPopUp();
    } catch (const std::exception& e) {
        engine::Log::Format("UIGameManager: the ad-removal popup did not open: {}", e.what());
        if (!self) co_return;
        isShowUIRemoveAds = false;
        if (popupBannerAds) popupBannerAds->SetActive(true);
    }
}

engine::Task<void> UIGameManager::ShowPauseGame() {
    if (GameFlags::isEndGame || GameFlags::isPauseGame || pauseLoading || PanelPauseGame::instance) co_return;
    // The level is paused before the panel is loaded, so a slow load costs the player no time.
    GameFlags::isPauseGame = true;
    pauseLoading = true;
    engine::Ref<UIGameManager> self(this);
    bool loaded = false;
    try {
        engine::Ref<engine::GameObject> panel =
            co_await AddressablesManager::InstantiateGameObject(PanelPauseGame::kAddress);
        // An empty reference counts as a failed load, the same as an exception.
        loaded = static_cast<bool>(panel);
    } catch (const std::exception& e) {
        engine::Log::Format("UIGameManager: the pause panel could not be shown ({})", e.what());
    }
    if (!self) co_return;
    pauseLoading = false;
    // Without a panel there would be nothing to resume from, so the pause is taken back. If the
    // level ended during the load, the flag is left as it is.
    if (!loaded && !GameFlags::isEndGame) GameFlags::isPauseGame = false;
}

engine::Task<void> UIGameManager::ShowAskQuit() {
    engine::Ref<UIGameManager> self(this);
    bool loaded = false;
    try {
        engine::Ref<engine::GameObject> panel =
            co_await AddressablesManager::InstantiateGameObject(PanelAskQuit::kAddress);
        loaded = static_cast<bool>(panel);
    } catch (const std::exception& e) {
        engine::Log::Format("UIGameManager: the quit confirmation could not be shown ({})", e.what());
    }
    // This method does not set the pause itself, but a failed load clears it, so that a level
    // paused for the question does not stay stuck without a panel.
    if (self && !loaded && !GameFlags::isEndGame) GameFlags::isPauseGame = false;
}

// With a start of 120 seconds, 15 added and 100 left, the result is 120 + 15 - 100 = 35. Without a
// session, or with no ExtraTime recorded, the added part counts as 0.
int UIGameManager::GetTimeUsed() const {
    const GameManager* session = GameManager::instance.Get();
    const float extra = session ? session->eventData_Match.ExtraTime.value_or(0) : 0;
    return rootCountdownTime + static_cast<int>(extra) - currentSecond;
}

// ---------------------------------------------------------------------------------------------------------
// places on screen

engine::Vector3 UIGameManager::UiPointOverBoard(const engine::Transform& element, float y) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return element.GetPosition();
    engine::Vector3 screen = camera->WorldToScreenPoint(element.GetPosition());
    // ScreenToWorldPoint takes z as the distance from the camera, so for a camera looking straight
    // down the height difference gives the wanted plane: a camera at height 20 and y 8 give a
    // depth of 12.
    screen.z = camera->GetTransform().GetPosition().y - y;
    return camera->ScreenToWorldPoint(screen);
}

engine::Vector3 UIGameManager::GetCrownUIPos() const {
    if (!crownComponent || !engine::Camera::Main()) return {};
    const engine::Vector3 world = crownComponent->GetTransform().GetPosition();
    engine::Vector3 p = UiPointOverBoard(crownComponent->GetTransform(), 0);
    // Only x and z come from the projection onto height 0; the height stays that of the crown
    // widget, and x is moved half a unit to the left.
    return {p.x - 0.5f, world.y, p.z};
}

engine::Vector3 UIGameManager::GetTimerUIPos() const {
    // A clock flying to the timer ends high over the pile, under the timer's face.
    if (timePack && timePack->txtTimer) return UiPointOverBoard(timePack->txtTimer->GetTransform(), 8);
    // Without the timer's text the widget's own place serves, and without a widget the result is
    // the zero vector.
    return timePack ? UiPointOverBoard(timePack->GetTransform(), 8) : engine::Vector3{};
}

engine::Vector2 UIGameManager::GetTextLevelUIPos() const {
    if (!txtLevel) return {};
    engine::Vector3 p = txtLevel->GetTransform().GetPosition();
    return {p.x, p.y};
}

engine::Transform* UIGameManager::GetTimePack() const {
    return timePack ? &timePack->GetTransform() : nullptr;
}

void UIGameManager::UpdateCrown() {
    GameCrownUI* crown = crownComponent.Get();
    // The counter may still be hidden before the first crown, and it is made active before its
    // animation is played.
    if (crown && !crown->GetGameObject().IsActiveSelf()) crown->GetGameObject().SetActive(true);
    const GameManager* session = GameManager::instance.Get();
    // A claimed double crown makes each pickup count 2, so 3 becomes 5 instead of 4. The count
    // goes on even when there is no widget to show it.
    crownCollected += session && session->isX2CrownClaimed ? 2 : 1;
    if (crown) crown->PlayAnimation(crownCollected);
}

// ---------------------------------------------------------------------------------------------------------
// panels over the level

engine::Task<engine::Ref<engine::GameObject>> UIGameManager::InstiatePanelToMainCanvas(std::string address) {
    engine::Transform* parent = mainCanvas ? mainCanvas.Get() : &GetTransform();
    co_return co_await AddressablesManager::InstantiateGameObjectWithParent(std::move(address), *parent);
}

void UIGameManager::ShowPurchaseBooster(const BoostInfo& boostInfo) {
    ShowPurchaseBoosterAsync(boostInfo).Forget();
}

// boostInfo is taken by value, so the coroutine keeps its own copy; the caller's reference may be
// gone by the time the popup has loaded.
engine::Task<void> UIGameManager::ShowPurchaseBoosterAsync(BoostInfo boostInfo) {
    engine::Ref<UIGameManager> self(this);
    purchaseLoading = true;
    engine::Transform* parent = popupCanvas ? popupCanvas.Get() : &GetTransform();
    engine::Ref<engine::GameObject> popup;
    try {
        popup =
            co_await AddressablesManager::InstantiateGameObjectWithParent(PurchaseBoosterAddress, *parent);
    } catch (const std::exception&) {
        // The loader logged it.
    }
    if (!self) co_return;
    // No wait lies between clearing this flag and storing the popup, so IsPurchaseBoosterOpen
    // shows no gap to other code on a successful load.
    purchaseLoading = false;
    if (!popup) {
        engine::Log::Write("UIGameManager: the booster purchase popup did not open");
        // The caller paused the level for this popup, so a failed load has to resume it, except
        // when the level has ended meanwhile.
        if (!GameFlags::isEndGame)
            if (BoostController* boosts = BoostController::instance.Get()) boosts->ResuneGame();
        co_return;
    }
    purchaseBooster = popup;
    popup->GetTransform().SetLocalPosition({0, 0, -700});
    if (LevelInfoPurchase* purchase = popup->GetComponent<LevelInfoPurchase>())
        purchase->InitDataAndShow(boostInfo);
}
