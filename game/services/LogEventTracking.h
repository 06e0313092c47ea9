#pragma once
// The game's analytics senders: each builds one named event with its parameters in a fixed order and sends
// it to the phone's analytics service. Gated events are dropped, not queued, until
// FirebaseController::isFirebaseInitialized. Static; main thread only.
#include <span>
#include <string>
#include <string_view>

#include "game/services/EventData_Match.h"
#include "game/services/TrackingPlacement.h"
#include "platform/services/Analytics.h"

class LogEventTracking {
  public:
    // Why the shop was opened last, and for which booster.
    static inline TrackingPlacement placementOpenShop = TrackingPlacement::unknown;
    static inline std::string boosterName;

    static void TrackEvent_normal_start_match(const std::string& booster1, const std::string& booster2);
    // "normal_win_match", "normal_lose_match" or "normal_quit_game"; sent at once.
    static void TrackEvent_Match(const std::string& eventName, const EventData_Match& eventData);
    static void normal_out_of_space();
    static void normal_out_of_time(const std::string& time);
    static void normal_out_of_lives();
    static void normal_pause_game();
    static void Pass_level(int level);
    // On a win: the milestone app event of levels 1, 2, 3, 5, 10, 20, 30, 40 and 50.
    static void CheckPassLevel();
    static void pass_lv(int level);

  private:
    // Sends unless gated and the analytics service is not ready; no services: nothing.
    static void Send(std::string_view name, std::span<const platform::AnalyticsParameter> parameters,
                     bool gated);
    static void SendAppEvent(const std::string& name);
};
