// The pre-level popup and the level-start boosters through the real app booted headless: home Play opens
// the popup, its tiles choose the bomb and the mega clock, Play passes the lives gate into the level, where
// the chosen boosters fire once the splash has gone; the failed panel's tiles carry a choice into a retry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupHarness.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/LifeManager.h"
#include "game/economy/popups/LivesPocketPanel.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LabelObjectTarget.h"
#include "game/gameplay/LevelsManager.h"
#include "game/home/MenuController.h"
#include "game/home/SelectHolder.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/level_screens/LevelInfoPurchase.h"
#include "game/level_screens/PanelLevelFailed.h"
#include "game/level_screens/UIGameManager.h"

namespace {

using startup_test::AnalyticsEvents;
using startup_test::AnalyticsParam;
using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

// These index the popup's tiles through Tile(), and kClock also indexes the failed panel's
// selectYourBoosterItems, so both lists must keep the same order.
constexpr int kBomb = 0;  // tile order: the booster table's level-start list
constexpr int kClock = 1;

// Tests wait on this both ways, for opening and for closing. No instance counts as hidden, and so
// does an active popup under an inactive parent.
bool PopupShown() {
    LevelInfoCanvas* popup = LevelInfoCanvas::Instance.Get();
    return popup && popup->GetGameObject().IsActiveInHierarchy();
}

// Play counts as started once the splash has gone as well. Until a GameManager exists the answer
// is false, so this can be polled straight after the tap on Play, while the level scene is still
// loading.
bool LevelStartsPlay() {
    GameManager* s = GameManager::instance.Get();
    return s && s->IsPlayStarted() && !ZorvManager::Instance->IsSplashActive();
}

// Gives the clip name while the music is actually playing, and an empty string without a
// controller, source or clip. A comparison for inequality therefore also holds in silence.
std::string MusicClip() {
    SoundController* sound = SoundController::instance.Get();
    engine::AudioSource* music = sound ? sound->bgmAudioSource.Get() : nullptr;
    if (!music || !music->GetClip() || !music->IsPlaying()) return {};
    return music->GetClip()->GetName();
}

// Gives a test its own data directory and the steps from boot to popup. The harness is a local of
// the test body, so the app is gone before this destructor deletes the files it was using.
class PreLevelTest : public ::testing::Test {
  protected:
    PreLevelTest() : dataDir(FreshDir("pre-level")) {}
    ~PreLevelTest() override {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        // Configs is static state that outlives the harness, so the level index is put back for
        // the next test in the same process.
        Configs::LevelIndex = 0;
    }

    // From the loading screen to the pre-level popup of the level at index.
    void OpenPopup(StartupHarness& h, int levelIndex) {
        // Set before Enter so that the app boots with this level current. The index counts from
        // zero: 12 is shown as "Level 13".
        Configs::LevelIndex = levelIndex;
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, 400));
        // Reaching the menu is not enough: the tap has to wait until Play accepts it.
        ASSERT_TRUE(h.StepUntil(PlayAccepted, 600));
        TapButton(h, "btnPlay");
        ASSERT_TRUE(h.StepUntil(PopupShown, 60));
        h.Step(30);  // the popup has popped in
    }
    // Polls for up to 120 steps for a visible button of that name. The lambda stores what it finds
    // in b, so b is non-null once the assertion has passed.
    void TapButton(StartupHarness& h, const std::string& name) {
        engine::Button* b = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (b = FindVisibleButton(name)) != nullptr; }, 120)) << name;
        h.TapUi(*b);
    }
    // A tap on a tile, and the buttons' cool-down for the next one.
    void TapTile(StartupHarness& h, const SelectYourBoosterItem& tile) {
        h.TapUi(tile);
        h.Step(20);
    }
    // Reads the tile through the live popup instance, so OpenPopup must have run first.
    SelectYourBoosterItem& Tile(int index) {
        return *LevelInfoCanvas::Instance->GetSelectYourBoosterItem(index);
    }

    std::filesystem::path dataDir;
};

