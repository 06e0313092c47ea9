/*
 * Drives the home scene as a chain of coroutines. StartSequence prepares and reveals the scene,
 * InitMenuFlow plays or tells the chapter intro and waits for its done flag, and RunFlow then pays
 * pending rewards, flies the tokens, shows chest rewards and, through HandleNextStep, moves the
 * road map, crown and story on before Play is allowed. The steps signal each other through flags
 * in Configs and the managers, which the waits poll. The scene can go during a wait, so the
 * coroutines hold a Ref to this controller and test it before they touch its members again.
 */
#include "game/home/MenuController.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "game/chapter/StoryController.h"
#include "game/cinema/CinematicManager.h"
#include "game/economy/HomeScreenLink.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/SubscriptionAssistant.h"
#include "game/events/HomeBtnLevelRace.h"
#include "game/events/LevelRaceManager.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/events/PendingRewardGrants.h"
#include "game/events/RewardItemBase.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/LoadingController.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/LevelsManager.h"
#include "game/home/HolderPageController.h"
#include "game/home/RoadMapController.h"
#include "game/home/SelectHolder.h"
#include "game/story/StoriesManager.h"
#include "game/story/TutorialStartNewGame.h"

namespace {

constexpr const char* kFirstRacePopupKey = "FIRST_LEVEL_10_LEVEL_RACE";

// The point the tokens fly to. Null when the chest has no icon; the flight is then skipped, but
// the level or stars are still counted.
engine::Transform* Chest(const ChessManagerBase& chest) {
    ChestRewardController* icon = chest.chestRewardController.Get();
    return icon ? icon->iconContainer.Get() : nullptr;
}
// Where the tokens set off: the road map's Play button, which stands on the won level.
void PlaceAtPlay(engine::Transform& token, float offsetX) {
    // The hook may be unset or return null; the token then sets off from wherever it stands.
    engine::Transform* play = RewardItemBase::playButtonTarget ? RewardItemBase::playButtonTarget() : nullptr;
    if (!play) return;
    engine::Vector3 at = play->GetPosition();
    // The offset is in canvas units and the position in world units, so the root's scale converts
    // it: at scale 0.5, an offset of 90 moves the token by 45.
    at.x += offsetX * token.Root().GetLossyScale().x;
    token.SetPosition(at);
}

}  // namespace

void MenuController::Start() {
    levelChest.GetCurretnLevelProcess();
    starChest.GetCurretnLevelProcess();
    StartSequence().Forget();
}

void MenuController::OnEnable() {
    // The first three handlers capture a bare this, so they may stay subscribed only while the
    // component is enabled. The handles are kept for OnDisable to remove exactly these.
    starterPackChanged = HomeScreenLink::onStarterPackChanged.Add([this] { CheckBuyStarterPack(); });
    checkInCompleted = HomeScreenLink::onCheckInCompleted.Add([this] { CheckShowDalilyCheckIn(); });
    removeAdsPurchased = SubscriptionAssistant::onPurchasedRemoveAdFull.Add([this] { CheckRemoveAdsFull(); });
    showHomePage = HomeScreenLink::onShowHomePage.Add([] {
        if (SelectHolder* bar = SelectHolder::Instance()) bar->QuickShowHome();
    });
}

void MenuController::OnDisable() {
    HomeScreenLink::onStarterPackChanged.Remove(starterPackChanged);
    HomeScreenLink::onCheckInCompleted.Remove(checkInCompleted);
    SubscriptionAssistant::onPurchasedRemoveAdFull.Remove(removeAdsPurchased);
    HomeScreenLink::onShowHomePage.Remove(showHomePage);
}

void MenuController::OnDestroy() {
    // Ends the waits that were given this source's token. The delays take no token, which is why
    // the code after them tests self instead.
    cancellationTokenSource.Cancel();
}

