// The analytics senders the level flows call: names, parameter order and types, the readiness gate.
#include "game/services/LogEventTracking.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/core/Time.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/FirebaseController.h"

namespace {

using services_test::Describe;

// Calls the static event senders directly and compares what reaches the scripted analytics and
// social doubles with exact text. Tests set the shared statics the senders read, such as the
// readiness flag and Configs::LevelIndex, then read Events() in order and flatten a parameter list
// with Describe, so a renamed, reordered or retyped parameter fails. The fixture explains the
// recurring figures: level index 24 is sent as level 25, which falls in the Garden chapter (21 to
// 40). Events pile up within a test, so an index into Events() counts from that test's start.
class LogEventTrackingTest : public services_test::ServicesFixture {};

TEST_F(LogEventTrackingTest, StartMatchJoinsTheChosenBoosters) {
    LogEventTracking::TrackEvent_normal_start_match("Airplane", "MegaClock");
    // An empty first name must leave no separator behind: the text is 'MegaClock', not ',
    // MegaClock'. With both names empty the parameter is still sent, as empty text.
    LogEventTracking::TrackEvent_normal_start_match("", "MegaClock");
    LogEventTracking::TrackEvent_normal_start_match("", "");
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Events()[0].name, "normal_start_match");
    // The whole list is compared, so the order is part of the contract. Level and num_lives print
    // without quotes, which shows they travel as integers and not as text.
    EXPECT_EQ(Describe(Events()[0].parameters),
              "gameplay_id='lv25_0a1b2c3d' level=25 num_lives=4 story='Garden' booster_selected='Airplane, "
              "MegaClock' ");
    EXPECT_EQ(Describe(Events()[1].parameters).find("booster_selected='MegaClock'") != std::string::npos,
              true);
    EXPECT_NE(Describe(Events()[2].parameters).find("booster_selected='' "), std::string::npos);
}

TEST_F(LogEventTrackingTest, MatchRecordSendsItsOptionalFieldsOnlyWhenSet) {
    EventData_Match record;
    // A new record fills itself: level 25 from index 24, 4 lives from LifeManager and the story
    // from the chapter that covers level 25.
    EXPECT_EQ(record.Level, 25);
    EXPECT_EQ(record.NumLives, 4);
    EXPECT_EQ(record.Story, "Garden");
    record.Time = "75s";
    record.BoosterUse = "Magnet, Fan";
    record.CrownSelected = 2;
    // Star, item and extra time are unset here and must be absent from the event, while
    // booster_selected, also unset, is still sent as empty text.
    LogEventTracking::TrackEvent_Match("normal_lose_match", record);
    record.StarReceived = 3;
    record.ItemReceived = "lipstick";
    record.ExtraTime = 30.0f;  // sent as its text form
    LogEventTracking::TrackEvent_Match("normal_win_match", record);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(
        Describe(Events()[0].parameters),
        "gameplay_id='lv25_0a1b2c3d' level=25 num_lives=4 story='Garden' time='75s' booster_selected='' "
        "booster_use='Magnet, Fan' crown_selected=2 ");
    EXPECT_EQ(Events()[1].name, "normal_win_match");
    // Cutting the second text at the length of the first leaves just the added tail. This works
    // because the optional fields come after the common ones; the float 30.0f arrives as '30s'.
    EXPECT_EQ(Describe(Events()[1].parameters).substr(Describe(Events()[0].parameters).size()),
              "star_received=3 item_received='lipstick' extra_time='30s' ");
}

TEST_F(LogEventTrackingTest, GatedEventsAreDroppedUntilAnalyticsIsReadyButMatchEndsAreNot) {
    FirebaseController::isFirebaseInitialized = false;
    LogEventTracking::normal_out_of_space();
    LogEventTracking::normal_out_of_time("1:05");
    LogEventTracking::normal_pause_game();
    LogEventTracking::normal_out_of_lives();
    LogEventTracking::Pass_level(25);
    LogEventTracking::TrackEvent_normal_start_match("", "");
    // Same closed gate as the six calls above, yet this one goes through, so a match end is
    // recorded even before analytics reports ready.
    LogEventTracking::TrackEvent_Match("normal_quit_game", EventData_Match());
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].name, "normal_quit_game");

    // Opening the gate replays nothing: the count goes from 1 to 3 for the two calls made below,
    // and the six dropped ones stay lost.
    FirebaseController::isFirebaseInitialized = true;
    LogEventTracking::normal_out_of_time("1:05");
    LogEventTracking::normal_out_of_lives();
    ASSERT_EQ(Events().size(), 3u);
    EXPECT_EQ(Describe(Events()[1].parameters), "gameplay_id='lv25_0a1b2c3d' story='Garden' time='1:05' ");
    EXPECT_EQ(Describe(Events()[2].parameters), "gameplay_id='lv25_0a1b2c3d' ");
}

TEST_F(LogEventTrackingTest, MilestoneLevelsSendTheirAppEvent) {
    // The index is zero-based, so 0, 4, 9 and 49 are levels 1, 5, 10 and 50. Indexes 3 and 50
    // (levels 4 and 51) sit beside a milestone and must send nothing.
    for (int index : {0, 3, 4, 9, 49, 50}) {
        Configs::LevelIndex = index;
        LogEventTracking::CheckPassLevel();
    }
    EXPECT_EQ(phone.social->appEvents,
              (std::vector<std::string>{"pass_lv1", "pass_lv5", "pass_lv10", "pass_lv50"}));
    ASSERT_EQ(Events().size(), 4u) << "mirrored to analytics while it is ready";
    EXPECT_EQ(Events()[1].name, "pass_lv5");
}

