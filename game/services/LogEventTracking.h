#pragma once
// The game's analytics senders: each builds one named event with its parameters in a fixed order and sends
// it to the phone's analytics service. Gated events are dropped, not queued, until
// FirebaseController::isFirebaseInitialized; "shop_open", the level ends and the social app events are
// always sent. The senders are static; the component, on an object of the loading scene, starts the
// social-network service when it is created. Main thread only.
#include <span>
#include <string>
#include <string_view>

#include "game/foundation/Singleton.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/EventData_Ad_Reward_Prompt.h"
#include "game/services/EventData_Match.h"
#include "game/services/EventData_ShopBuy.h"
#include "game/services/EventData_ShopOpen.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/TrackingPlacement.h"
#include "platform/services/Analytics.h"

class LogEventTracking : public Singleton<LogEventTracking> {
  public:
    // Why the shop was opened last, and for which booster; memory only.
    static inline TrackingPlacement placementOpenShop = TrackingPlacement::home_shop;
    static inline std::string boosterName;

    // --- coins, shop and adverts
    static void TrackEvent_ad_reward_prompt(const EventData_Ad_Reward_Prompt& data);
    static void TrackEvent_sink(const EventData_SourceSink& data);
    static void TrackEvent_source(const EventData_SourceSink& data);
    static void TrackEvent_ShopOpen(const EventData_ShopOpen& data);
    // "shop_buy" or "shop_buy_success"; completes the record's story and booster from its action.
    static void TrackEvent_ShopBuy(EventData_ShopBuy& data, const std::string& eventName);
    static void TrackEvent_ad_impression(const EventData_AdInteraction& data);
    static void TrackEvent_ad_reward_completed(const EventData_AdInteraction& data);

    // --- levels
    static void TrackEvent_normal_start_match(const std::string& booster1, const std::string& booster2);
    // "normal_win_match", "normal_lose_match" or "normal_quit_game"; sent at once.
    static void TrackEvent_Match(const std::string& eventName, const EventData_Match& eventData);
    static void normal_out_of_space();
    static void normal_out_of_time(const std::string& time);
    static void normal_out_of_lives();
    static void normal_pause_game();
    static void Pass_level(int level);
    // Seconds are whole numbers of the tap and merge tracker.
    static void normal_match_action(const std::string& action_type, const std::string& item_type,
                                    const std::string& item_arrangement, float time);
    static void normal_combo_action(const std::string& item_name, const std::string& item_type,
                                    int combo_depth, float combo_duration, const std::string& combo_type);

    // --- social app events, also mirrored to analytics while it is ready
    // On a win: the milestone app event of levels 1, 2, 3, 5, 10, 20, 30, 40 and 50.
    static void CheckPassLevel();
    static void pass_lv(int level);
    static void day_retention(float day);
    static void d0_ad_reward_Ximps(const std::string& eventName);

    // Seconds as their shortest decimal text followed by "s": 12 gives "12s", 2.5 gives "2.5s".
    static std::string SecondsText(float seconds);

  protected:
    void Awake() override;

  private:
    static void Send(std::string_view name, std::span<const platform::AnalyticsParameter> parameters,
                     bool gated);
    static void SendAppEvent(const std::string& name);
    static void SendAdInteraction(const char* name, const EventData_AdInteraction& data);
    static void SendSourceSink(const char* name, const EventData_SourceSink& data);
    static void StartSocialNetwork();
};
