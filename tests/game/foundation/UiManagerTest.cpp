// Opening popups by address: one load per busy key, the kept-popup registry and its paired release, the
// close flag, and what a failed load or follow-up leaves behind.
#include "game/foundation/UiManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "PopUpFixture.h"
#include "engine/assets/AssetException.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/ClickBlocker.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Stand-ins for the follow-up components of later subsystems, with their operations' shapes.
struct FakeReward {
    int amount = 0;
};
struct FakeNode {
    std::vector<FakeReward> rewardItemData;
};
enum class FakePlacement { unknown, free_gift };

class FakeChestReward : public engine::Component {
  public:
    void ShowRewardChess(const std::vector<FakeReward>& items, const std::function<void()>& action) {
        shown = items;
        // Copying the placement at the moment of the call shows whether it was set before the
        // show; reading trackingPlacement later could not tell.
        placementAtShow = trackingPlacement;
        onClaim = action;
    }
    FakePlacement trackingPlacement = FakePlacement::unknown;
    FakePlacement placementAtShow = FakePlacement::unknown;
    std::vector<FakeReward> shown;
    std::function<void()> onClaim;
};

class FakeChapterComplete : public engine::Component {
  public:
    // The items come by value because a coroutine can outlive its caller's arguments. The count is
    // set before the wait and done after it, so a test can see a show that has begun but not
    // ended.
    engine::Task<> InitDataAndShow(std::vector<FakeReward> items) {
        count = static_cast<int>(items.size());
        co_await engine::Delay(500);
        done = true;
    }
    int count = 0;
    bool done = false;
};

class UiManagerTest : public foundation_test::PopUpFixture {
  protected:
    const std::string setting = "Assets/ZorvResources/UI/Setting/SettingsPopup.prefab";
    const std::string introduce =
        "Assets/ZorvResources/UI/CrownChallengeIntroduce/CrownChallengeIntroduce.prefab";
    const std::string chest = "Assets/ZorvResources/UI/RewardPopUp/ChessRewardCanvas.prefab";
    const std::string claim = "Assets/ZorvResources/UI/ClaimYourRewardCanvas/ClaimYourRewardCanvas.prefab";

    // The catalog keeps the factory and runs it at load time, after this call has returned, so
    // name and addComponent are captured by value. Each run builds a fresh root and adds the
    // component before handing it over.
    void RegisterWith(const std::string& address, const std::string& name, auto addComponent) {
        assets->Catalog().RegisterPrefab(address, [name, addComponent] {
            auto root = BuildPopUp(name);
            addComponent(*root);
            return root;
        });
    }
};

TEST_F(UiManagerTest, ASecondOpenWhileTheFirstLoadsReturnsAtOnceAndLoadsOnce) {
    Register(setting, "Settings");
    // The task starts running inside the call and pauses at the load, so the key is already
    // blocked when the next request comes.
    auto first = manager->LoadSetting();
    EXPECT_TRUE(ClickBlocker::IsBlocked(UiManager::str_keyString)) << "the key is taken inside the call";
    auto second = manager->LoadSetting();
    EXPECT_TRUE(second.IsDone()) << "a busy request completes without yielding a frame";
    ASSERT_TRUE(StepUntil([&] { return first.IsDone(); }));
    // Result() rethrows what the task failed with, so calling it also checks that the load
    // succeeded.
    first.Result();
    EXPECT_EQ(Live("Settings"), 1u);
    EXPECT_FALSE(ClickBlocker::IsBlocked(UiManager::str_keyString));
    Ref<GameObject> kept = manager->FindTempUIObj(UiManager::str_keyString);
    ASSERT_TRUE(kept);

    // Once loaded, a new request makes a second instance; the registry keeps the first.
    auto third = manager->LoadSetting();
    // The key was freed when the first load ended, so this request is not busy; it makes a second
    // object, but the registry will not overwrite its entry.
    ASSERT_TRUE(StepUntil([&] { return third.IsDone(); }));
    EXPECT_EQ(Live("Settings"), 2u);
    EXPECT_EQ(manager->FindTempUIObj(UiManager::str_keyString), kept);
}