engine::Task<void> MenuController::StartSequence() {
    engine::Ref<MenuController> self(this);
    CanPlayGame = false;
    // This flag is static and can still be true from an earlier visit to the scene; HandleNextStep
    // would then pass its crown wait at once.
    MenuCrownChallenge::IsCrownUpdateHandled = false;
    // playGame is static and can outlive this controller, so it captures a Ref and not this.
    LevelRaceManager::playGame = [self] {
        if (self) self->PlayGame();
    };
    // Started without waiting. InitMenuFlow and OnIntroCinematicDone later look the tutorial up
    // through its own instance and run it.
    if (Configs::LevelIndex == 0)
        if (UiManager* ui = UiManager::instance.Get()) ui->InitTutorial(TutorialStartNewGame::kName).Forget();
    CheckShowDalilyCheckIn();
    CheckShowBtnLevelRace();
    // Only the button here: the popup waits for the end of the flow.
    if (engine::GameObject* button = btnStarterPack.Get())
        button->SetActive(StarterPackManager::IsOfferRunning());
    // Ad removal is restored before the home screen: a paid removal never shows its buttons again.
    CheckRemoveAdsFull();
    if (HolderPageController* pages = HolderPageController::Instance()) pages->InitHoldePage();
    bool hasIntro = false;
    if (const Chapter* chapter = CurrentChapter(); chapter && !chapter->isShowIntroDone()) {
        // Stays off while an intro is pending. The end of HandleNextStep, or the failure branch of
        // RunFlow, turns it on again.
        Configs::CanShowRequieLevel = false;
        // Without a CinematicManager hasIntro stays false, and InitMenuFlow takes the conversation
        // path.
        if (CinematicManager* cinema = CinematicManager::Instance())
            hasIntro = co_await cinema->CinematicCheck(chapter->intro.chapterTransitionType);
        if (!self) co_return;
    }
    co_await LoadChapterScene();
    if (!self) co_return;
    // The cover comes off only after the road map is laid out. A missing road map counts as ready,
    // otherwise this wait would not end.
    co_await engine::WaitUntil([] {
        RoadMapController* road = RoadMapController::Instance();
        return !road || road->IsLaidOut;
    });
    if (!self) co_return;
    // The loading screen takes precedence over the splash. The splash reports its end through a
    // callback, so there InitMenu waits for that call; in the other two cases it follows directly.
    if (LoadingController* loading = LoadingController::instance.Get()) {
        loading->HideLoadingScene();
        InitMenu(hasIntro);
    } else if (ZorvManager* overlay = ZorvManager::Instance.Get()) {
        overlay->HideSceneSplash([self, hasIntro] {
            if (self) self->InitMenu(hasIntro);
        });
    } else {
        InitMenu(hasIntro);
    }
}

// A chapter scene that cannot load leaves the home page without its picture, never without its Play.
engine::Task<void> MenuController::LoadChapterScene() {
    StoryController* story = StoryController::Instance();
    if (!story) co_return;
    try {
        co_await story->InitChapter();
    } catch (const engine::OperationCanceledException&) {
        // Passed on so that StartSequence stops here. Any standard exception below is logged
        // instead, and the start goes on to reveal the home page.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Format("MenuController: the chapter scene did not load: {}", e.what());
    }
}

void MenuController::InitMenu(bool hasCinematic) {
    InitMenuFlow(hasCinematic).Forget();
}

