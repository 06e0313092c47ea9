// The advert overlay and banner strip on screen: taps on the close button through the event system close
// the advert with the reports the service promises; the strip follows show and hide.
#include "platform/ui/UiAdPresenter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/services/SimulatedAdMediation.h"

namespace platform {
namespace {

// Runs the simulated advert service and its on-screen presenter together in a headless frame loop.
// A hook ticks the service in the Input phase, the service drives the presenter, and the
// presenter's widgets appear or vanish in the frame that follows; taps travel back through the
// event system to the close button. The fixture brings both full-screen kinds to the loaded state
// before a test body starts, and counts rewards and closes from the service's events.
constexpr AdKind allKinds[] = {AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner};

// Short delays keep the tests brief, yet each lasts several frames of 1/64 s, so the state before
// it ends can still be observed.
AdSettings QuickSettings() {
    AdSettings s;
    s.initDelaySeconds = 0.1;
    s.interstitial.loadDelaySeconds = 0.2;
    s.rewarded.loadDelaySeconds = 0.2;
    s.interstitial.countdownSeconds = 3.0;
    s.rewarded.countdownSeconds = 3.0;
    s.impressionDelaySeconds = 0.0;
    s.bannerLoadDelaySeconds = 0.5;
    s.bannerHeight = 50.0;
    return s;
}

class UiAdPresenterTest : public test::OverlayFixture {
  protected:
    UiAdPresenterTest() {
        // The runtime ticks the services in the Input phase, before UI events.
        tick = loop.AddHook(engine::FramePhase::Input, "ads", [this] { ads.Tick(frameSeconds); });
        handles.push_back(ads.onRewarded.Add([this](AdInfo) { ++rewards; }));
        handles.push_back(ads.onRewardedClosed.Add([this](AdInfo) { ++closes; }));
        handles.push_back(ads.onInterstitialClosed.Add([this](AdInfo) { ++closes; }));
        ads.Init("test-app-key", allKinds);
        // 13 frames, about 0.203 s, which outlasts the 0.1 s of initialisation. The interstitial
        // has to be requested after that, whereas the rewarded advert loads without a call; the
        // next half second covers the 0.2 s load of both.
        Seconds(0.2);
        ads.LoadInterstitial();
        Seconds(0.5);
    }
    // The hook captures this and is removed before the members it uses are destroyed. A zero id
    // means the test has already removed it.
    ~UiAdPresenterTest() override {
        if (tick) loop.RemoveHook(tick);
    }

    // Checks that the advert is loaded, shows it and runs one frame so that the presenter has put
    // it on screen.
    void Show(AdKind kind, const char* placement) {
        ASSERT_TRUE(kind == AdKind::Rewarded ? ads.IsRewardedAvailable() : ads.IsInterstitialReady());
        if (kind == AdKind::Rewarded)
            ads.ShowRewarded(placement);
        else
            ads.ShowInterstitial(placement);
        Frames();
        ASSERT_TRUE(presenter.IsAdvertShown());
    }

