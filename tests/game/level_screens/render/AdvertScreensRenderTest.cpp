// The game's advert screens drawn under a private Xvfb: a watch-advert button without an advert, with its
// tooltip open, then with an advert to watch; and the level with the banner over its banner strip. The
// pictures go to advert-button-unavailable.png, advert-button-available.png and gameplay-banner.png in
// $ZORV_SCREENSHOT_DIR (or the test's temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/LongLivedManagers.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/IronSourceController.h"
#include "game/services/WatchAdsButton.h"
#include "platform/ui/OverlayKit.h"
#include "tests/support/WindowedAppTest.h"

// Leak checks are off for this binary (GamePlayRenderTest says why).

namespace {

using engine::Color;
using Pixel = engine::Image::Pixel;

engine::Rect ScreenRect(const engine::GameObject& g) {
    return engine::RectTransformUtility::GetScreenRect(*g.GetComponent<engine::RectTransform>(), nullptr);
}

Pixel Centre(const engine::Image& image, const engine::Rect& r) {
    return image.AtScreen(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
}

int Luma(Pixel p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

bool Greenish(Pixel p) {
    return p.g > p.r + 30 && p.g > p.b + 30;
}

// A watch-advert button of a reward popup: green when an advert is there, grey with a tooltip when not.
WatchAdsButton& BuildWatchButton() {
    engine::GameObject& canvas =
        platform::OverlayKit::RootCanvas("RewardPopup", 100, engine::CanvasScaleMode::ScaleWithScreenSize);
    engine::Transform& root = canvas.GetTransform();
    engine::RectTransform& panel =
        platform::OverlayKit::Rect("Panel", root, {0.5f, 0.5f}, {0, 0}, {860, 620});
    platform::OverlayKit::Rounded(panel, 48, Color{1.0f, 0.97f, 0.92f});
    platform::LabelStyle title;
    title.fontSize = 64;
    title.color = Color{0.30f, 0.18f, 0.45f};
    platform::OverlayKit::Label(
        platform::OverlayKit::Rect("Title", panel.GetTransform(), {0.5f, 1}, {0, -90}, {800, 100}),
        "Free coins", title);
    engine::GameObject& holder = engine::GameObject::Create("WatchAds", &panel.GetTransform());
    holder.SetActive(false);
    holder.AddComponent<engine::RectTransform>();
    auto& watch = holder.AddComponent<WatchAdsButton>();
    watch.placement = TrackingPlacement::free_coin;
    platform::LabelStyle label;
    label.fontSize = 52;
    // Each look in a holder of its own: a pill's lip is its sibling and must hide with it.
    auto look = [&](const char* name, Color color) {
        engine::RectTransform& box = platform::OverlayKit::Stretch(name, holder.GetTransform());
        platform::OverlayKit::PillButton("Pill", box.GetTransform(), {0.5f, 0.5f}, {0, -120}, {520, 150},
                                         color, "Watch ad", label);
        return engine::Ref<engine::GameObject>(box.GetGameObject());
    };
    watch.btnEnable = look("btnEnable", Color{0.30f, 0.78f, 0.36f});
    watch.btnDissable = look("btnDissable", Color{0.62f, 0.62f, 0.66f});
    engine::RectTransform& tip =
        platform::OverlayKit::Rect("ToolTip", holder.GetTransform(), {0.5f, 0.5f}, {0, 60}, {700, 150});
    platform::OverlayKit::Rounded(tip, 36, Color{0.20f, 0.14f, 0.30f, 0.92f});
    platform::LabelStyle tipStyle;
    tipStyle.fontSize = 40;
    tipStyle.wrap = true;
    platform::OverlayKit::Label(platform::OverlayKit::Stretch("Text", tip.GetTransform(), 16),
                                "No ads available, please try again later", tipStyle);
    watch.toolTips = tip.GetTransform();
    tip.GetGameObject().SetActive(false);
    holder.SetActive(true);
    return watch;
}

class AdvertScreensRender : public WindowedAppTest {
  protected:
    AdvertScreensRender() : WindowedAppTest("zorv-advert-render") {}
};

TEST_F(AdvertScreensRender, WatchButtonWithAndWithoutAnAdvertAndTheBannerOverTheLevel) {
    {
        std::ifstream shipped(std::filesystem::path(ZORV_SOURCE_DIR) / "assets/platform/services.json");
        nlohmann::json s = nlohmann::json::parse(shipped);
        s["ads"]["initDelaySeconds"] = 0.0;
        s["ads"]["rewarded"]["loadDelaySeconds"] = 0.5;
        s["ads"]["banner"]["loadDelaySeconds"] = 0.2;
        std::ofstream(data / "services.json") << s.dump(2);
    }
    app::AppOptions o;
    o.seed = 3;
    o.level = 1;
    Open(o);
    if (!Opened()) return;
    game->Scenes().LoadSceneImmediate("GamePlay");
    app::LongLivedManagers::Build();
    game->RunFrames(120);

    // No advert yet: the grey button; a tap opens the tooltip over it.
    WatchAdsButton& watch = BuildWatchButton();
    game->RunFrames(2);
    ASSERT_TRUE(watch.btnDissable->IsActiveInHierarchy());
    EXPECT_FALSE(watch.btnEnable->IsActiveInHierarchy());
    watch.btnDissable->GetComponentInChildren<engine::Button>()->OnClick().Invoke();
    game->RunFrames(20);
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("advert-button-unavailable.png")));
    std::optional<engine::Image> unavailable = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(unavailable);
    const engine::Rect tip = ScreenRect(watch.toolTips->GetGameObject());
    EXPECT_LT(Luma(Centre(*unavailable, tip)), 120) << "the dark tooltip is open";
    EXPECT_FALSE(Greenish(
        Centre(*unavailable,
               ScreenRect(watch.btnDissable->GetComponentInChildren<engine::Button>()->GetGameObject()))));

    // The advert service starts and loads a rewarded advert: enabled again, the button is green.
    IronSourceController::instance->InitIronSource().Forget();
    for (int i = 0; i < 600 && !IronSourceController::RewardAdAvailable(TrackingPlacement::free_coin); ++i)
        game->RunFrames(1);
    ASSERT_TRUE(IronSourceController::RewardAdAvailable(TrackingPlacement::free_coin));
    watch.GetGameObject().SetActive(false);
    watch.GetGameObject().SetActive(true);
    game->RunFrames(30);
    ASSERT_TRUE(watch.btnEnable->IsActiveInHierarchy());
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("advert-button-available.png")));
    std::optional<engine::Image> available = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(available);
    EXPECT_TRUE(Greenish(Centre(
        *available, ScreenRect(watch.btnEnable->GetComponentInChildren<engine::Button>()->GetGameObject()))));

    // Over the level: the banner strip keeps the banner's height along the bottom edge, and the banner is on.
    engine::Destroy(watch.GetTransform().Root().GetGameObject());
    IronSourceController::ShowBanner();
    game->RunFrames(60);
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("gameplay-banner.png")));
    const UIGameManager& hud = *UIGameManager::instance;
    ASSERT_TRUE(hud.popupBannerAds && hud.popupBannerAds->IsActiveInHierarchy());
    const auto& strip = *hud.popupBannerAds->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(strip.GetSizeDelta().y, Configs::bannerHeight());
    EXPECT_LT(ScreenRect(*hud.popupBannerAds).y, 1.0f) << "on the bottom edge";
}

}  // namespace