engine::Task<void> MenuController::InitMenuFlow(bool hasCinematic) {
    engine::Ref<MenuController> self(this);
    if (hasCinematic) {
        // OnIntroCinematicDone brings the UI back, unless a conversation follows or
        // HelpHerVideo_Intro is the current cinematic.
        if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->onHideAllUI.Invoke();
        const ChapterTransitionType type = IntroType();
        if (SoundController* sound = SoundController::instance.Get()) sound->StopBG();
        if (CinematicManager* cinema = CinematicManager::Instance())
            cinema
                ->PlayCinematic(type,
                                [self, type] {
                                    if (self) self->OnIntroCinematicDone(type);
                                })
                .Forget();
    } else {
        PlayMusic("bgm_home");
        // A told intro starts the first-game tutorial at its end: both at once would cover Play with the
        // dialog while the tutorial points at it.
        const bool telling = TellIntroConversation();
        if (Configs::LevelIndex == 0 && !telling) {
            // The tutorial was requested without waiting, so its instance is looked up only after
            // this pause.
            co_await engine::Delay(500);
            if (!self) co_return;
            if (TutorialStartNewGame* tutorial = TutorialStartNewGame::instance.Get())
                tutorial->RunTut().Forget();
            else
                engine::Log::Write("TutorialStartNewGame.instance is null");
        }
    }
    // Ends the waits of an earlier pass before this one gets a fresh source. The token is copied,
    // so this wait stays tied to its own source even if InitMenu runs again and replaces the
    // member.
    cancellationTokenSource.Cancel();
    cancellationTokenSource = engine::CancellationTokenSource();
    const engine::CancellationToken token = cancellationTokenSource.Token();
    // The flow goes on once the intro (cinematic, conversation or both) is over.
    co_await engine::WaitUntil(
        [] {
            const Chapter* chapter = CurrentChapter();
            return !chapter || chapter->isShowIntroDone();
        },
        token);
    // A cancelled pass ends here by exception and does not reach CheckNextLevel.
    token.ThrowIfCancellationRequested();
    co_await engine::Delay(100);
    if (!self) co_return;
    CheckNextLevel();
}

void MenuController::OnIntroCinematicDone(ChapterTransitionType type) {
    PlayMusic(type == ChapterTransitionType::HelpHerVideo_Intro ? "bgm_wind" : "bgm_home");
    const Chapter* chapter = CurrentChapter();
    // Lines still to be told go to the transition canvas. This method then leaves the intro flag
    // unset, so InitMenuFlow keeps waiting while they are told.
    if (chapter && !chapter->isShowIntroDone() && !chapter->intro.conversations.empty()) {
        if (StoryController* story = StoryController::Instance())
            story->ShowTransition(chapter->intro).Forget();
        return;
    }
    const CinematicManager* cinema = CinematicManager::Instance();
    if (!cinema || cinema->currentTransitionType != ChapterTransitionType::HelpHerVideo_Intro) {
        if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->onShowAllUI.Invoke();
        if (TutorialStartNewGame* tutorial = TutorialStartNewGame::instance.Get())
            tutorial->RunTut().Forget();
    }
    // Set last, because this flag releases the wait in InitMenuFlow.
    if (chapter) chapter->isShowIntroDone(true);
}

// Without a cinematic: an intro with lines is told on the transition canvas (true); any other counts as
// told.
bool MenuController::TellIntroConversation() {
    const Chapter* chapter = CurrentChapter();
    if (!chapter) return false;
    StoryController* story = StoryController::Instance();
    // Three cases have nothing to tell: an intro already told, one without lines, and a scene
    // without a StoryController. The flag is set in each, or the wait in InitMenuFlow would have
    // nothing to end it.
    if (chapter->isShowIntroDone() || chapter->intro.conversations.empty() || !story) {
        chapter->isShowIntroDone(true);
        return false;
    }
    story->ShowTransition(chapter->intro).Forget();
    return true;
}

void MenuController::PlayMusic(const char* name) {
    if (SoundController* sound = SoundController::instance.Get())
        if (engine::AudioSource* music = sound->bgmAudioSource.Get())
            sound->LoadAddressableBGM(name, *music, true).Forget();
}

const Chapter* MenuController::CurrentChapter() {
    StoriesManager* story = StoriesManager::Instance.Get();
    // GetCurrentChapter returns a reference and so cannot report that there is none; the empty
    // list has to be ruled out first. The pointer is borrowed from the manager, and callers here
    // fetch it anew after a wait.
    if (!story || story->chapters.empty()) return nullptr;
    return &story->GetCurrentChapter();
}

ChapterTransitionType MenuController::IntroType() {
    const Chapter* chapter = CurrentChapter();
    return chapter ? chapter->intro.chapterTransitionType : ChapterTransitionType::None;
}