TEST_F(UiManagerTest, AFailedLoadLogsFreesItsKeyAndLetsALaterOpenTryAgain) {
    engine::LogCapture log;
    auto first = manager->LoadStarterPack();  // no template registered
    ASSERT_TRUE(StepUntil([&] { return first.IsDone(); }));
    EXPECT_THROW(first.Result(), engine::AssetException);
    // A key left blocked after a failure would turn every later open into a busy request that
    // returns at once with nothing shown.
    EXPECT_FALSE(ClickBlocker::IsBlocked("StarterPackCanvas"));
    const std::string line =
        "InstantiateGameObject Error: Assets/ZorvResources/UI/StarterPack/StarterPackCanvas.prefab";
    EXPECT_EQ(log.Count(line), 1u);

    auto again = manager->LoadStarterPack();
    ASSERT_TRUE(StepUntil([&] { return again.IsDone(); }));
    EXPECT_TRUE(again.IsFaulted());
    EXPECT_EQ(log.Count(line), 2u) << "the second request loaded again";
}

TEST_F(UiManagerTest, FlagClearingOpensClearInsideTheCallAndRaiseTheFlagAgainWhenTheyFail) {
    // The flag is raised by hand so that the clearing inside the call can be seen.
    manager->IsPopUpCloseHandle = true;
    auto race = manager->LoadLevelRacePopUpUnlock();  // no template: fails
    EXPECT_FALSE(manager->IsPopUpCloseHandle);
    ASSERT_TRUE(StepUntil([&] { return race.IsDone(); }));
    EXPECT_TRUE(race.IsFaulted());
    EXPECT_TRUE(manager->IsPopUpCloseHandle) << "a flow polling the flag must not wait forever";

    Register("Assets/ZorvResources/UI/RateUs/prefabs/RateUsCanvas.prefab", "RateUs");
    auto rate = manager->ShowRateUs();
    EXPECT_FALSE(manager->IsPopUpCloseHandle);
    // The first open has already cleared the flag. Raising it again shows that the busy call
    // returns before reaching the line that clears it.
    manager->IsPopUpCloseHandle = true;
    auto busy = manager->ShowRateUs();
    EXPECT_TRUE(busy.IsDone());
    EXPECT_TRUE(manager->IsPopUpCloseHandle) << "a busy request leaves the flag alone";
    ASSERT_TRUE(StepUntil([&] { return rate.IsDone(); }));
    rate.Result();
    EXPECT_EQ(Live("RateUs"), 1u);
}

TEST_F(UiManagerTest, AKeptPopupIsReleasedExactlyOnceByItsPair) {
    Register(introduce, "Introduce");
    auto open = manager->LoadCrownChallengeIntroduce();
    ASSERT_TRUE(StepUntil([&] { return open.IsDone(); }));
    open.Result();
    ASSERT_EQ(Live("Introduce"), 1u);
    // The count is taken with the popup alive, so one release must lower it by exactly one and a
    // second release must not lower it again.
    const std::size_t instances = assets->InstanceCount();

    auto release = manager->ResleaseCrownChallengeIntroduce();
    EXPECT_TRUE(release.IsDone()) << "a release completes inside its call";
    release.Result();
    // The release task is already done, but the object is only looked for after a step, which
    // gives its destruction time to take effect.
    Step();
    EXPECT_EQ(Live("Introduce"), 0u);
    EXPECT_EQ(assets->InstanceCount(), instances - 1);
    EXPECT_FALSE(manager->HasTempUIObj(UiManager::str_keyCrownChallengeIntroduce));

    auto twice = manager->ResleaseCrownChallengeIntroduce();
    // The first release removed the key, so the second finds no entry and fails before it touches
    // the instance count.
    EXPECT_THROW(twice.Result(), std::out_of_range);
    EXPECT_EQ(assets->InstanceCount(), instances - 1);

    // The road map's release raises the flag even when its key is absent.
    manager->IsPopUpCloseHandle = false;
    auto roadMap = manager->ResleaseCrownChallengeRoadMap();
    EXPECT_TRUE(roadMap.IsFaulted());
    EXPECT_TRUE(manager->IsPopUpCloseHandle);
}

