// The lives popup as opened by the popup loader: buying a life for coins, the refusals and their notices,
// and the status that follows the lives service.
#include "game/economy/popups/LivesPocketPanel.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationUiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"

namespace {

// Tests reach the popup by the game's own path: UiManager loads it, and the panel is then read and
// driven directly through its fields and methods. The lives service is made anew for each test, so
// a count of 5 is the common starting point.
class LivesPopup : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        LivesPocketPanel::RegisterPrefab();
        lives = &LifeManager::CreateForRun();
        ui = &engine::GameObject::Create("Ui").AddComponent<UiManager>();
    }
    // The hook is static and one test stores a lambda that captures a local counter by reference.
    // Left in place, it would outlive that counter.
    void TearDown() override { HeaderUIManager::openShop = nullptr; }

    LivesPocketPanel& Open() {
        // The popup arrives some frames after the request, so the task is let go and frames are
        // stepped until the instance appears. Thirty more frames let it settle before a test reads
        // it.
        ui->ShowOutOfLive().Forget();
        EXPECT_TRUE(StepUntil([] { return LivesPocketPanel::Instance() != nullptr; }));
        Step(30);
        return *LivesPocketPanel::Instance();
    }
    static std::string Notice(LivesPocketPanel& panel) {
        engine::CanvasGroup* bubble = panel.cvgPopupNoti.Get();
        // An inactive bubble reads as an empty text, so a test can tell "no notice" from a notice
        // by comparing strings.
        if (!bubble->GetGameObject().IsActiveSelf()) return {};
        return bubble->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Text>()->GetText();
    }

    LifeManager* lives = nullptr;
    UiManager* ui = nullptr;
};

TEST_F(LivesPopup, AFullPocketRefusesBothOffersWithOneNoticeAtATime) {
    LivesPocketPanel& panel = Open();
    EXPECT_EQ(panel.txtCurrentLife->GetText(), "5");
    EXPECT_TRUE(panel.txtYourPocketFull->IsActiveSelf());
    // The offers are hidden with a full pocket, yet the test calls their methods directly: the
    // refusal has to come from the methods, not from the hidden buttons.
    EXPECT_FALSE(panel.lifePack->IsActiveSelf());
    panel.AddLife();
    EXPECT_EQ(Notice(panel), TGlobal::GetLocalizedString("Zorv", "your_pocket_is_full"));
    lives->AddLimitlessEnergyTime(60);  // a second notice while one shows is dropped
    panel.WatchAds();
    EXPECT_EQ(Notice(panel), TGlobal::GetLocalizedString("Zorv", "your_pocket_is_full"));
    // Enough frames for the first notice to go away. The 60 limitless seconds are still running
    // then, so the next refusal names them, although the pocket is full as well.
    Step(60);
    EXPECT_EQ(Notice(panel), "");
    panel.WatchAds();
    EXPECT_EQ(Notice(panel), TGlobal::GetLocalizedString("Zorv", "you_have_infinite_lives"));
    EXPECT_EQ(Configs::Coin, Configs::default_coin);
    EXPECT_EQ(lives->currentEnergy, 5);
}

TEST_F(LivesPopup, ALifeCostsThirtyCoinsAndTooFewCoinsLeadToTheShop) {
    // Leaves 5 - 3 = 2 lives, so the pocket is not full and the price alone decides. 29 coins are
    // one short of it.
    lives->DecreaseEnergy(3);
    Configs::Coin = 29;
    int shops = 0;
    HeaderUIManager::openShop = [&] { ++shops; };
    LivesPocketPanel& tooPoor = Open();
    EXPECT_EQ(tooPoor.txtLifeStatus->GetText(), TGlobal::GetLocalizedString("Zorv", "available_lives"));
    tooPoor.AddLife();
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(Configs::Coin, 29);
    EXPECT_EQ(lives->currentEnergy, 2);
    Step(60);

    Configs::Coin = 30;
    LivesPocketPanel& panel = Open();
    panel.AddLife();
    EXPECT_EQ(Configs::Coin, 0);
    EXPECT_EQ(lives->currentEnergy, 3);
    // A bought life closes the popup, so the panel reference must not be used after this wait.
    EXPECT_TRUE(StepUntil([] { return LivesPocketPanel::Instance() == nullptr; }, 120));
}

TEST_F(LivesPopup, NoAdvertGivesTheNoticeAndNoLife) {
    // With 4 of 5 lives neither the full pocket nor limitless time refuses first, and the missing
    // advert is what the notice reports.
    lives->DecreaseEnergy(1);
    LivesPocketPanel& panel = Open();
    panel.WatchAds();
    EXPECT_EQ(Notice(panel), TGlobal::GetLocalizedString("Zorv", "no_ads_available"));
    EXPECT_EQ(lives->currentEnergy, 4);
}

TEST_F(LivesPopup, TheStatusFollowsLimitlessTimeAndTheCount) {
    // No lives are left under the limitless time, so the status must change from one text to the
    // other when the 2 seconds end.
    lives->DecreaseEnergy(5);
    lives->AddLimitlessEnergyTime(2);
    LivesPocketPanel& panel = Open();
    EXPECT_EQ(panel.txtLifeStatus->GetText(), TGlobal::GetLocalizedString("Zorv", "infinite_lives"));
    EXPECT_FALSE(panel.imgHeart->IsActiveSelf());
    Step(120);  // the limitless seconds run out while the popup is open
    EXPECT_EQ(panel.txtLifeStatus->GetText(), TGlobal::GetLocalizedString("Zorv", "out_of_live"));
    EXPECT_TRUE(panel.imgHeart->IsActiveSelf());
    EXPECT_TRUE(panel.lifePack->IsActiveSelf());
    // No frame is stepped before the check: the label has to change within this call.
    lives->AddEnergy(1);
    EXPECT_EQ(panel.txtCurrentLife->GetText(), "1");
}

}  // namespace