void MenuController::CheckNextLevel() {
    RunFlow().Forget();
}

// Any failure but leaving the scene ends the pass with Play on, so the home screen never locks up.
engine::Task<void> MenuController::RunFlow() {
    engine::Ref<MenuController> self(this);
    try {
        // Rewards of a claim the app was stopped in are paid before anything else moves on.
        PendingRewardGrants::GrantAll();
        levelChest.GetCurretnLevelProcess();
        starChest.GetCurretnLevelProcess();
        if (Configs::IsNextLevel) {
            // Input stays blocked while the won level is counted. Within this class the block is
            // lifted by HandleNextStep when there is no crown widget, and by the failure branch
            // below.
            if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->ShowBlockUI();
            // A flag apart from IsNextLevel: if the level is already in the chest but the road map
            // has not moved on, the flight is skipped and the rest of the pass still runs.
            if (Configs::UpdateLevelChess) {
                if (SoundController* sound = SoundController::instance.Get())
                    sound->LoadAddressableSFX(SfxClip::sfx_level_flying_to_chest).Forget();
                co_await FlyLevelToken();
                if (!self) co_return;
                // Also reached when FlyLevelToken returned early for want of a token or chest
                // icon, so the count does not depend on the animation.
                levelChest.UpdateLevelProcess();
            }
        }
        co_await CheckAllReward();
    } catch (const engine::OperationCanceledException&) {
        // The scene is being left: flowDone stays false and Play is not turned on.
        co_return;
    } catch (const std::exception& e) {
        engine::Log::Format("MenuController: the home flow stopped: {}", e.what());
        if (!self) co_return;
        // Lifts the input block and sets the two flags that the end of HandleNextStep would have
        // set, since a failure may have come before either.
        if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
        Configs::CanShowRequieLevel = true;
        CanPlayGame = true;
    }
    if (self) flowDone = true;
}

engine::Task<void> MenuController::CheckAllReward() {
    engine::Ref<MenuController> self(this);
    // Read once, so the number handed to the flight and the number added afterwards are the same.
    const int stars = Configs::StarChess;
    if (stars > 0) {
        co_await FlyStars(stars);
        // FlyStars returns normally even when the scene has gone, so the caller has to check.
        // Throwing lets RunFlow treat this as leaving the scene; going on would touch starChest of
        // a dead controller.
        if (!self) throw engine::OperationCanceledException();
        // Adds the full count, not just the stars that flew: with three tokens and five stars,
        // three fly and five are added.
        starChest.UpdateStarChess(stars);
        co_await engine::Delay(500);
        if (!self) throw engine::OperationCanceledException();
    }
    co_await HandleRewardsAndProgress();
}

// The level chest counts the level only after the token has landed, so a stop mid-flight flies it again.
engine::Task<void> MenuController::FlyLevelToken() {
    engine::Ref<MenuController> self(this);
    FlyRewardItem* token = flyLevel.Get();
    engine::Transform* chest = Chest(levelChest);
    if (!token || !chest) co_return;
    // Placed and shrunk to nothing while still inactive, so the token does not flash up at its old
    // place or size.
    PlaceAtPlay(token->GetTransform(), 0);
    token->GetTransform().SetLocalScale({0, 0, 0});
    token->GetGameObject().SetActive(true);
    engine::Task<> flight =
        token->FlytoTarget(*chest, 1.25f, 0.65f, -3, false, {}, SfxClip::sfx_star_flying_to_chest);
    co_await flight;
    if (!self) co_return;
    // The token is tested again because it can be gone after the flight even if the controller is
    // not.
    if (flyLevel) flyLevel->GetGameObject().SetActive(false);
    if (ChestRewardController* icon = levelChest.chestRewardController.Get()) icon->JumpStarChest(true);
}