TEST_F(UiManagerTest, ASelfClosedKeptPopupLeavesAStaleEntryThatItsReleaseClearsWithoutReleasing) {
    Register(setting, "Settings");
    auto open = manager->LoadSetting();
    ASSERT_TRUE(StepUntil([&] { return open.IsDone(); }));
    // The popup gets half a second to finish opening before the tap on its close button.
    Step(30);
    Tap(ToScreen(kCloseButton));  // close with destroy, through the real event system
    ASSERT_TRUE(StepUntil([&] { return Live("Settings") == 0; }, 30));
    EXPECT_TRUE(manager->IsPopUpCloseHandle);
    EXPECT_TRUE(manager->HasTempUIObj(UiManager::str_keyString));
    // The registry holds a Ref, which turns empty once its object is destroyed, while the key
    // itself stays until it is released.
    EXPECT_FALSE(manager->FindTempUIObj(UiManager::str_keyString)) << "the entry reads as none";

    auto reopen = manager->LoadSetting();
    ASSERT_TRUE(StepUntil([&] { return reopen.IsDone(); }));
    EXPECT_EQ(Live("Settings"), 1u);
    // The stale entry still occupies the key, so the reopened popup is alive but not registered.
    EXPECT_FALSE(manager->FindTempUIObj(UiManager::str_keyString)) << "the first entry stays";
    const std::size_t instances = assets->InstanceCount();
    // The release finds the empty entry and only removes the key. The reopened popup was never
    // under that key, so it stays and the instance count does not move.
    manager->ResleaseSetting().Result();
    EXPECT_FALSE(manager->HasTempUIObj(UiManager::str_keyString));
    Step();
    EXPECT_EQ(Live("Settings"), 1u);
    EXPECT_EQ(assets->InstanceCount(), instances);
}

TEST_F(UiManagerTest, APopupOpenedDuringASceneChangeEndsWithThatScene) {
    scenes.RegisterScene("Other", [](engine::Scene&) {});
    engine::GameObject& holder = manager->GetGameObject();
    // The manager and its registry outlive the scene while the popups do not, so entries can be
    // left whose objects are gone.
    ASSERT_EQ(holder.GetScene(), &scenes.GetPersistentScene()) << "the manager outlives scene loads";
    Register(setting, "Settings");
    auto open = manager->LoadSetting();
    ASSERT_TRUE(StepUntil([&] { return open.IsDone(); }));
    Ref<GameObject> kept = manager->FindTempUIObj(UiManager::str_keyString);
    ASSERT_TRUE(kept);
    scenes.LoadSceneImmediate("Other");
    Step();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(manager->FindTempUIObj(UiManager::str_keyString));
    // The key is present with an empty entry, so this clears it without throwing. It also makes
    // room for the popup opened below, since a key keeps its first entry.
    EXPECT_NO_THROW(manager->ResleaseSetting().Result());
    // The popup's instance was given back when its scene went, so nothing is left to count.
    EXPECT_EQ(assets->InstanceCount(), 0u);

    // Asked for while the scene changes: it lands in the arriving scene and goes when that one does.
    auto during = manager->LoadSetting();
    // The load starts in "Other" and ends after "Test" has arrived; the popup goes to the scene
    // that is active when it is made, not to the one it was asked for in.
    scenes.LoadSceneImmediate("Test");
    ASSERT_TRUE(StepUntil([&] { return during.IsDone(); }));
    during.Result();
    Ref<GameObject> late = manager->FindTempUIObj(UiManager::str_keyString);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->GetScene(), &scenes.GetActiveScene());
    scenes.LoadSceneImmediate("Other");
    Step();
    EXPECT_FALSE(late);
    EXPECT_EQ(assets->InstanceCount(), 0u);
}

