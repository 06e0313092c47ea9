// The header bar as built for the screens: the coin counter, showing and hiding, raising the widgets over
// popups, the lives widget's faces and timer, and the coin flight.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "../foundation/FoundationUiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/FlyCoin.h"
#include "game/economy/HeaderBar.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/economy/LifePack.h"
#include "game/foundation/Configs.h"

namespace {

// Builds the header bar on a test canvas beside a LifeManager and checks what the player would
// see, finding widgets by object name. Coins and lives are changed through HeaderUIManager and
// LifeManager, and the texts, active flags and canvas sorting are read back. Much of it is
// animated, so Wait turns seconds into frames and the tests look both during and after an
// animation. The manager must exist before the header is built, and SetUp steps once so the
// widgets have started.
class HeaderBarTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        lives = &LifeManager::CreateForRun();
        canvas = &MakeCanvas();
        header = &HeaderBar::Build(canvas->GetTransform());
        Step();
    }
    // The predicate is static, so one left in place would keep the header hidden in later tests.
    void TearDown() override { HeaderUIManager::isTimeUpPanelShowing = nullptr; }

    // Searches depth first and returns the first match in child order, inactive objects included,
    // so hidden widgets can be found too.
    static engine::Transform* Search(engine::Transform& t, const std::string& name) {
        if (t.GetGameObject().GetName() == name) return &t;
        for (int i = 0; i < t.GetChildCount(); ++i)
            if (engine::Transform* found = Search(t.GetChild(i), name)) return found;
        return nullptr;
    }
    engine::GameObject& Find(const std::string& name) {
        engine::Transform* found = Search(canvas->GetTransform(), name);
        // Throwing fails the test with the missing name, where a null pointer would crash it.
        if (!found) throw std::runtime_error("no " + name);
        return found->GetGameObject();
    }
    engine::Text& TextOf(const std::string& name) { return *Find(name).GetComponent<engine::Text>(); }
    bool Shown(const std::string& name) { return Find(name).IsActiveSelf(); }
    // Counts 60 frames to the second and adds a half so that the cast rounds: 0.25 gives 15 frames
    // and 1.3 gives 78.
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    LifeManager* lives = nullptr;
    engine::Canvas* canvas = nullptr;
    HeaderUIManager* header = nullptr;
};

TEST_F(HeaderBarTest, TheCounterCountsUpToAGainAndShowsASpendAtOnce) {
    engine::Text& counter = TextOf("txtCoin");
    EXPECT_EQ(counter.GetText(), "100");
    HeaderUIManager::AddCoin(250, 0.5f);
    // The balance is written at once; only the text takes the half second to catch up.
    EXPECT_EQ(Configs::Coin, 350);
    Wait(0.25);
    const int midway = std::stoi(counter.GetText());
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 350);
    // 0.25 + 0.3 = 0.55 seconds, just past the 0.5 second count.
    Wait(0.3);
    EXPECT_EQ(counter.GetText(), "350");
    HeaderUIManager::AddCoin(-30, 0.5f);
    // There is no wait before this check: a spend skips the counting animation.
    EXPECT_EQ(counter.GetText(), "320");
    // Two gains in one frame, and a write that bypassed the wallet, end on the stored balance.
    HeaderUIManager::AddCoin(100, 0.5f);
    HeaderUIManager::AddCoin(100, 0.5f);
    Configs::Coin = Configs::Coin - 20;
    Wait(0.6);
    // 320 + 100 + 100 - 20 = 500. A count that ended on the target known at either AddCoin would
    // stop at 420 or 520.
    EXPECT_EQ(counter.GetText(), "500");
}

TEST_F(HeaderBarTest, ShowDuringAHideIsIgnoredAndTheBarEndsHidden) {
    engine::CanvasGroup& group = *header->main;
    header->Hide();
    // isShow stays true until the hide has finished, while the coin widget disappears at once.
    EXPECT_TRUE(header->isShow);
    EXPECT_FALSE(Shown("CoinPack"));
    Wait(0.1);
    // Falls 0.1 seconds into the hide and must not cancel it.
    header->Show();
    Wait(0.3);
    EXPECT_FALSE(header->isShow);
    EXPECT_FALSE(header->GetGameObject().IsActiveSelf());
    // The hide is over, so this call does take effect, and the widgets come back before any frame
    // has passed.
    header->Show();
    EXPECT_TRUE(header->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Shown("CoinPack"));
    EXPECT_TRUE(Shown("LifePack"));
    Wait(0.3);
    EXPECT_FLOAT_EQ(group.GetAlpha(), 1);
    // The level's time-up panel keeps it hidden.
    header->Hide();
    Wait(0.3);
    HeaderUIManager::isTimeUpPanelShowing = [] { return true; };
    header->Show();
    EXPECT_FALSE(header->isShow);
}