engine::Task<void> MenuController::FlyStars(int stars) {
    engine::Ref<MenuController> self(this);
    engine::Transform* chest = Chest(starChest);
    if (!chest) co_return;
    std::vector<engine::Task<>> flights;
    // Shared with the arrivals, which may outlive this frame when the scene goes.
    auto currentStar = std::make_shared<int>(starChest.CurrentProcessCount());
    for (int i = 0; i < stars && i < static_cast<int>(flyStars.size()); ++i) {
        FlyRewardItem* star = flyStars[static_cast<std::size_t>(i)].Get();
        // An empty slot costs a star its flight but not its count, which CheckAllReward adds as a
        // whole.
        if (!star) continue;
        star->SetItemCount("");
        // Spreads the start around Play: tokens 0, 1 and 2 begin at -90, 0 and 90. The scale and
        // text are also set before the star is activated.
        PlaceAtPlay(star->GetTransform(), (static_cast<float>(i) - 1) * 90);
        star->GetTransform().SetLocalScale({0, 0, 0});
        star->GetGameObject().SetActive(true);
        engine::Ref<FlyRewardItem> token(star);
        // Runs when this star lands. It holds Refs to both controller and star, since either may
        // be gone by then; currentStar is common to all arrivals of this call.
        auto onArrive = [self, token, currentStar] {
            if (!self) return;
            if (ChestRewardController* icon = self->starChest.chestRewardController.Get())
                icon->JumpStarChest(true);
            // Incremented before it is passed: with 4 in the chest, the first two arrivals hand
            // over 5 and 6.
            self->starChest.FakeUpdateStarChess(++*currentStar);
            if (token) token->GetGameObject().SetActive(false);
        };
        // Kept rather than awaited, so a star need not land before the next one sets off.
        flights.push_back(
            star->FlytoTarget(*chest, 1.25f, 0.75f, -3, true, onArrive, SfxClip::sfx_star_flying_to_chest));
        // Two or more stars leave 325 ms apart, each with a launch sound. A single star has
        // neither the sound nor the pause.
        if (stars >= 2) {
            if (SoundController* sound = SoundController::instance.Get())
                sound->LoadAddressableSFX(SfxClip::sfx_star_shooting).Forget();
            co_await engine::Delay(325);
            if (!self) co_return;
        }
    }
    // Returns only after the last flight has ended, so the caller adds the stars once they have
    // landed. The flights overlap, so the order of waiting does not matter.
    for (engine::Task<>& flight : flights) co_await flight;
}

engine::Task<void> MenuController::HandleRewardsAndProgress() {
    // A full bar counts as complete even if isCompleteTask is not set. The two chests are awaited
    // in turn, so the star reward opens only after the level reward is handled.
    if (levelChest.isCompleteTask || levelChest.GetFillBarProcess() >= 1) co_await HandleReward(levelChest);
    if (starChest.isCompleteTask || starChest.GetFillBarProcess() >= 1) co_await HandleReward(starChest);
    co_await HandleNextStep();
}

engine::Task<void> MenuController::HandleReward(ChessManagerBase& manager) {
    manager.ShowReward();
    // The manager is captured by reference, so it must outlive the wait. Both callers pass a chest
    // that is a member of this controller, and OnDestroy cancels the token.
    co_await engine::WaitUntil([&manager] { return manager.IsRewardHandled; },
                               cancellationTokenSource.Token());
}

engine::Task<void> MenuController::UpdateLevelRoadMap() {
    if (RoadMapController* road = RoadMapController::Instance()) co_await road->UpdateRoadMap();
}