TEST_F(UiManagerTest, BusyRewardLoadersReturnNoneAndABusyOutOfLivesSendsNoEvent) {
    Register(claim, "Claim");
    auto first = manager->LoadClaimYourRewardCanvas();
    auto second = manager->LoadClaimYourRewardCanvas();
    // The busy request has to be done already, because its result is read without a step in
    // between.
    ASSERT_TRUE(second.IsDone());
    // A busy request succeeds with an empty reference instead of failing, so callers must check
    // what they get.
    EXPECT_FALSE(second.Result());
    ASSERT_TRUE(StepUntil([&] { return first.IsDone(); }));
    EXPECT_TRUE(first.Result());

    int events = 0;
    // The callback is static and captures a local by reference, so it is cleared below before
    // events goes out of scope.
    UiManager::outOfLivesEvent = [&] { ++events; };
    Register(UiManager::outOfLivePath, "Lives");
    auto lives = manager->ShowOutOfLive();
    EXPECT_EQ(events, 1) << "the event goes before the load, inside the call";
    // The busy check comes before the event, so the count stays at 1 while the first load is still
    // running.
    auto busy = manager->ShowOutOfLive();
    EXPECT_EQ(events, 1);
    ASSERT_TRUE(StepUntil([&] { return lives.IsDone(); }));
    UiManager::outOfLivesEvent = nullptr;
    EXPECT_EQ(Live("Lives"), 1u);
}

TEST_F(UiManagerTest, KeylessOperationsMakeANewInstanceOnEveryCall) {
    Register("Assets/ZorvResources/Tutorials/Tutorial_Level_1.prefab", "Tutorial");
    auto a = manager->InitTutorial("Tutorial_Level_1");
    auto b = manager->InitTutorial("Tutorial_Level_1");
    // The three requests overlap without blocking one another, and the unknown address fails only
    // its own task.
    auto missing = manager->InitTutorial("Tutorial_Level_404");
    ASSERT_TRUE(StepUntil([&] { return a.IsDone() && b.IsDone() && missing.IsDone(); }));
    EXPECT_NE(a.Result(), b.Result());
    EXPECT_EQ(Live("Tutorial"), 2u);
    EXPECT_THROW(missing.Result(), engine::AssetException);
}

TEST_F(UiManagerTest, DailyRewardsPickTheirTemplateByDayUnderOneKey) {
    // Day -1 is the gift, 7 has a template of its own, and 3 stands for the days that share the
    // common one, as the comparison with day 1 shows.
    for (auto [day, name] :
         {std::pair{-1, "GiftReward"}, std::pair{7, "Day7Reward"}, std::pair{3, "DayReward"}})
        RegisterWith(UiManager::DailyCheckinRewardAddress(day), name,
                     [](GameObject& g) { g.AddComponent<FakeChestReward>(); });
    EXPECT_NE(UiManager::DailyCheckinRewardAddress(-1), UiManager::DailyCheckinRewardAddress(7));
    EXPECT_EQ(UiManager::DailyCheckinRewardAddress(3), UiManager::DailyCheckinRewardAddress(1));

    std::vector<FakeReward> rewards{{10}, {20}};
    auto gift = manager->ShowDailyCheckinReward<FakeChestReward>(
        rewards, -1, [] {}, FakePlacement::free_gift);
    // The key is shared by all days, so day 7 is refused while the gift is loading, although its
    // template is a different one.
    auto blocked = manager->ShowDailyCheckinReward<FakeChestReward>(
        rewards, 7, [] {}, FakePlacement::unknown);
    EXPECT_TRUE(blocked.IsDone());
    ASSERT_TRUE(StepUntil([&] { return gift.IsDone(); }));
    gift.Result();
    EXPECT_EQ(Live("GiftReward"), 1u);
    EXPECT_EQ(Live("Day7Reward"), 0u);
    auto* reward = scenes.FindObjectOfType<FakeChestReward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->placementAtShow, FakePlacement::free_gift) << "the placement is set before the show";
    EXPECT_EQ(reward->shown.size(), 2u);

    // Each request is awaited before the next; started together, the second would find the key
    // taken and show nothing.
    for (int day : {7, 3}) {
        auto t = manager->ShowDailyCheckinReward<FakeChestReward>(
            rewards, day, [] {}, FakePlacement::unknown);
        ASSERT_TRUE(StepUntil([&] { return t.IsDone(); }));
        t.Result();
    }
    EXPECT_EQ(Live("Day7Reward"), 1u);
    EXPECT_EQ(Live("DayReward"), 1u);
}

