// The daily free lives popup: one item per life left today, the last for an advert; a taken life flies to
// the header and is added with the stock's decrease; a full pocket refuses, counting hearts on their way.
#include <gtest/gtest.h>

#include "../foundation/FoundationUiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/HeaderBar.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/economy/popups/FreeLivePopUpController.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UiManager.h"

namespace {

// Drives the free lives popup through UiManager, with a LifeManager and a header in the scene. A
// test sets the stock in Configs::CurrentFreeLive first, then calls Open, which waits for the
// popup's static instance, and then claims through the items. Claimed hearts travel for some
// frames before the life is added and the stock falls, so tests step between claiming and
// checking. The count of hearts in flight is static and is zeroed in SetUp, or hearts left over
// from one test would fill the pocket in the next.
class FreeLives : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        FreeLivePopUpController::RegisterPrefab();
        lives = &LifeManager::CreateForRun();
        HeaderBar::BuildOnOwnCanvas();
        ui = &engine::GameObject::Create("Ui").AddComponent<UiManager>();
        FreeLivePopUpController::heartsInFlight = 0;
    }
    FreeLivePopUpController& Open() {
        // The task is not awaited, so the popup has to be found through its static instance. The
        // two steps after that give its items time to be set up before a test reads them.
        ui->ShowFreeLivePopUp().Forget();
        EXPECT_TRUE(StepUntil([] { return FreeLivePopUpController::instance.Get() != nullptr; }));
        Step(2);
        return *FreeLivePopUpController::instance;
    }
    static int Active(const FreeLivePopUpController& popup) {
        int n = 0;
        // An empty slot counts as zero, and an item's own active flag is read without regard to
        // its parents.
        for (const auto& item : popup.freeLivePopUpItems) n += item && item->GetGameObject().IsActiveSelf();
        return n;
    }
    LifeManager* lives = nullptr;
    UiManager* ui = nullptr;
};

TEST_F(FreeLives, ANewDaysStockShowsFourItemsTheLastForAnAdvert) {
    Configs::CurrentFreeLive = 4;
    FreeLivePopUpController& popup = Open();
    // Stops the test here if the count is wrong, since slot 3 is dereferenced next.
    ASSERT_EQ(Active(popup), 4);
    const FreeLivePopUpItem& last = *popup.freeLivePopUpItems[3];
    EXPECT_FALSE(last.btn_claim_free->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(last.btn_claim_ad->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(popup.freeLivePopUpItems[0]->btn_claim_free->GetGameObject().IsActiveSelf());
}

TEST_F(FreeLives, TakenLivesLandInTheHeaderAndAFullPocketRefuses) {
    Configs::CurrentFreeLive = 4;
    // Leaves 3 of 5 lives, which is room for exactly two hearts.
    lives->DecreaseEnergy(2);
    FreeLivePopUpController& popup = Open();
    FreeLivePopUpItem& first = *popup.freeLivePopUpItems[0];
    FreeLivePopUpItem& second = *popup.freeLivePopUpItems[1];
    FreeLivePopUpItem& third = *popup.freeLivePopUpItems[2];
    first.btn_claim_free->OnClick().Invoke();
    first.btn_claim_free->OnClick().Invoke();  // one item gives one life
    second.ClaimFreeLive();
    // 3 lives plus 2 hearts in flight make 5, so this claim is refused although currentEnergy
    // still reads 3.
    third.ClaimFreeLive();  // two hearts already on their way fill the pocket
    EXPECT_FALSE(third.isClamed);
    EXPECT_EQ(lives->currentEnergy, 3);  // nothing is added before the hearts land
    Step(40);
    EXPECT_EQ(lives->currentEnergy, 5);
    // The stock went from 4 to 2: the repeated tap and the refused claim took nothing from it.
    EXPECT_EQ(Configs::CurrentFreeLive, 2);
    // The hearts have landed, so this refusal comes from the 5 lives held and not from hearts in
    // flight.
    third.ClaimFreeLive();
    Step(40);
    EXPECT_EQ(lives->currentEnergy, 5);
    EXPECT_EQ(Configs::CurrentFreeLive, 2);
}

TEST_F(FreeLives, NoStockShowsNoItemsAndTakesNothing) {
    Configs::CurrentFreeLive = 0;
    FreeLivePopUpController& popup = Open();
    EXPECT_EQ(Active(popup), 0);
    FreeLivePopUpController::UseFreeItem();
    // Taking from an empty stock leaves it at 0 and does not go negative.
    EXPECT_EQ(Configs::CurrentFreeLive, 0);
}

TEST_F(FreeLives, TheBadgeCountsTodaysStockAndHidesAtNone) {
    engine::GameObject& badge =
        engine::GameObject::Create("Badge", &engine::GameObject::Create("Button").GetTransform());
    engine::GameObject& label = engine::GameObject::Create("Count", &badge.GetTransform());
    auto& text = label.AddComponent<engine::Text>();
    auto& counter = badge.AddComponent<CountFreeLiveTextController>();
    counter.txtTotalFreeLive = text;
    Configs::CurrentFreeLive = 4;
    Step();
    EXPECT_EQ(text.GetText(), "4");
    EXPECT_TRUE(badge.IsActiveSelf());
    Configs::CurrentFreeLive = 0;
    lives->AddEnergy(0);  // any change of the lives refreshes it
    // No step comes before this check: the badge hides within the AddEnergy call, even though zero
    // lives were added.
    EXPECT_FALSE(badge.IsActiveSelf());
}

}  // namespace