engine::Task<void> MenuController::HandleNextStep() {
    engine::Ref<MenuController> self(this);
    const engine::CancellationToken token = cancellationTokenSource.Token();
    if (Configs::IsNextLevel) {
        // Not awaited: completion is read from IsLevelUpdateHandled instead, in a wait that the
        // token can end when the scene is left.
        UpdateLevelRoadMap().Forget();
        co_await engine::WaitUntil(
            [] {
                RoadMapController* road = RoadMapController::Instance();
                return !road || road->IsLevelUpdateHandled;
            },
            token);
        token.ThrowIfCancellationRequested();
        if (MenuCrownChallenge* crown = MenuCrownChallenge::instance.Get()) {
            crown->UpdateCrownProgress().Forget();
        } else {
            // A home screen without the widget has nothing to count.
            if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
            // Reports the crown step as done in the widget's place; the wait below depends on that
            // report.
            MenuCrownChallenge::CrownUpdateHandled();
        }
        co_await engine::WaitUntil([] { return MenuCrownChallenge::IsCrownUpdateHandled; }, token);
        token.ThrowIfCancellationRequested();
    }
    if (!self) co_return;
    if (StoriesManager* story = StoriesManager::Instance.Get()) {
        // Not awaited, and IsStoriesUpdateHandled is read right after it, so what this call does
        // before its first wait decides whether the pass stops here.
        story->CheckPendingToNextChapter().Forget();
        // A finished chapter: its popup takes the home screen over. The next chapter's card reloads "Menu";
        // past the last chapter the stories page hands the home screen back, and the pass goes on.
        if (!story->IsStoriesUpdateHandled) {
            co_await engine::WaitUntil(
                [] { return !StoriesManager::Instance || StoriesManager::Instance->IsStoriesUpdateHandled; },
                token);
            token.ThrowIfCancellationRequested();
            if (!self) co_return;
        }
    }
    CheckInitTutorial();
    if (StoryController* story = StoryController::Instance())
        if (ChapterController* scene = story->GetCurrentChapterController()) scene->UpdateToolTip();
    if (Configs::LevelIndex == 9 && !engine::Prefs::HasKey(kFirstRacePopupKey)) {
        // Stored before the popup loads, so a stop while it shows does not bring it up again.
        engine::Prefs::SetInt(kFirstRacePopupKey, 1);
        CheckShowBtnLevelRace();
        if (UiManager* ui = UiManager::instance.Get()) {
            co_await ui->LoadLevelRacePopUpUnlock();
            co_await engine::WaitUntil(
                [] {
                    UiManager* still = UiManager::instance.Get();
                    return !still || still->IsPopUpCloseHandle;
                },
                token);
            token.ThrowIfCancellationRequested();
        }
    }
    // Stored before the popup opens, so a stop while it shows never asks the player a second time.
    if (Configs::LevelIndex == Configs::LEVEL_SHOW_RATE && !engine::Prefs::HasKey(kRateUsKey)) {
        // The key is written only when there is a UiManager to show the popup; without one the
        // request stays open for another pass at this level.
        if (UiManager* ui = UiManager::instance.Get()) {
            engine::Prefs::SetInt(kRateUsKey, 1);
            ui->ShowRateUs().Forget();
            co_await engine::WaitUntil(
                [] { return !UiManager::instance || UiManager::instance->IsPopUpCloseHandle; }, token);
            token.ThrowIfCancellationRequested();
            if (!self) co_return;
        }
    }
    LevelRaceManager* race = LevelRaceManager::instance.Get();
    // A completed race session holds back the starter-pack check for this pass. Without a race
    // manager the check always runs.
    if (!race || !race->CheckSessionCompleted()) CheckBuyStarterPack();
    if (!self) co_return;
    // Reached after the awaited popups have closed. The starter-pack popup is not awaited, so Play
    // can come on while it is still loading.
    Configs::CanShowRequieLevel = true;
    CanPlayGame = true;
}

void MenuController::CheckShowBtnLevelRace() {
    // The index counts from 0: index 8 gives 9 > 9, still hidden, and index 9 gives 10 > 9, shown.
    if (HomeBtnLevelRace* button = HomeBtnLevelRace::Instance())
        button->GetGameObject().SetActive(Configs::LevelIndex + 1 > 9);
}

