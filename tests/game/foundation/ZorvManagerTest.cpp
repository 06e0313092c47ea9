// The overlay through real frames: the scene change behind the splash and its timings, the change guard,
// the hide that needs a showing splash, the notice popup closed by a tap, the input blocker, and the toast.
#include "game/foundation/ZorvManager.h"

#include <gtest/gtest.h>

#include "FoundationUiFixture.h"
#include "ScriptedServices.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LoadingTextAnimation.h"
#include "game/foundation/SavedProgressNotice.h"
#include "game/foundation/SimpleNotifiController.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/ZorvOverlay.h"

namespace {

using engine::GameObject;

// Runs the overlay manager frame by frame and checks what a player would see, hear or tap. SetUp
// registers two countable scenes, builds a sound controller with its four sources, then the
// overlay, and steps once before a test begins. The tests start a splash, popup, blocker or toast,
// step a known number of frames and read the state back. Scene builds and banner hides are counted
// through callbacks that write into the fixture, so the shared banner hook is cleared in TearDown.
class ZorvManagerTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        engine::AudioAssets::RegisterLoaders();
        for (const char* name : {"Menu", "GamePlay"})
            scenes.RegisterScene(name, [this, name](engine::Scene&) { ++builds[name]; });
        Start();
        GameObject& sc = GameObject::Create("SoundController");
        auto& sound = sc.AddComponent<SoundController>();
        for (auto* slot :
             {&sound.bgmAudioSource, &sound.sFXAudioSource, &sound.sFXLoopAudioSource, &sound.bgmExtra})
            *slot = GameObject::Create("Source", &sc.GetTransform()).AddComponent<engine::AudioSource>();
        manager = &ZorvOverlay::Build();
        // The hook notes whether the splash was already showing at the moment of the call, which
        // is how a test can check the order of the two and not just that both happened.
        ZorvManager::hideBanner = [this] {
            ++bannerHides;
            bannerHiddenBeforeSplash = !manager->IsSplashActive();
        };
        Step();
    }
    void TearDown() override {
        // The hook captures this fixture and is reached through the class, not the manager object,
        // so it must not outlive the test. The low-device flag is shared in the same way and would
        // otherwise carry over into later tests.
        ZorvManager::hideBanner = nullptr;
        Configs::IsLowDevice = false;
    }

    float SplashBackgroundAlpha() const { return manager->changeSceneSplash->imgBG->GetColor().a; }
    int Builds(const std::string& name) { return builds[name]; }

    foundation_test::ScriptedServices services;
    ZorvManager* manager = nullptr;
    std::map<std::string, int> builds;
    int bannerHides = 0;
    bool bannerHiddenBeforeSplash = false;
};

TEST_F(ZorvManagerTest, SceneChangeLoadsBehindTheCoveringSplashWhichTheArrivingSceneHides) {
    bool done = false;
    // The coroutine reads its captures through the lambda object, so the lambda is kept in a named
    // local that lives until the test ends. A temporary would be gone by the time the coroutine
    // resumed.
    auto change = [&]() -> engine::Task<void> {
        co_await manager->LoadSceneSplash("GamePlay");
        done = true;
    };
    change().Forget();
    EXPECT_TRUE(manager->IsSplashActive());
    EXPECT_TRUE(manager->IsChangingScene());
    EXPECT_EQ(bannerHides, 0) << "only a change to the home scene hides the banner";

    Step(40);  // 0.67 s: the logo's zoom (0.75 s) has not ended, nothing is loaded
    EXPECT_EQ(Builds("GamePlay"), 0);
    EXPECT_FALSE(done);
    // Up to 20 more frames are allowed, so the change must be over within 60 frames, or one
    // second, of its start.
    EXPECT_TRUE(StepUntil([&] { return done; }, 20));
    EXPECT_EQ(Builds("GamePlay"), 1);
    EXPECT_EQ(scenes.GetActiveScene().GetName(), "GamePlay");
    EXPECT_FALSE(manager->IsChangingScene());
    EXPECT_TRUE(manager->IsSplashActive()) << "the splash stays until the arriving scene hides it";
    EXPECT_FLOAT_EQ(SplashBackgroundAlpha(), 1.0f);
    EXPECT_EQ(sounds.Plays("sfx_loading_transition"), 1);

    // Starting at -1 makes the lower bound below fail if the action never runs.
    int actionFrame = -1;
    int frame = 0;
    manager->HideSceneSplash([&] { actionFrame = frame; });
    // The counter goes up after each Step, so the action sees the index of the frame it runs in.
    // The limit of 150 ends the loop even if the splash never hides.
    for (; frame < 150 && manager->IsSplashActive(); ++frame) Step();
    // The action runs as the logo vanishes (1.25 s), before the background has faded (1.85 s).
    EXPECT_GE(actionFrame, 72);
    // At 60 frames a second, 1.25 s is frame 75 and 1.85 s is frame 111. The two windows, 72 to 80
    // and 108 to 116, leave a few frames of slack on either side.
    EXPECT_LE(actionFrame, 80);
    EXPECT_GE(frame, 108);
    EXPECT_LE(frame, 116);
    EXPECT_FALSE(manager->IsSplashActive());
}