TEST_F(HeaderBarTest, RaisedWidgetsGetTheirSortingBack) {
    // Each widget got a canvas of its own when the header started.
    engine::Canvas& coins = *Find("CoinPack").GetComponent<engine::Canvas>();
    engine::Canvas& hearts = *Find("LifePack").GetComponent<engine::Canvas>();
    // Remembered before raising, to compare with what is restored.
    const std::string layer = coins.GetSortingLayerName();
    header->HightLightShop();
    // Raising twice must not store the raised values as the originals, or the single
    // UnHightLightShop below would restore "Vfx" and order 1.
    header->HightLightShop();
    for (engine::Canvas* raised : {&coins, &hearts}) {
        EXPECT_TRUE(raised->GetOverrideSorting());
        EXPECT_EQ(raised->GetSortingLayerName(), "Vfx");
        EXPECT_EQ(raised->GetSortingOrder(), 1);
    }
    header->UnHightLightShop();
    for (engine::Canvas* restored : {&coins, &hearts}) {
        EXPECT_FALSE(restored->GetOverrideSorting());
        EXPECT_EQ(restored->GetSortingLayerName(), layer);
        EXPECT_EQ(restored->GetSortingOrder(), 0);
    }
    header->HightLightLive();
    EXPECT_TRUE(hearts.GetOverrideSorting());
    // Raising the lives leaves the coins alone, while the shop highlight raises both.
    EXPECT_FALSE(coins.GetOverrideSorting());
    header->UnHightLightLive();
    EXPECT_FALSE(hearts.GetOverrideSorting());
}

TEST_F(HeaderBarTest, TheLivesWidgetShowsFullCountingDownAndLimitless) {
    EXPECT_TRUE(Shown("textFull"));
    EXPECT_FALSE(Shown("txtLifeTime"));
    EXPECT_EQ(TextOf("txtLife").GetText(), "5");
    lives->DecreaseEnergy(1);
    EXPECT_TRUE(Shown("txtDecreased"));
    // txtDecreased appears within the call, but the count and the timer are refreshed only by a
    // frame.
    Step();
    EXPECT_EQ(TextOf("txtLife").GetText(), "4");
    EXPECT_FALSE(Shown("textFull"));
    // The spend has just started the wait, so the whole 900 second interval is showing.
    EXPECT_EQ(TextOf("txtLifeTime").GetText(), "15:00");
    lives->AddLimitlessEnergyTime(600);
    Step();
    EXPECT_TRUE(Shown("Infinity"));
    EXPECT_FALSE(Shown("txtLife"));
    // Some time has already come off the 600 seconds, so the minutes read 9. The seconds are left
    // out of the comparison.
    EXPECT_EQ(TextOf("txtLifeTime").GetText().substr(0, 2), "9m");
    clock.SetFrameDelta(0.25);
    // 2400 frames of 0.25 seconds make 600 seconds, the whole limitless time.
    Step(2400);
    EXPECT_FALSE(Shown("Infinity"));
    EXPECT_TRUE(Shown("txtLife"));
    EXPECT_EQ(TextOf("txtLife").GetText(), std::to_string(lives->currentEnergy));
}

TEST_F(HeaderBarTest, TheTimerShowsSecondsMinutesOrHours) {
    LifePack& pack = *Find("LifePack").GetComponent<LifePack>();
    struct Case {
        int interval, since;
        const char* shown;
    };
    // The text shows interval minus since: 900 - 841 leaves 59, shown as seconds, while 900 left
    // shows as minutes and seconds and 3600 left already uses the hours form.
    for (const Case& c : {Case{900, 0, "15:00"}, Case{900, 841, "59s"}, Case{900, 855, "45s"},
                          Case{7200, 0, "02:00:00"}, Case{3600, 0, "01:00:00"}}) {
        Configs::lifeRegenInterval = c.interval;
        pack.UpdateTimeGUI(c.since);
        EXPECT_EQ(TextOf("txtLifeTime").GetText(), c.shown);
    }
    // The interval is shared configuration, so the 900 the other tests rely on is put back.
    Configs::lifeRegenInterval = 900;
}

TEST_F(HeaderBarTest, CoinsFlyToTheIconAndThenThePlusShows) {
    FlyCoin& fly = *header->flyCoin;
    engine::GameObject& source = engine::GameObject::Create("Reward", &canvas->GetTransform());
    source.AddComponent<engine::RectTransform>();
    engine::GameObject& spare = engine::GameObject::Create("SourceCoin", &canvas->GetTransform());
    spare.AddComponent<engine::RectTransform>();
    fly.coin = spare.GetTransform();
    bool done = false;
    // The task is kept so the test can ask whether it is done, and the callback writes to a local
    // that has to outlive the flight.
    engine::Task<void> flight =
        fly.FlyToTarget(source.GetTransform(), fly.GetTransform(), 50, 0.8f, [&] { done = true; });
    Step();
    EXPECT_TRUE(fly.coinsTF.front()->GetGameObject().IsActiveSelf());
    Wait(1.3);
    // One coin needs 0.8 seconds, yet 1.3 is not enough for the whole set, because the coins do
    // not all leave together.
    EXPECT_FALSE(done);
    EXPECT_FALSE(spare.IsActiveSelf());  // the eighth coin took the source coin with it
    Wait(0.3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(flight.IsDone());
    EXPECT_EQ(TextOf("txtValueAdd").GetText(), "+50");
    for (auto& c : fly.coinsTF) EXPECT_FALSE(c->GetGameObject().IsActiveSelf());
    Wait(1.6);
    EXPECT_FALSE(Shown("txtValueAdd"));

    // Fewer coins and nothing won: the source coin stays and the text shows "+0".
    spare.SetActive(true);
    // With three coins there is no eighth to take the source coin away, and the flight is over
    // within the 1.3 seconds that were too short above.
    fly.coinsTF.resize(3);
    engine::Task<void> second = fly.FlyToTarget(source.GetTransform(), fly.GetTransform(), 0, 0.8f);
    Wait(1.3);
    EXPECT_TRUE(second.IsDone());
    EXPECT_TRUE(spare.IsActiveSelf());
    EXPECT_EQ(TextOf("txtValueAdd").GetText(), "+0");
}

}  // namespace