TEST_F(LogEventTrackingTest, CoinEventsLeaveOutEmptyOptionalTextsAndWaitForAnalytics) {
    EventData_SourceSink sink;
    sink.Amount = 100;
    sink.Placement = TrackingPlacement::normal_clear_space;
    FirebaseController::isFirebaseInitialized = false;
    LogEventTracking::TrackEvent_sink(sink);
    EXPECT_TRUE(Events().empty()) << "a gated event is lost, not queued";
    FirebaseController::isFirebaseInitialized = true;
    LogEventTracking::TrackEvent_sink(sink);
    // The record is reused with both texts filled in, so the only difference between the two
    // events' parameters is the story and booster pair at the end.
    sink.Story = "Garden";
    sink.Booster = "Magnet";
    LogEventTracking::TrackEvent_source(sink);
    ASSERT_EQ(Events().size(), 2u);
    // Unset story and booster are left out altogether, unlike booster_selected in a match event,
    // which is sent empty. Level and lives were not assigned above; the record supplies them.
    EXPECT_EQ(Describe(Events()[0].parameters),
              "type='coin' amount=100 level=25 num_lives=4 placement='normal_clear_space' ");
    EXPECT_EQ(Events()[1].name, "source");
    EXPECT_EQ(Describe(Events()[1].parameters),
              "type='coin' amount=100 level=25 num_lives=4 placement='normal_clear_space' story='Garden' "
              "booster='Magnet' ");
}

TEST_F(LogEventTrackingTest, ShopOpenIsSentBeforeAnalyticsIsReadyAndItsActionBecomesThePurchaseAction) {
    FirebaseController::isFirebaseInitialized = false;
    EventData_ShopOpen open;
    open.Level = 25;
    open.NumLives = 4;
    // SetAction writes the action to the record and also to the static Configs::actionOpenShop, so
    // it outlasts this record.
    open.SetAction(EventShopAction::not_enough_coin_extra_time_normal);
    EXPECT_EQ(Configs::actionOpenShop, EventShopAction::not_enough_coin_extra_time_normal);
    LogEventTracking::TrackEvent_ShopOpen(open);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Describe(Events()[0].parameters),
              "level=25 num_lives=4 action='not_enough_coin_extra_time_normal' ");
    // The static is not reset by the fixture's teardown, so the test sets it here to keep its
    // action from reaching later tests.
    Configs::actionOpenShop = EventShopAction::click_home;
}

TEST_F(LogEventTrackingTest, ShopPurchaseCompletesItsRecordAndSendsThePriceAsAWidenedFloat) {
    // The sender takes the booster from this static, since the purchase record below is built
    // without one.
    LogEventTracking::boosterName = "Fan";
    EventData_ShopBuy buy{
        "coin_pack_1", 0.99f, "USD", 25, 4, EventShopAction::not_enough_coin_buy_booster_normal};
    LogEventTracking::TrackEvent_ShopBuy(buy, "shop_buy_success");
    // The sender changes the caller's record in place: neither Story nor Booster was given in the
    // initializer, and both are filled after the call.
    EXPECT_EQ(buy.Story, "Garden");
    EXPECT_EQ(buy.Booster, "Fan");
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].name, "shop_buy_success");
    // 0.99 has no exact float form; the nearest float widened to double prints as
    // 0.9900000095367432. The trailing d proves the value is sent as a double, so rounding it or
    // sending it as text would fail.
    EXPECT_EQ(Describe(Events()[0].parameters),
              "package='coin_pack_1' value=0.9900000095367432d currency='USD' level=25 num_lives=4 "
              "action='not_enough_coin_buy_booster_normal' story='Garden' booster='Fan' ");
    // boosterName is static and would otherwise still say Fan in the next test.
    LogEventTracking::boosterName.clear();
}

TEST_F(LogEventTrackingTest, RewardPromptAndRetentionDays) {
    EventData_Ad_Reward_Prompt prompt;
    prompt.Placement = TrackingPlacement::normal_buy_booster;
    prompt.booster = "Undo";
    LogEventTracking::TrackEvent_ad_reward_prompt(prompt);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Describe(Events()[0].parameters),
              "level=25 num_lives=4 placement='normal_buy_booster' booster='Undo' ");

    // The capture is created before the call so that both log lines fall within its lifetime.
    engine::LogCapture log;
    // Day 7 becomes the name d7_retention, which goes to the social service and to analytics
    // alike.
    LogEventTracking::day_retention(7);
    EXPECT_EQ(phone.social->appEvents, std::vector<std::string>{"d7_retention"});
    EXPECT_EQ(Events().back().name, "d7_retention");
    EXPECT_TRUE(log.Contains("XXX day_retention event post 7"));
    EXPECT_TRUE(log.Contains("XXX day_retention 7"));
}

TEST_F(LogEventTrackingTest, TrackerStartsTheSocialServiceTakesRetentionDaysAndItsScreensStopTheGame) {
    engine::GameObject::Create("Tracking").AddComponent<LogEventTracking>();
    // The hook must be in place as soon as the component is added, with no frame stepped. It is
    // asserted because the next line calls it.
    ASSERT_TRUE(DatetimeController::sendDayRetention);
    DatetimeController::sendDayRetention(3);
    EXPECT_EQ(phone.social->appEvents, std::vector<std::string>{"d3_retention"});
    // The hook is static, so it is removed here and cannot fire in a later test.
    DatetimeController::sendDayRetention = nullptr;
    // Activation follows a successful init and must happen once.
    phone.social->FinishInit(true);
    EXPECT_EQ(phone.social->activations, 1);
    // When the social service hides the game, the time scale drops to 0 and play stops; showing
    // the game again brings it back to 1.
    phone.social->SetGameShown(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    phone.social->SetGameShown(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