void MenuController::CheckInitTutorial() {
    UiManager* ui = UiManager::instance.Get();
    if (!ui) return;
    // The level index decides, not the number in the name: Tutorial_Level_11 opens at index 5 and
    // Tutorial_Level_13 at index 12, each while its finished flag is unset.
    if (Configs::LevelIndex == 5 && !TutorialData::IsFinishTutLevel11)
        ui->InitTutorial("Tutorial_Level_11").Forget();
    else if (Configs::LevelIndex == 12 && !TutorialData::IsFinishTutLevel13)
        ui->InitTutorial("Tutorial_Level_13").Forget();
}

void MenuController::CheckBuyStarterPack() {
    // Read once, so the button and the popup act on the same answer. This also runs on
    // onStarterPackChanged, outside the flow.
    const bool running = StarterPackManager::IsOfferRunning();
    if (engine::GameObject* button = btnStarterPack.Get()) button->SetActive(running);
    if (running) CheckFirstOfDayShowStarterPack();
}

// Not over a cinematic. The first-game tutorial lets no tap through but Play, so a popup over it could not
// be closed. Either way the day's offer waits for the next pass.
void MenuController::CheckFirstOfDayShowStarterPack() {
    if (const CinematicManager* cinema = CinematicManager::Instance(); cinema && cinema->IsPlayingCinematic())
        return;
    if (TutorialStartNewGame::instance) return;
    // The day number makes a key per day, such as CheckFirstOfDayShowStarterPack12 on day 12. It
    // is stored only after both tests above have passed, so an offer held back does not use up its
    // day.
    const std::string key = kStarterPackShownKey + std::to_string(DatetimeController::GetDaysPassed());
    if (engine::Prefs::HasKey(key)) return;
    engine::Prefs::SetInt(key, 1);
    ShowStarterPack();
}

void MenuController::CheckRemoveAdsFull() {
    for (const engine::Ref<engine::GameObject>& button : btnRemoveAds)
        if (button) button->SetActive(!Configs::isRemoveAdsFull);
}

void MenuController::CheckShowDalilyCheckIn() {
    // Only the presence of the key counts, not its value: the button stays hidden as long as the
    // key exists.
    if (engine::GameObject* button = btnDailyCheckIn.Get())
        button->SetActive(!engine::Prefs::HasKey(kLastCheckInDayKey));
}

void MenuController::ShowDaiLyCheckIn() {
    // Like the three openers below, this starts the load and returns at once; without a UiManager
    // the tap does nothing.
    if (UiManager* ui = UiManager::instance.Get()) ui->LoadDailyCheckin().Forget();
}

void MenuController::ShowRemoveAdPopUp() {
    if (UiManager* ui = UiManager::instance.Get()) ui->LoadRemoveAdsPopUp().Forget();
}

void MenuController::ShowRemoveAdDoublePopUp() {
    if (UiManager* ui = UiManager::instance.Get()) ui->LoadRemoveAdsDoublePopUp().Forget();
}

void MenuController::ShowStarterPack() {
    if (UiManager* ui = UiManager::instance.Get()) ui->LoadStarterPack().Forget();
}

void MenuController::PlayGame() {
    if (!CanPlayGame) return;
    ZorvManager* overlay = ZorvManager::Instance.Get();
    // Turns away a second tap while the scene is already changing. The tutorial is hidden only
    // after these checks, so a refused tap leaves it up.
    if (!overlay || overlay->IsChangingScene()) return;
    if (TutorialStartNewGame* tutorial = TutorialStartNewGame::instance.Get()) tutorial->HideThis();
    // The first level skips the pre-level popup and the out-of-levels test. Its play id is set
    // before the scene load begins, so it is in place when GamePlay starts.
    if (Configs::LevelIndex == 0) {
        Configs::CurrentGamePlayId = TGlobal::CreateGamePlayId();
        overlay->LoadSceneSplash("GamePlay").Forget();
        return;
    }
    LevelsManager* levels = LevelsManager::Instance();
    if (levels && levels->IsOutOfLevel()) return;
    // The pre-level popup owns the lives gate and the start from here.
    if (engine::GameObject* popup = levelInfoCanvas.Get(); popup && !popup->IsActiveSelf())
        popup->SetActive(true);
}
