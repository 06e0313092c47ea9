// The claim popup drawn over the home screen under a private Xvfb: its reward cells before the claim and
// in flight after it. Each picture is saved (to ZORV_SCREENSHOT_DIR when set) and checked where its parts
// must show.
#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/economy/FlyCoin.h"
#include "game/economy/HeaderUIManager.h"
#include "game/events/ClaimYourRewardCanvas.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/StoryIntros.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedAppTest.h"

// The binary's leak checks are turned off once, in EventsRenderTest.cpp.

namespace {

using screen_share::GoldShare;

// The claim is played over the real home screen because the coins fly in its header, outside the
// popup. The menu is loaded directly once the intros are marked as seen, so no story gets in front
// of the picture.
class RewardsRender : public WindowedAppTest {
  protected:
    RewardsRender() : WindowedAppTest("zorv-rewards-render") {}
    void SetUp() override {
        app::AppOptions o;
        Open(o);
        if (!Opened()) return;
        story_intros::MarkAllSeen();
        game->Scenes().LoadSceneImmediate("Menu");
        game->RunFrames(60);
    }
    engine::Image Shot(const std::string& name) {
        return screen_share::SaveAndCapture(*game->GetRenderer(), data.ScreenshotPath(name));
    }
};

TEST_F(RewardsRender, TheClaimPopupShowsItsCellsThenFliesThemToWhereTheyLand) {
    auto made = AddressablesManager::InstantiateGameObject(ClaimYourRewardCanvas::kAddress);
    game->RunFrames(2);
    // Result() is read right below, so the test stops here if two frames were not enough to build
    // the popup.
    ASSERT_TRUE(made.IsDone());
    engine::Ref<engine::GameObject> popup = made.Result();
    auto& claim = *popup->GetComponent<ClaimYourRewardCanvas>();
    claim.Init({{0, 1, {{"Gold", 500}}}, {1, 1, {{"Boost_Magnet", 3}}}, {2, 1, {{"Life", 2}}}}, {},
               TrackingPlacement::unknown);
    claim.Show(0).Forget();
    game->RunFrames(90);
    engine::Transform& coinCell = claim.itemContainer->GetChild(0);
    // The coin cell's place is measured before the claim, while the cell still rests where the
    // picture shows it.
    const engine::Rect coin = engine::RectTransformUtility::GetScreenRect(
        *coinCell.GetGameObject().GetComponent<engine::RectTransform>(), nullptr);
    const engine::Image shown = Shot("claim-popup.png");
    EXPECT_GT(GoldShare(shown, coin), 0.1f) << "no coin in the coin cell";

    // Home may start with coins of its own, so the balance before the claim is kept and only the
    // gain of 500 is checked.
    const int coins = Configs::Coin;
    claim.Claim();
    game->RunFrames(40);
    Shot("claim-popup-flying.png");
    // Read after 40 frames, while the popup is still there; it releases itself once the claim is
    // over, and its cells go with it.
    auto* cell = coinCell.GetGameObject().GetComponent<YourRewardItem>();
    EXPECT_FALSE(cell->imgIcon->GetGameObject().IsActiveSelf()) << "the coins have left their cell";
    int flying = 0;
    // The coins in the air belong to the header's own set, not to the cell: the cell hides its
    // icon and the header's coins take over. Active in the hierarchy is asked for, since a coin
    // under a hidden parent is not seen.
    for (const auto& c : HeaderUIManager::Instance()->flyCoin->coinsTF)
        flying += c->GetGameObject().IsActiveInHierarchy() ? 1 : 0;
    EXPECT_GT(flying, 0) << "no coin in the air";
    // Leaves time for the landings. From here on only the balance is read, as the popup and its
    // cells may be gone.
    game->RunFrames(240);
    EXPECT_EQ(static_cast<int>(Configs::Coin), coins + 500);
}

}  // namespace