TEST_F(ZorvManagerTest, ChangeToMenuHidesTheBannerFirstAndASecondRequestMeanwhileIsIgnored) {
    manager->LoadSceneSplash("Menu").Forget();
    EXPECT_EQ(bannerHides, 1);
    EXPECT_TRUE(bannerHiddenBeforeSplash);
    // Ten frames are far short of the whole change, so the second request arrives while the first
    // is still running.
    Step(10);
    manager->LoadSceneSplash("GamePlay").Forget();  // a double tap or a repeated done callback
    Step(60);
    EXPECT_EQ(Builds("Menu"), 1);
    EXPECT_EQ(Builds("GamePlay"), 0);

    // Once the change is over, the next one goes through, from the splash still shown.
    manager->LoadSceneSplash("GamePlay").Forget();
    Step(60);
    EXPECT_EQ(Builds("GamePlay"), 1);
}

TEST_F(ZorvManagerTest, HideWithoutAShowingSplashDropsItsAction) {
    bool ran = false;
    manager->HideSceneSplash([&] { ran = true; });
    // 150 frames are 2.5 s, longer than a full hide takes, so an action that was merely delayed
    // would have run by now.
    Step(150);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(manager->IsSplashActive());
}

TEST_F(ZorvManagerTest, NoticeKeepsTheLatestTextsAndActionAndClosesOnATapOfItsButton) {
    int first = 0, second = 0;
    manager->ShowPopupNoti("A", "first", [&] { ++first; });
    manager->ShowPopupNoti("B", "second", [&] { ++second; });
    ShopPopupNoti& popup = *manager->shopPopupNoti;
    EXPECT_EQ(popup.txtTitle->GetText(), "B");
    EXPECT_EQ(popup.txtContent->GetText(), "second");
    EXPECT_EQ(popup.canvas->GetSortingLayerName(), "PopUp");
    Step(20);

    auto* close = popup.GetGameObject().GetComponentInChildren<engine::Button>();
    ASSERT_NE(close, nullptr);
    const auto corners = close->GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    // The mean of two opposite corners is the button's centre, so the tap follows the button
    // wherever the layout puts it.
    Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    Step(15);
    // The second call replaced the first one's action as well as its texts, so the one tap runs
    // the second action once and the first not at all.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(popup.GetGameObject().IsActiveSelf());
}

TEST_F(ZorvManagerTest, BlockerTakesTapsUntilOneHideWhateverTheShows) {
    engine::Canvas& canvas = MakeCanvas();
    engine::UiImage& image = MakeImage("Under", canvas.GetTransform(), {1080, 1920});
    auto& button = image.GetGameObject().AddComponent<engine::Button>();
    int clicks = 0;
    engine::EventHandle handle = button.OnClick().Add([&] { ++clicks; });
    (void)handle;
    Step();
    manager->ShowBlockUI();
    // Shown twice but hidden once: if the shows were counted, the blocker would still be up for
    // the second tap and clicks would stay at 0.
    manager->ShowBlockUI();
    Tap();
    EXPECT_EQ(clicks, 0);
    manager->HideBlockUI();
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ZorvManagerTest, LowDeviceStopsTheLoadingLabelAnimationAtTheFirstShow) {
    Configs::IsLowDevice = true;
    auto* animation =
        manager->changeSceneSplash->txtLoading->GetGameObject().GetComponent<LoadingTextAnimation>();
    ASSERT_NE(animation, nullptr);
    // The flag is already set here and the label still animates, so it is the first show that acts
    // on it, not the flag itself.
    EXPECT_TRUE(animation->IsEnabled());
    manager->ShowSplash(nullptr).Forget();
    Step();
    EXPECT_FALSE(animation->IsEnabled());
}

TEST_F(ZorvManagerTest, ToastRisesFadesInAndOutAndRestsInvisibleAtItsEndPlace) {
    SimpleNotifiController& toast = SimpleNotifiController::Create(manager->GetTransform());
    toast.ShowSimpleNofi("Your pocket is full!");
    EXPECT_EQ(toast.txtNotifi->GetText(), "Your pocket is full!");
    EXPECT_FLOAT_EQ(toast.canvasGroup->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(toast.rectTransform->GetAnchoredPosition().y, -350.0f);
    // Alpha is 0 both at the start and at the end, so the highest value on the way is the evidence
    // that the toast was visible at all.
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        peak = std::max(peak, toast.canvasGroup->GetAlpha());
    }
    EXPECT_GT(peak, 0.8f);
    EXPECT_FLOAT_EQ(toast.canvasGroup->GetAlpha(), 0.0f);
    // The toast rises 50 units, from -350 to -300, and stays there after fading out.
    EXPECT_FLOAT_EQ(toast.rectTransform->GetAnchoredPosition().y, -300.0f);
    EXPECT_FLOAT_EQ(toast.GetTransform().GetLocalScale().x, 1.1f);
}

TEST_F(ZorvManagerTest, ProgressThatCannotBeKeptIsToldOnceARun) {
    // A call that finds nothing to tell does not use up the one notice of the run, since the next
    // call still shows it.
    EXPECT_FALSE(SavedProgressNotice::ShowOnceIfLost()) << "a writable save needs no notice";
    engine::PreferenceStore memoryOnly;  // what a data folder that cannot be opened leaves
    engine::Prefs::Install(&memoryOnly);
    EXPECT_TRUE(SavedProgressNotice::ShowOnceIfLost());
    EXPECT_TRUE(manager->shopPopupNoti->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(manager->shopPopupNoti->txtContent->GetText().empty());
    EXPECT_FALSE(SavedProgressNotice::ShowOnceIfLost()) << "once a run";
    // The store installed above is a local of this test, so the fixture's own store goes back
    // before that local is destroyed. The checks before this line do not stop the test when they
    // fail, so a failed one cannot skip the restore.
    engine::Prefs::Install(store.get());
}

}  // namespace