TEST_F(PreLevelTest, HomePlayOpensThePopupWithTheLevelItsGoalsAndOneTilePerStartBooster) {
    StartupHarness h(dataDir);
    OpenPopup(h, 12);
    LevelInfoCanvas& popup = *LevelInfoCanvas::Instance;
    EXPECT_EQ(popup.txtLevel->GetText(), "Level 13");
    // The expected word comes from the level data itself, so the check holds whether or not level
    // 13 is a hard one.
    const bool hard = LevelsManager::Instance()->IsHardLevel(12);
    EXPECT_EQ(popup.txtHardOrNormal->GetText(), hard ? "Hard" : "Normal");
    EXPECT_EQ(h.ActiveScene(), "Menu") << "the level waits for the popup's Play";

    const LevelEditor* record = LevelsManager::Instance()->GetLevelEditor(12);
    ASSERT_NE(record, nullptr);
    // Inactive children are skipped, so what is collected is the goals the player sees, in child
    // order, which the loop below compares one by one with the record's targets.
    std::vector<LabelObjectTarget*> labels;
    for (const auto& child : popup.labelContainer->GetGameObject().Children())
        if (child->IsActiveSelf())
            if (auto* label = child->GetComponent<LabelObjectTarget>()) labels.push_back(label);
    // Equal sizes are required before the loop, because the same index is used on both lists.
    ASSERT_EQ(labels.size(), record->targetObject.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->type, record->targetObject[i].typeOfObject());

    // Both boosters are unlocked at level 13, each with its free first use.
    for (int i : {kBomb, kClock}) {
        SelectYourBoosterItem& tile = Tile(i);
        EXPECT_TRUE(tile.isUnlock);
        EXPECT_FALSE(tile.iconLock->IsActiveSelf());
        EXPECT_TRUE(tile.free->IsActiveSelf());
        EXPECT_EQ(tile.txtAmount->GetText(), "1");
        EXPECT_FALSE(tile.IsSelected());
    }
    EXPECT_EQ(Tile(kBomb).boostInfo.boost_name, "Airplane");
    EXPECT_EQ(Tile(kClock).boostInfo.boost_name, "MegaClock");
}

TEST_F(PreLevelTest, LockedTileCannotBeSelectedAndClosingDropsTheChoices) {
    StartupHarness h(dataDir);
    OpenPopup(h, 10);  // level 11: the bomb unlocks here, the mega clock at 13
    SelectYourBoosterItem& clock = Tile(kClock);
    EXPECT_FALSE(clock.isUnlock);
    EXPECT_TRUE(clock.iconLock->IsActiveSelf());
    EXPECT_EQ(clock.txtLevelUnlock->GetText(), "Lv.13");
    // A tap on a locked tile must leave both the tile's own state and the flag in Configs
    // untouched, as the flag is what carries a choice into the level.
    TapTile(h, clock);
    EXPECT_FALSE(clock.IsSelected());
    EXPECT_FALSE(Configs::isUseMegaClock);

    SelectYourBoosterItem& bomb = Tile(kBomb);
    ASSERT_TRUE(bomb.isUnlock) << "a booster unlocks at its own level";
    TapTile(h, bomb);
    EXPECT_TRUE(bomb.IsSelected());
    EXPECT_FALSE(bomb.free->IsActiveSelf()) << "the free badge gives way to the selection";
    EXPECT_TRUE(Configs::isUseBomb);
    TapTile(h, bomb);
    EXPECT_FALSE(Configs::isUseBomb) << "a second tap deselects";
    // The third tap selects the bomb again, so that closing the popup has a choice to drop. After
    // the second tap the flag was already false and the check would prove nothing.
    TapTile(h, bomb);
    ASSERT_TRUE(Configs::isUseBomb);

    TapButton(h, "BtnClose");
    ASSERT_TRUE(h.StepUntil([] { return !PopupShown(); }, 60));
    EXPECT_FALSE(Configs::isUseBomb);
    // Opened again, the popup is refilled with nothing chosen.
    TapButton(h, "btnPlay");
    ASSERT_TRUE(h.StepUntil(PopupShown, 60));
    EXPECT_FALSE(Tile(kBomb).IsSelected());
}

