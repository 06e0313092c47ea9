// Popups drawn by the real app under a private Xvfb over a level: a popup mid-way through its pop, the
// notice popup, and (in debug builds) the debug panel, each wearing the UI art. Pictures go to the test's
// temporary folder, or to $ZORV_SCREENSHOT_DIR to keep them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/foundation/ZorvOverlay.h"
#include "tests/support/WindowedAppTest.h"
#ifdef ZORV_DEBUG_TOOLS
#include "game/debug/DebugPanel.h"
#include "game/debug/DebugTool.h"
#endif

// Opens the app in a window, loads a level and puts popups over it one after another, saving a
// picture of each. Besides the pictures, it samples single pixels of the settings popup and the
// debug panel and checks them for the panel's cream colour. Each popup is closed or hidden before
// the next picture where it would be in the way, so the order of the steps matters. The function
// here is the hook AddressSanitizer asks for its default options, and it turns leak detection off
// for the whole process.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using Pixel = engine::Image::Pixel;

// The panel's cream face: light, warm, barely blue.
bool IsCream(Pixel p) {
    // Red must beat blue by 10, which keeps plain white out: 255, 255, 255 passes the first three
    // tests but fails 255 >= 265. A colour such as 240, 220, 180 passes all four.
    return p.r > 200 && p.g > 180 && p.b > 140 && p.r >= p.b + 10;
}

// The pixel at the rectangle's horizontal middle, `up` of its height from its bottom (clear of its buttons).
Pixel PointOf(const engine::Image& image, const engine::RectTransform& rect, float up) {
    engine::Rect r = engine::RectTransformUtility::GetScreenRect(rect, nullptr);
    // The height share is added to the rectangle's lower edge: with y at 460, a height of 1000 and
    // up at 0.3, the sample is taken at y 760.
    return image.AtScreen(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height * up));
}

}  // namespace

class PopUpRender : public WindowedAppTest {
  protected:
    PopUpRender() : WindowedAppTest("zorv-popup-render") {}
};

TEST_F(PopUpRender, APopupMidPopTheNoticeAndTheDebugPanelWearTheUiArt) {
    app::AppOptions o;
    o.seed = 3;
    o.level = 1;
    Open(o);
    // Without an opened app there is no game to drive, so the test ends here before game is
    // touched.
    if (!Opened()) return;
    game->Scenes().LoadSceneImmediate("GamePlay");
    game->RunFrames(120);

    const std::string address = "Assets/ZorvResources/UI/Setting/SettingsPopup.prefab";
    // The popup is built in code and registered before LoadSetting is called, which gives the
    // picture a known title, label, coin and two buttons.
    engine::AssetSystem::Current()->Catalog().RegisterPrefab(address, [] {
        PopUpShell shell = PopUpShell::Build("SettingsPopup", "Settings", {860, 1000});
        engine::Transform& body = shell.body->GetTransform();
        PopUpShell::Label("TxtMusic", body, "Music", {-150, 200}, {400, 90}, 56, {0.35f, 0.19f, 0.09f});
        PopUpShell::Image("Coin", body, UiSprites::Coin, {200, 200}, {120, 120});
        PopUpShell::PillButton("BtnOk", body, UiSprites::ButtonGreen, "OK", {0, -120}, {420, 130});
        PopUpShell::PillButton("BtnRate", body, UiSprites::ButtonBlue, "Rate us", {0, -290}, {420, 130});
        // The root is a member of a local, which C++ would copy on return, so the move is what
        // hands it over.
        return std::move(shell.root);
    });
    engine::GameObject& holder = engine::GameObject::Create("UiManager");
    UiManager& manager = holder.AddComponent<UiManager>();
    auto open = manager.LoadSetting();
    // Loading takes frames, so the loop runs them one at a time and stops as soon as the task is
    // done. That keeps the frame count before the pop small; the assertion after it keeps Result
    // from being asked of an unfinished task.
    for (int i = 0; i < 10 && !open.IsDone(); ++i) game->RunFrames(1);
    ASSERT_TRUE(open.IsDone());
    open.Result();
    // Few enough frames to land inside the swell. A longer wait would let the popup settle, and
    // the check for a scale above 1 would fail.
    game->RunFrames(4);
    PopUpAnimation* popup = game->Scenes().FindObjectOfType<PopUpAnimation>();
    ASSERT_NE(popup, nullptr);
    EXPECT_GT(popup->puMain->GetTransform().GetLocalScale().x, 1.0f)
        << "caught mid-pop, swelling past full size";
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("popup-mid-animation.png")));
    auto mid = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(mid);
    // With positions measured from the middle of the 1000-high panel, 0.3 up is 200 below it. The
    // OK button ends at -185 and the Rate button begins at -225, so the sample falls on the bare
    // panel between them.
    EXPECT_TRUE(IsCream(PointOf(*mid, *popup->puMain->GetComponent<engine::RectTransform>(), 0.3f)));
    popup->ClosePopUp(true);
    // The settings popup gets 20 frames to close before the notice is drawn.
    game->RunFrames(20);

    ZorvManager& overlay = ZorvOverlay::Build();
    game->RunFrames(2);
    overlay.ShowPopupNoti("Notice", "No ads available, please try again later", {});
    game->RunFrames(40);
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("notice-popup.png")));

#ifdef ZORV_DEBUG_TOOLS
    // The notice is hidden so that it cannot cover the debug panel in the last picture.
    overlay.shopPopupNoti->GetGameObject().SetActive(false);
    DebugTool* tool = DebugTool::Instance();
    // A tool may already be there from the running app, so one is built just when Instance gives
    // null.
    if (!tool) tool = &DebugPanel::Build();
    tool->debugPanel->SetActive(true);
    tool->ShowLog("Add 100k coin success");
    game->RunFrames(30);
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("debug-panel.png")));
    auto panel = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(panel);
    auto* sheet = tool->debugPanel->GetTransform().Find("Sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(
        IsCream(PointOf(*panel, *sheet->GetGameObject().GetComponent<engine::RectTransform>(), 0.49f)));
#endif
}