TEST_F(UiManagerTest, AFollowUpOnATemplateWithoutItsComponentFailsAndFreesTheKey) {
    // The address does load, so the failure comes from the follow-up step, after the popup has
    // been made, and not from the load.
    Register(chest, "Chest");  // no chest reward component
    // The node holds one reward of amount 5. Its overload and the list overload below use the same
    // key, so whichever comes second is refused.
    FakeNode node{{{5}}};
    auto withNode = manager->ShowChestReward<FakeChestReward>(node, [] {});
    auto withList = manager->ShowChestReward<FakeChestReward>(std::vector<FakeReward>{{1}}, [] {});
    EXPECT_TRUE(withList.IsDone()) << "both share the key ChessRewardCanvas";
    ASSERT_TRUE(StepUntil([&] { return withNode.IsDone(); }));
    EXPECT_THROW(withNode.Result(), std::runtime_error);
    // The key must be freed on this path too; otherwise no chest reward could be opened again.
    EXPECT_FALSE(ClickBlocker::IsBlocked("ChessRewardCanvas"));
}

TEST_F(UiManagerTest, ChapterCompleteWaitsForThePopupsOwnShow) {
    RegisterWith("Assets/ZorvResources/UI/ChapterTransition/ChapterComplete_Canvas.prefab", "Chapter",
                 [](GameObject& g) { g.AddComponent<FakeChapterComplete>(); });
    engine::LogCapture log;
    auto show = manager->ShowChapterComplete<FakeChapterComplete>(std::vector<FakeReward>{{1}, {2}, {3}});
    // The message is checked before any step, so it is logged inside the call and not after the
    // load.
    EXPECT_TRUE(log.Contains("Show Chappeter complete"));
    // Waiting for the component instead of the task catches the moment when the popup exists but
    // its own show is still in its delay.
    ASSERT_TRUE(StepUntil([&] { return scenes.FindObjectOfType<FakeChapterComplete>() != nullptr; }));
    auto* canvas = scenes.FindObjectOfType<FakeChapterComplete>();
    EXPECT_EQ(canvas->count, 3);
    Step(3);
    EXPECT_FALSE(show.IsDone());
    ASSERT_TRUE(StepUntil([&] { return show.IsDone(); }));
    // The manager's task ends only after the awaited show does, so done must already be true here.
    EXPECT_TRUE(canvas->done);
    show.Result();
}

TEST_F(UiManagerTest, TheRegistryKeepsTheFirstEntryOfAKey) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    manager->AddTempUIObj("k", a);
    // The second add is ignored, not swapped in, so b is not tracked and a release under this key
    // would not reach it.
    manager->AddTempUIObj("k", b);
    EXPECT_EQ(manager->FindTempUIObj("k").Get(), &a);
    manager->RemoveTempUIObj("k");
    // Removing an absent key does nothing, whereas releasing one, as below, throws out_of_range.
    manager->RemoveTempUIObj("k");
    EXPECT_FALSE(manager->HasTempUIObj("k"));
    EXPECT_THROW(manager->ReleaseInstance("k"), std::out_of_range);
}

}  // namespace