TEST_F(PreLevelTest, PlayWithoutLivesOpensTheLivesPopupAndKeepsThePopupWithItsChoice) {
    StartupHarness h(dataDir);
    OpenPopup(h, 12);
    TapTile(h, Tile(kBomb));
    ASSERT_TRUE(Configs::isUseBomb);
    // Adding the negated count lands on zero from any starting value, for example 5 + (-5) = 0.
    LifeManager::Instance->AddEnergy(-LifeManager::Instance->currentEnergy);
    ASSERT_EQ(LifeManager::Instance->currentEnergy, 0);
    // Taken before the tap, so that an unchanged id afterwards shows that no play began.
    const std::string playId = Configs::CurrentGamePlayId;

    TapButton(h, "btnPlayLevel");
    ASSERT_TRUE(h.StepUntil([] { return LivesPocketPanel::Instance() != nullptr; }, 120));
    // Sixty more steps give a wrongly started level time to show itself before the checks that
    // nothing happened.
    h.Step(60);
    EXPECT_EQ(h.ActiveScene(), "Menu");
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(Configs::isUseBomb);
    EXPECT_EQ(Configs::CurrentGamePlayId, playId) << "no play started";
    const std::vector<nlohmann::json> starts = AnalyticsEvents(dataDir, "normal_start_match");
    ASSERT_EQ(starts.size(), 1u) << "the start is reported before the lives check";
    EXPECT_EQ(AnalyticsParam(starts[0], "booster_selected"), "Airplane");
}

// The bomb's first use is free, so a spent free use makes the charge visible on the count.
TEST_F(PreLevelTest, ChosenBombAndMegaClockAreChargedOnceAndFireAfterTheSplashBeforeTheMusic) {
    StartupHarness h(dataDir);
    OpenPopup(h, 12);
    BoostManager& boosts = *BoostManager::Instance();
    boosts.GetBoost(BoostType::Airplane)->SetIsUsedFree(true);
    boosts.AddBoost(BoostType::Airplane, 1);  // two bombs
    // The popup is already open, so its tiles are refilled after the stock went from 1 to 2.
    LevelInfoCanvas::Instance->InitData();
    ASSERT_EQ(Tile(kBomb).txtAmount->GetText(), "2");
    TapTile(h, Tile(kBomb));
    TapTile(h, Tile(kClock));
    ASSERT_TRUE(Configs::isUseBomb && Configs::isUseMegaClock);

    TapButton(h, "btnPlayLevel");
    // The object count means something only once the level is built. UIGameManager is awaited too
    // because its countdown is read below.
    ASSERT_TRUE(h.StepUntil(
        [] {
            return GameManager::instance && GameManager::instance->IsLevelBuilt() && UIGameManager::instance;
        },
        600));
    // Baseline taken before the boosters fire. At least six objects are required, since the
    // unsigned trash - 6 below would otherwise wrap round.
    const std::size_t trash = GameManager::instance->trashObjects.size();
    ASSERT_GE(trash, 6u);
    ASSERT_TRUE(h.StepUntil([] { return !ZorvManager::Instance->IsSplashActive(); }, 300));
    EXPECT_TRUE(ZorvManager::Instance->blockMask->IsActiveSelf()) << "input waits for the boosters";
    EXPECT_NE(MusicClip(), "bgm_play") << "the level's music waits for the boosters";
    // Read after the splash but before play starts, so that the mega clock's 30 is not yet
    // included.
    const int root = UIGameManager::instance->rootCountdownTime;

    // Play starts after the boosters have run, hence a longer limit than the 300 steps allowed
    // when nothing is chosen.
    ASSERT_TRUE(h.StepUntil(LevelStartsPlay, 900));
    EXPECT_EQ(GameManager::instance->trashObjects.size(), trash - 6) << "six rockets, six filler objects";
    EXPECT_EQ(UIGameManager::instance->rootCountdownTime, root + 30);
    EXPECT_FALSE(ZorvManager::Instance->blockMask->IsActiveSelf());
    EXPECT_TRUE(h.StepUntil([] { return MusicClip() == "bgm_play"; }, 120))
        << "the music loads in its own time";
    // Two bombs less one leaves 1. The mega clock also stands at 1, but because its single item
    // was never taken: the free use was spent instead.
    EXPECT_EQ(boosts.GetBoostAmount(BoostType::Airplane), 1) << "the bomb costs one, once";
    EXPECT_EQ(boosts.GetBoostAmount(BoostType::MegaClock), 1) << "the mega clock's first use is free";
    EXPECT_TRUE(boosts.GetBoost(BoostType::MegaClock)->IsUsedFree());
    EXPECT_FALSE(Configs::isUseBomb || Configs::isUseMegaClock) << "the choice fires once";
}

