// The free-gift offer: the drawn pack, closing and claiming both end the offer the road map waits on, and
// a claim credits the whole pack.
#include "game/economy/popups/GifForYouController.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationUiFixture.h"
#include "game/economy/FreeGiftManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UiManager.h"

namespace {

// Opens the free-gift popup on a manager whose data is set by hand, then ends the offer by closing
// or by granting. Offer raises takeGiftProcess before showing the popup, and both endings must
// lower it again. The flag and the credits are checked right after the call, while the popup
// object may take some frames to go, which Gone waits for.
class GiftForYou : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        GifForYouController::RegisterPrefab();
        lives = &LifeManager::CreateForRun();
        // Going from 5 lives to 3 leaves room for the pack's life to show up as a fourth.
        lives->DecreaseEnergy(2);
        gifts = &engine::GameObject::Create("Gifts").AddComponent<FreeGiftManager>();
        // A single pack makes the draw certain, so the tests can name its contents.
        gifts->freeGiftData = LevelDataFreeGift{{3, 7}, {{{{"Gold", 40}, {"Life", 1}}}}};
        ui = &engine::GameObject::Create("Ui").AddComponent<UiManager>();
    }
    GifForYouController& Offer() {
        gifts->takeGiftProcess = true;
        ui->ShowGiftForYouPopUp().Forget();
        GifForYouController* offer = nullptr;
        // The popup is looked up in the scene, since the task that shows it is not awaited.
        EXPECT_TRUE(
            StepUntil([&] { return (offer = engine::FindObjectOfType<GifForYouController>()) != nullptr; }));
        Step(2);
        return *offer;
    }
    bool Gone() {
        return StepUntil([] { return engine::FindObjectOfType<GifForYouController>() == nullptr; }, 120);
    }
    LifeManager* lives = nullptr;
    FreeGiftManager* gifts = nullptr;
    UiManager* ui = nullptr;
};

TEST_F(GiftForYou, ClosingEndsTheOfferWithNothingGranted) {
    GifForYouController& offer = Offer();
    // Stops before the items are indexed if the pack did not yield one entry for each of its two
    // rewards.
    ASSERT_EQ(offer.rewardItems.size(), 2u);
    EXPECT_EQ(offer.rewardItems[0].icon, "Gold");
    EXPECT_EQ(offer.rewardItems[1].count, 1);
    offer.GetReward();  // no advert to watch: the offer stays
    EXPECT_TRUE(gifts->takeGiftProcess);
    offer.CloseGifForYouPopUp();
    EXPECT_FALSE(gifts->takeGiftProcess);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Configs::Coin, Configs::default_coin);
    EXPECT_EQ(lives->currentEnergy, 3);
}

TEST_F(GiftForYou, AClaimCreditsTheWholePackAndEndsTheOffer) {
    GifForYouController& offer = Offer();
    // Called directly because GetReward goes by way of an advert, and none is available here.
    offer.GrantAndClose();
    EXPECT_EQ(Configs::Coin, Configs::default_coin + 40);
    EXPECT_EQ(lives->currentEnergy, 4);
    EXPECT_FALSE(gifts->takeGiftProcess);
    EXPECT_TRUE(Gone());
}

}  // namespace