    engine::FrameLoop::HookId tick = 0;
    // Declared before ads, which holds on to it, and so destroyed after it.
    UiAdPresenter presenter{loop};
    SimulatedAdMediation ads{QuickSettings(), clock, presenter};
    std::vector<engine::EventHandle> handles;
    int rewards = 0;
    int closes = 0;
};

struct CloseCase {
    const char* name;
    AdKind kind;
    double secondsBeforeTap;  // the countdown is 3 s
    int rewards;
};

// GoogleTest finds this by its name and prints the case's name in messages in place of its raw
// bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class UiAdPresenterClose : public UiAdPresenterTest, public ::testing::WithParamInterface<CloseCase> {};

// Taps the button before or after the 3 s countdown. At 1.0 s a rewarded advert earns nothing, at
// 3.5 s it earns one reward, and an interstitial never earns any; the close is reported once in
// all four cases.
TEST_P(UiAdPresenterClose, CloseButtonTapEndsAdvertWithItsReportsOnce) {
    const CloseCase& c = GetParam();
    Show(c.kind, "Level_Complete");
    EXPECT_EQ(presenter.PlacementText()->GetText(), "Level_Complete");
    Seconds(c.secondsBeforeTap);
    ASSERT_TRUE(presenter.IsAdvertShown());
    EXPECT_EQ(presenter.CountdownText()->GetText(), fmt::format("{}", ads.Overlay().CountdownShown()));
    EXPECT_EQ(closes, 0);

    // The position is taken while the button is on screen, because the second tap needs it after
    // the advert has gone.
    const engine::Vector2 closeAt = CentreOf(*presenter.CloseButton());
    Tap(closeAt);
    EXPECT_FALSE(presenter.IsAdvertShown());
    EXPECT_EQ(ads.Overlay().GetState(), AdOverlay::State::Hidden);
    // A second tap where the button was reaches nothing.
    Tap(closeAt);
    // Leaves time for a late or repeated report before the counts are checked.
    Seconds(0.5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, c.rewards);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiAdPresenterClose,
    ::testing::Values(CloseCase{"RewardedClosedEarlyEarnsNothing", AdKind::Rewarded, 1.0, 0},
                      CloseCase{"RewardedWatchedEarnsOnce", AdKind::Rewarded, 3.5, 1},
                      CloseCase{"InterstitialClosedDuringCountdown", AdKind::Interstitial, 1.0, 0},
                      CloseCase{"InterstitialClosedAfterCountdown", AdKind::Interstitial, 3.5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiAdPresenterTest, CountdownShowsWholeSecondsLeft) {
    Show(AdKind::Rewarded, "Free_Coins");
    EXPECT_EQ(presenter.CountdownText()->GetText(), "3");
    Seconds(1.25);
    // About 1.75 s are left, and the display rounds up to 2. After two more seconds the countdown
    // has run out and stays at 0.
    EXPECT_EQ(presenter.CountdownText()->GetText(), "2");
    Seconds(2.0);
    EXPECT_EQ(presenter.CountdownText()->GetText(), "0");
    EXPECT_TRUE(presenter.IsAdvertShown());  // watched, waiting for the player's close
}

TEST_F(UiAdPresenterTest, AdvertCoversTheGameAndOnlyItsButtonCloses) {
    // A full-screen game button under the advert.
    engine::GameObject& g = engine::GameObject::Create("GameCanvas");
    g.AddComponent<engine::RectTransform>();
    g.AddComponent<engine::CanvasScaler>();
    g.AddComponent<engine::Canvas>().SetSortingLayerName("PopUp");
    g.AddComponent<engine::GraphicRaycaster>();
    engine::GameObject& b = engine::GameObject::Create("GameButton", &g.GetTransform());
    auto& rt = b.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no size difference stretch the button over the whole
    // canvas, so every tap below would hit it if the advert let it through.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    b.AddComponent<engine::UiImage>();
    int gameClicks = 0;
    (void)b.AddComponent<engine::Button>().OnClick().Add([&] { ++gameClicks; });

    Show(AdKind::Interstitial, "Home");
    // The centre and two points near the edges of the 540x960 screen, none of them on the close
    // button.
    for (engine::Vector2 p : {engine::Vector2{270, 480}, engine::Vector2{20, 20}, engine::Vector2{520, 100}})
        Tap(p);
    EXPECT_TRUE(presenter.IsAdvertShown());
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(closes, 0);

    Tap(*presenter.CloseButton());
    EXPECT_EQ(closes, 1);
    Tap({270, 480});
    EXPECT_EQ(gameClicks, 1);  // with the advert gone the game takes taps again
}

TEST_F(UiAdPresenterTest, AdvertClosedByTheServiceLeavesTheScreen) {
    Show(AdKind::Rewarded, "Revive");
    // Closes through the service without a tap, so the presenter has to notice the change by
    // itself in the next frame.
    ads.PressClose();
    Frames();
    EXPECT_FALSE(presenter.IsAdvertShown());
    EXPECT_EQ(closes, 1);
    // The next advert opens fresh, its countdown from the start.
    Seconds(0.5);
    // Show requires a loaded advert, so the half second above has to outlast the 0.2 s in which
    // the next one loads.
    Show(AdKind::Rewarded, "Revive");
    EXPECT_EQ(presenter.CountdownText()->GetText(), "3");
}

TEST_F(UiAdPresenterTest, BannerStripFollowsShowAndHide) {
    ads.LoadBanner(540);
    ads.DisplayBanner();
    Frames();
    EXPECT_FALSE(presenter.IsBannerShown());  // still loading
    Seconds(0.6);
    ASSERT_TRUE(presenter.IsBannerShown());
    // Corner 0 is the lower left and corner 2 the upper right, in pixels.
    const auto corners = presenter.BannerRect()->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].y, 0);   // along the bottom edge
    EXPECT_FLOAT_EQ(corners[2].y, 50);  // 50 dp at 160 dpi
    EXPECT_FLOAT_EQ(corners[0].x, 0);
    EXPECT_FLOAT_EQ(corners[2].x, 540);
    EXPECT_EQ(presenter.BannerLabel()->GetText(), UiAdPresenter::bannerText);

    ads.HideBanner();
    Frames();
    EXPECT_FALSE(presenter.IsBannerShown());
    // One frame is enough this time: hiding keeps the loaded banner, so the 0.5 s load is not
    // repeated.
    ads.DisplayBanner();
    Frames();
    EXPECT_TRUE(presenter.IsBannerShown());
}

TEST_F(UiAdPresenterTest, BannerHeightFollowsScreenDensityAndWidthStaysOnScreen) {
    // At 320 dpi one dp is two pixels, so the 50 dp strip becomes 100 pixels high. The requested
    // width of 2000 is cut to the 540 of the screen.
    engine::Screen::SetDpi(320);
    ads.LoadBanner(2000);  // wider than the screen
    ads.DisplayBanner();
    Seconds(0.6);
    ASSERT_TRUE(presenter.IsBannerShown());
    const auto corners = presenter.BannerRect()->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, 100);
    EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, 540);
}

TEST_F(UiAdPresenterTest, BannerLeavesWhenNothingPresentsIt) {
    ads.LoadBanner(540);
    ads.DisplayBanner();
    Seconds(0.6);
    ASSERT_TRUE(presenter.IsBannerShown());
    // The banner was never hidden, but without its tick the service no longer presents it. The
    // presenter has to take the strip down when a frame passes without that call.
    loop.RemoveHook(tick);  // the services are gone
    // Keeps the fixture's destructor from removing the same hook again.
    tick = 0;
    Frames();
    EXPECT_FALSE(presenter.IsBannerShown());
}

}  // namespace
}  // namespace platform