// The counterpart of the booster test: the same route into the level with no tile tapped, so the
// object count and the bomb stock must come out unchanged.
TEST_F(PreLevelTest, NothingChosenStartsPlayAndMusicAtOnceWithoutBlockingInput) {
    StartupHarness h(dataDir);
    OpenPopup(h, 12);
    TapButton(h, "btnPlayLevel");
    ASSERT_TRUE(
        h.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 600));
    const std::size_t trash = GameManager::instance->trashObjects.size();
    ASSERT_TRUE(h.StepUntil(LevelStartsPlay, 300));
    EXPECT_FALSE(ZorvManager::Instance->blockMask->IsActiveSelf());
    EXPECT_TRUE(h.StepUntil([] { return MusicClip() == "bgm_play"; }, 120))
        << "the music loads in its own time";
    EXPECT_EQ(GameManager::instance->trashObjects.size(), trash);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Airplane), 1);
}

TEST_F(PreLevelTest, FailedPanelTilesCarryTheChoiceIntoTheRetriedLevel) {
    StartupHarness h(dataDir);
    OpenPopup(h, 12);
    TapButton(h, "btnPlayLevel");
    ASSERT_TRUE(h.StepUntil(LevelStartsPlay, 900));
    // The failure is triggered directly instead of by playing the level to a loss.
    UIGameManager::instance->ShowEndGame(EndGameType::Failed);
    PanelLevelFailed* panel = nullptr;
    // The panel is looked up afresh on every step, and the wait ends only when its retry button is
    // visible too, so panel is set when the assertion passes.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            auto all = engine::SceneManager::Current()->FindObjectsOfType<PanelLevelFailed>();
            panel = all.empty() ? nullptr : all.front();
            return panel && FindVisibleButton("btnTryAgain");
        },
        300));
    h.Step(30);
    // Checked before indexing with kClock, which needs a second tile.
    ASSERT_EQ(panel->selectYourBoosterItems.size(), 2u);
    SelectYourBoosterItem& clock = *panel->selectYourBoosterItems[kClock];
    EXPECT_TRUE(clock.isUnlock);
    TapTile(h, clock);
    ASSERT_TRUE(Configs::isUseMegaClock);

    // Kept for comparing addresses and never dereferenced, as the retry replaces this manager.
    // Without the comparison the wait below could be satisfied at once by the failed level, which
    // is already built.
    const GameManager* failed = GameManager::instance.Get();
    TapButton(h, "btnTryAgain");
    ASSERT_TRUE(h.StepUntil(
        [&] {
            GameManager* s = GameManager::instance.Get();
            return s && s != failed && s->IsLevelBuilt() && UIGameManager::instance;
        },
        900));
    // The new level's own countdown, read before play starts, so the 30 added by the carried
    // choice shows up as a difference.
    const int root = UIGameManager::instance->rootCountdownTime;
    ASSERT_TRUE(h.StepUntil(LevelStartsPlay, 900));
    EXPECT_EQ(Configs::LevelIndex, 12);
    EXPECT_EQ(UIGameManager::instance->rootCountdownTime, root + 30);
    EXPECT_FALSE(Configs::isUseMegaClock);
}

