// Which won levels offer a free gift, from the remote text or the shipped file.
#include "game/economy/FreeGiftManager.h"

#include <gtest/gtest.h>

#include <set>

#include "../foundation/FoundationFixture.h"
#include "game/foundation/FirebaseController.h"

namespace {

// Checks FreeGiftManager with a text placed on a FirebaseController, or with data assigned by
// hand. The first two tests go through Load, which sets the remote text, adds a manager and steps
// until its data has arrived. The last two build a bare manager and fill freeGiftData themselves,
// so no loading takes part. The remote config flag is static, so TearDown clears it for the tests
// that follow.
class FreeGifts : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start();
        FirebaseController::isRemoteConfigConfigured = true;
        remote = &engine::GameObject::Create("Remote").AddComponent<FirebaseController>();
    }
    void TearDown() override { FirebaseController::isRemoteConfigConfigured = false; }

    // The text is set before the component is added, so the manager cannot begin with an older
    // one. A wait that runs out fails the expectation but still returns the manager, with no data
    // in it.
    FreeGiftManager& Load(const std::string& remoteText) {
        remote->freeGiftData = remoteText;
        auto& gifts = engine::GameObject::Create("Gifts").AddComponent<FreeGiftManager>();
        EXPECT_TRUE(StepUntil([&] { return gifts.freeGiftData.has_value(); }));
        return gifts;
    }
    FirebaseController* remote = nullptr;
};

TEST_F(FreeGifts, ARemoteTextThatReadsWellReplacesTheFile) {
    FreeGiftManager& gifts =
        Load(R"({"level_free_gift":[3,7],"data_free_gift":[{"pack":[{"type":"Gold","amount":40}]}]})");
    EXPECT_TRUE(gifts.IsFreeGiftAvailable(3));
    EXPECT_TRUE(gifts.IsFreeGiftAvailable(7));
    EXPECT_FALSE(gifts.IsFreeGiftAvailable(4));
    ASSERT_TRUE(gifts.GetRandomFreeGift().has_value());
    // Only one pack is on offer, so the random draw has a single possible outcome.
    EXPECT_EQ(gifts.GetRandomFreeGift()->pack.front().amount, 40);
}

TEST_F(FreeGifts, AnEmptyOrUnusableRemoteTextFallsBackToTheShippedFile) {
    for (const char* text :
         {"", "{not json", R"({"data_free_gift":[{"pack":[{"type":"Diamond","amount":1}]}]})",
          R"({"data_free_gift":[{"pack":[{"type":"Gold","amount":-5}]}]})"}) {
        SCOPED_TRACE(text);
        FreeGiftManager& gifts = Load(text);
        // None of the four texts lists level 6, so a yes here can only come from the shipped file.
        // The last two are valid JSON and are refused for their content: an unknown type and a
        // negative amount.
        EXPECT_TRUE(gifts.IsFreeGiftAvailable(6));
        EXPECT_GE(gifts.freeGiftData->data_free_gift.size(), 2u);
        engine::Destroy(gifts.GetGameObject());
        Step();
    }
}

TEST_F(FreeGifts, NoDataOffersNothingAndAnEmptyListGivesNoGift) {
    FreeGiftManager gifts;
    EXPECT_FALSE(gifts.IsFreeGiftAvailable(6));
    EXPECT_FALSE(gifts.GetRandomFreeGift().has_value());
    gifts.freeGiftData = LevelDataFreeGift{{6}, {}};
    // Availability depends on the level list alone; the draw depends on the gift list, which is
    // empty here.
    EXPECT_TRUE(gifts.IsFreeGiftAvailable(6));
    EXPECT_FALSE(gifts.GetRandomFreeGift().has_value());
}

TEST_F(FreeGifts, EveryGiftCanBeDrawn) {
    FreeGiftManager gifts;
    gifts.freeGiftData = LevelDataFreeGift{{}, {{{{"Gold", 1}}}, {{{"Gold", 2}}}, {{{"Gold", 3}}}}};
    std::set<int> drawn;
    // With even odds, 200 draws miss one of three gifts with a chance below 1e-34, so the random
    // draw does not make the test flaky.
    for (int i = 0; i < 200; ++i) drawn.insert(gifts.GetRandomFreeGift()->pack.front().amount);
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

}  // namespace
