// The simulated advert, banner and consent form drawn by the GL UI pass under a private virtual display
// (or the one in DISPLAY), over a stand-in game screen. Each picture is checked where its parts must show
// and written to advert.png, banner.png and consent.png in $ZORV_SCREENSHOT_DIR (or the test's temporary
// folder).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "../OverlayFixture.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderPass.h"
#include "platform/services/SimulatedAdMediation.h"
#include "platform/services/SimulatedConsent.h"
#include "platform/ui/OverlayKit.h"
#include "platform/ui/UiAdPresenter.h"
#include "platform/ui/UiModalPresenter.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/GlLeakSuppressions.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vector2;

// Renders the simulated overlays over a made-up game screen and samples pixels of the result. The
// window and the render pass are created once for the suite and shared, while the game screen is
// built anew for each test. A test brings its overlay up through the simulated service, lets
// frames run, then calls Capture(), which draws the fixture's UI into an image, saves it and
// returns it for the checks. Sample points come from the elements' own screen rectangles where
// possible, otherwise from fixed positions on a 540 by 960 screen.
constexpr Color gameBackground{0.80f, 0.90f, 1.0f, 1};
constexpr AdKind allKinds[] = {AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner};

// Brightness from 0 to 255 in whole numbers. The weights 3, 6 and 1 add up to 10, so white stays
// 255, while the advert's backdrop of 51, 31, 107 gives 446 / 10 = 44.
int Luma(const engine::Image::Pixel& p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

// Each channel must lie within the tolerance by itself, limits included: with 12, a channel
// expected at 250 may be 238 but not 237.
bool Near(const engine::Image::Pixel& p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class OverlayScreenshotTest : public test::OverlayFixture {
  protected:
    static void SetUpTestSuite() {
        // The statics outlive a run of the suite, so when the tests are repeated in one process
        // the first display and window are used again.
        if (display || window) return;
        if (!std::getenv("DISPLAY")) {
            static engine::test::XvfbDisplay server;  // stopped at exit, after the last test
            display = &server;
        }
        // Leaves the window null when the private display did not start. SetUp() looks at the
        // display first and skips the test in that case, so only a failed window counts as a
        // failure.
        if (display && !display->IsReady()) return;
        // Ownership is released into a static pointer that nothing deletes, so the window stays
        // open until the process ends. On failure the reason is left in error, which SetUp()
        // prints.
        window = engine::Window::Create(
                     engine::WindowDef{
                         .width = 540, .height = 960, .title = "overlay screenshots", .vsync = false},
                     error)
                     .release();
        if (window) pass = new engine::UiRenderPass();
    }

    void SetUp() override {
        if (display && !display->IsReady()) GTEST_SKIP() << "Xvfb is not available";
        ASSERT_TRUE(window) << error;
        window->RefreshSize();
        // The fixed sample points assume this size, so it is set before any canvas is built.
        engine::Screen::SetSize(540, 960);
        BuildGameScreen();
        Frames();
    }

    // A stand-in for the level screen behind the overlays: a pastel board with a top bar and a few tiles.
    void BuildGameScreen() {
        engine::GameObject& g = engine::GameObject::Create("GameScreen");
        g.AddComponent<engine::RectTransform>();
        g.AddComponent<engine::CanvasScaler>().SetMatchWidthOrHeight(0.5f);
        g.AddComponent<engine::Canvas>().SetSortingLayerName("UI");
        engine::Transform& t = g.GetTransform();
        OverlayKit::Rounded(OverlayKit::Rect("TopBar", t, {0.5f, 1}, {0, -24}, {1020, 200}), 50,
                            Color{0.62f, 0.47f, 0.80f, 1});
        OverlayKit::Label(OverlayKit::Rect("Level", t, {0.5f, 1}, {0, -64}, {600, 120}), "Level 12",
                          {.fontSize = 70, .outline = Color{0.30f, 0.18f, 0.45f, 1}, .outlineWidth = 0.25f});
        const Color tiles[] = {{1.0f, 0.55f, 0.55f, 1}, {1.0f, 0.82f, 0.35f, 1},  {0.50f, 0.85f, 0.55f, 1},
                               {0.45f, 0.70f, 1.0f, 1}, {0.85f, 0.55f, 0.95f, 1}, {1.0f, 0.65f, 0.35f, 1}};
        // Lays out three rows of four. Tile 5 is in column 1 of row 1, at x = -330 + 220 = -110
        // and y = 380 - 260 = 120. The division i / 4 must stay a whole-number one to give the
        // row, and the six colours repeat from tile 6 on.
        for (int i = 0; i < 12; ++i) {
            const Vector2 at{-330.0f + 220.0f * static_cast<float>(i % 4),
                             380.0f - 260.0f * static_cast<float>(i / 4)};
            engine::RectTransform& tile = OverlayKit::Rect("Tile", t, {0.5f, 0.5f}, at, {180, 180});
            OverlayKit::ShadowBehind(tile, 40, 16, 8, Color{0.2f, 0.25f, 0.45f, 0.3f});
            OverlayKit::Rounded(tile, 40, tiles[i % 6]);
        }
        OverlayKit::Rounded(OverlayKit::Rect("SlotBar", t, {0.5f, 0}, {0, 260}, {1000, 170}), 48,
                            Color{1, 1, 1, 0.85f});
    }

    // The picture is written before any pixel is checked, so a failed check still leaves it to
    // look at if ZORV_SCREENSHOT_DIR is set. Otherwise it goes with the test's temporary folder. A
    // failed draw is recorded and gives an empty image.
    engine::Image Capture(const char* file) {
        std::optional<engine::Image> image =
            pass->DrawToImage(ui, engine::Screen::Width(), engine::Screen::Height(), gameBackground);
        EXPECT_TRUE(image);
        if (!image) return {};
        const std::string path = output.ScreenshotPath(file);
        EXPECT_TRUE(image->SavePng(path)) << path;
        return *image;
    }

    static engine::Image::Pixel At(const engine::Image& image, Vector2 screen) {
        return image.AtScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // The tick the runtime gives the advert service, in the Input phase.
    void TickAds(SimulatedAdMediation& ads) {
        // The hook holds a reference to the service and only one hook id is kept, so call this
        // once per test. It must come before the frames that are to load an advert, as the
        // service's time passes only through Tick().
        tick = loop.AddHook(engine::FramePhase::Input, "ads", [&ads] { ads.Tick(frameSeconds); });
    }
    void TearDown() override {
        // The service is a local of the test body and is gone by now, so the hook has to go before
        // another frame runs. An id of 0 means that the test never called TickAds().
        if (tick) loop.RemoveHook(tick);
    }

    engine::TweenRunner tweens{loop, &scenes};
    engine::FrameLoop::HookId tick = 0;
    engine::TempDir output{"zorv-overlay-shots"};

    static inline engine::test::XvfbDisplay* display = nullptr;
    static inline engine::Window* window = nullptr;
    static inline engine::UiRenderPass* pass = nullptr;
    static inline std::string error;
};

TEST_F(OverlayScreenshotTest, AdvertCoversTheScreenWithCountdownAndClose) {
    UiAdPresenter presenter(loop);
    AdSettings settings;
    settings.initDelaySeconds = 0;
    settings.rewarded.loadDelaySeconds = 0;
    settings.rewarded.countdownSeconds = 15;
    settings.impressionDelaySeconds = 0;
    SimulatedAdMediation ads(settings, clock, presenter);
    TickAds(ads);
    ads.Init("screenshot-key", allKinds);
    // Even with no delays set, the service needs ticks to get through its start and its first
    // load.
    Frames(3);
    ASSERT_TRUE(ads.IsRewardedAvailable());
    ads.ShowRewarded("Revive_Level");
    Seconds(4.4);  // a third of the ring gone, the opening fade long over
    ASSERT_TRUE(presenter.IsAdvertShown());

    // The backdrop points below allow 30 per channel for shading. The game's background comes out
    // at about 204, 230, 255, far outside that range, so a gap in the cover would fail.
    const engine::Image image = Capture("advert.png");
    // The backdrop everywhere the advert's card and buttons are not: nothing of the game shows.
    for (Vector2 p : {Vector2{8, 8}, Vector2{270, 8}, Vector2{532, 300}, Vector2{8, 700}})
        EXPECT_TRUE(Near(At(image, p), 51, 31, 107, 30)) << p.x << "," << p.y;
    const Vector2 close = CentreOf(*presenter.CloseButton());
    const auto closePixel = At(image, close);
    // The backdrop has a brightness of about 44, so a value above 150 at the button's centre can
    // only come from something drawn on top of it.
    EXPECT_GT(Luma(closePixel), 150) << "the close button's cross is not drawn";
    // Counts the dark pixels inside the countdown's rectangle. The text check further down would
    // pass even if the glyphs were never drawn; this one would not.
    int ink = 0;
    const engine::Rect box =
        engine::RectTransformUtility::GetScreenRect(presenter.CountdownText()->GetRectTransform(), nullptr);
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x)
            if (Luma(image.AtScreen(x, y)) < 120) ++ink;
    EXPECT_GT(ink, 300) << "the countdown has no ink";
    // After 4.4 of the 15 seconds 10.6 are left, shown as the whole number 11.
    EXPECT_EQ(presenter.CountdownText()->GetText(), "11");
}

TEST_F(OverlayScreenshotTest, BannerRunsAlongTheBottomEdge) {
    UiAdPresenter presenter(loop);
    AdSettings settings;
    settings.initDelaySeconds = 0;
    settings.bannerLoadDelaySeconds = 0;
    SimulatedAdMediation ads(settings, clock, presenter);
    TickAds(ads);
    ads.Init("screenshot-key", allKinds);
    Frames(2);
    ads.LoadBanner(engine::Screen::Width());
    ads.DisplayBanner();
    Frames(3);
    ASSERT_TRUE(presenter.IsBannerShown());

    const engine::Image image = Capture("banner.png");
    const engine::Rect strip = engine::RectTransformUtility::GetScreenRect(*presenter.BannerRect(), nullptr);
    // Screen y counts up from the bottom edge, so 0 means that the strip touches it.
    EXPECT_FLOAT_EQ(strip.y, 0);
    EXPECT_GE(strip.height, 30);
    // One sample lies 2 pixels above the bottom edge, inside the strip, the next 4 pixels above
    // its top, on the game's background. Their reds of 250 and 204 are further apart than the
    // tolerance allows, so one colour cannot pass both checks.
    EXPECT_TRUE(Near(At(image, {4, 2}), 250, 247, 255)) << "the strip is not at the bottom";
    EXPECT_TRUE(Near(At(image, {4, strip.YMax() + 4}), 204, 230, 255))
        << "the strip is taller than its height";
}

TEST_F(OverlayScreenshotTest, ConsentFormDimsTheGameUnderItsPanel) {
    UiModalPresenter presenter;
    const std::filesystem::path data = output.Path();
    ConsentSettings settings;
    settings.outcome = ConsentOutcome::Required;
    settings.answerDelaySeconds = 0;
    SimulatedConsent consent(settings, data, presenter);
    std::atomic<bool> updated{false};
    consent.RequestInfoUpdate(false, [&](std::optional<ConsentError>) { updated = true; });
    for (int i = 0; i < 500 && !updated; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(updated);
    consent.LoadAndShowFormIfRequired([](std::optional<ConsentError>) {});
    Seconds(0.5);
    ASSERT_TRUE(presenter.IsDialogShown());

    const engine::Image image = Capture("consent.png");
    // This also deletes the picture if it was saved in the same folder. The checks below read the
    // image in memory.
    std::filesystem::remove_all(data);
    // A point at the left edge, beside the panel. Undimmed, the background there has a brightness
    // of about 224, so the limit asks for a little under half of its light to be left at most.
    EXPECT_LT(Luma(At(image, {8, 480})), 120) << "the game is not dimmed";
    // Sampled 70 pixels left of the centre and 20 below it, to read the button's face and not its
    // label.
    const auto accept = At(image, CentreOf(*presenter.AcceptButton()) + Vector2{-70, -20});
    EXPECT_GT(accept.g, accept.r + 40) << "the accept button is not green";
    const auto decline = At(image, CentreOf(*presenter.DeclineButton()) + Vector2{-70, -20});
    EXPECT_GT(Luma(decline), 180) << "the decline button is not light";
}

}  // namespace
}  // namespace platform