// A tile without stock opens the popup's own purchase popup over it, the body of the popup hidden meanwhile.
class PreLevelPurchaseTest : public PreLevelTest {
  protected:
    // Taking away the single bomb in stock and refilling the tiles makes the bomb's tile show its
    // add button. Coins are set just before the tap, so callers choose which side of the price of
    // 200 they stand on.
    void OpenPurchaseForBomb(StartupHarness& h, int coins) {
        OpenPopup(h, 12);
        BoostManager::Instance()->AddBoost(BoostType::Airplane, -1);
        LevelInfoCanvas::Instance->InitData();
        ASSERT_TRUE(Tile(kBomb).btnAdd->IsActiveSelf());
        Configs::Coin = coins;
        TapTile(h, Tile(kBomb));
        ASSERT_TRUE(h.StepUntil([] { return PurchaseShown(); }, 60));
        h.Step(30);
        EXPECT_FALSE(Configs::isUseBomb) << "a booster without stock is not chosen";
        EXPECT_EQ(LevelInfoCanvas::Instance->mainCanvasGroup->GetAlpha(), 0);
    }
    // Static, so the captureless lambda above can call it. It goes through the popup's own
    // reference, and without a popup it answers false.
    static bool PurchaseShown() {
        LevelInfoPurchase* p =
            LevelInfoCanvas::Instance ? LevelInfoCanvas::Instance->levelInfoPurchase.Get() : nullptr;
        return p && p->GetGameObject().IsActiveInHierarchy();
    }
};

TEST_F(PreLevelPurchaseTest, ExactPriceBuysThreeOnceEvenWithADoubleTapAndBringsThePopupBack) {
    StartupHarness h(dataDir);
    OpenPurchaseForBomb(h, 200);
    // Opening the purchase popup reports a single prompt, and the size is asserted before the
    // first entry is read.
    const std::vector<nlohmann::json> prompts = AnalyticsEvents(dataDir, "ad_reward_prompt");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(AnalyticsParam(prompts[0], "placement"), "normal_buy_booster");
    EXPECT_EQ(AnalyticsParam(prompts[0], "booster"), "Airplane");

    engine::Button* buy = FindVisibleButton("BtnBuy");
    ASSERT_NE(buy, nullptr);
    // Corners 0 and 2 lie opposite each other, so their average is the button's centre: x values
    // of 100 and 300 give 200.
    const auto c = buy->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    // Both taps go to a point worked out beforehand, one step apart. The second does not look the
    // button up again, so it lands there even if the first has begun to close the popup.
    engine::Input::QueueTap(at);
    h.Step(1);
    engine::Input::QueueTap(at);
    h.Step(30);
    // 200 - 200 leaves 0 coins and the stock goes from 0 to 3. A purchase counted twice would show
    // in the stock or in the number of sink events below.
    EXPECT_EQ(Configs::Coin, 0) << "exactly the price, once";
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Airplane), 3);
    EXPECT_FALSE(PurchaseShown());
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(LevelInfoCanvas::Instance->mainCanvasGroup->GetAlpha(), 1);
    EXPECT_EQ(Tile(kBomb).txtAmount->GetText(), "3") << "the tiles are refilled";
    EXPECT_FALSE(Tile(kBomb).btnAdd->IsActiveSelf());
    const std::vector<nlohmann::json> sinks = AnalyticsEvents(dataDir, "sink");
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(AnalyticsParam(sinks[0], "amount"), "200");
    EXPECT_EQ(AnalyticsParam(sinks[0], "placement"), "normal_buy_booster");
    EXPECT_EQ(AnalyticsParam(sinks[0], "booster"), "Airplane");
}

// With 199 coins against a price of 200 the purchase must change nothing: the coins stay, the
// stock stays at 0 and no sink event is written.
TEST_F(PreLevelPurchaseTest, OneCoinShortClosesBothPopupsAndOpensTheShopPageWithoutGranting) {
    StartupHarness h(dataDir);
    OpenPurchaseForBomb(h, 199);
    TapButton(h, "BtnBuy");
    h.Step(30);
    EXPECT_FALSE(PurchaseShown());
    EXPECT_FALSE(PopupShown());
    ASSERT_NE(SelectHolder::Instance(), nullptr);
    EXPECT_EQ(SelectHolder::Instance()->currentPage, 1) << "the shop page";
    EXPECT_EQ(Configs::Coin, 199);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Airplane), 0);
    const std::vector<nlohmann::json> opens = AnalyticsEvents(dataDir, "shop_open");
    // The number of shop openings is left open, so the newest event is the one examined.
    ASSERT_FALSE(opens.empty());
    EXPECT_EQ(AnalyticsParam(opens.back(), "action"), "not_enough_coin_buy_booster_normal");
    EXPECT_EQ(AnalyticsParam(opens.back(), "booster"), "Airplane");
    EXPECT_TRUE(AnalyticsEvents(dataDir, "sink").empty());
}

}  // namespace
