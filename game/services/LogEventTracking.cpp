/*
 * Turns moments of play, shop and adverts into named analytics events. Senders with parameters
 * build a list and pass it to Send, which applies the gate; events that are only a name go through
 * SendAppEvent, which reports to the social service and then copies the name to analytics. Both
 * look the platform services up on each call and do nothing without them. Some senders take level,
 * lives and story from the caller's record, others read the current play as they run, so those
 * must be called before that state moves on. Awake connects the day tracker and starts the social
 * service.
 */
#include "game/services/LogEventTracking.h"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/FirebaseController.h"
#include "game/services/detail/CurrentPlay.h"
#include "platform/services/Services.h"

using platform::AnalyticsParameter;
using services_detail::CurrentLevel;
using services_detail::CurrentLives;
using services_detail::CurrentStory;

namespace {

AnalyticsParameter Int(const char* name, int value) {
    return {name, static_cast<std::int64_t>(value)};
}
// Takes the string by value so that a temporary, such as the result of SecondsText, is moved into
// the parameter instead of copied. A bare string literal converts equally well to this overload
// and the next, so such a call does not compile; wrap the literal in one of the two types.
AnalyticsParameter Text(const char* name, std::string value) {
    return {name, std::move(value)};
}
AnalyticsParameter Text(const char* name, std::string_view value) {
    return {name, std::string(value)};
}
// Optional texts are left out when empty.
void AddOptional(std::vector<AnalyticsParameter>& p, const char* name, const std::string& value) {
    if (!value.empty()) p.push_back(Text(name, value));
}

}  // namespace

// --- component: the social-network start ------------------------------------------------------------------

void LogEventTracking::Awake() {
    Singleton<LogEventTracking>::Awake();
    // A component that is not the registered instance stops here, so a duplicate neither replaces
    // the day hook nor starts the social service a second time.
    if (instance.Get() != this) return;
    // The day tracker sits below analytics and reports retention days through this hook.
    DatetimeController::sendDayRetention = [](int day) { day_retention(static_cast<float>(day)); };
    StartSocialNetwork();
}

void LogEventTracking::StartSocialNetwork() {
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    platform::SocialAppEvents& social = services->Social();
    // A service that is already up only needs the activation report; running Init again is avoided
    // by the return.
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Activation has to wait for the first callback, which looks the services up again instead of
    // keeping the reference from above, because they may be gone by the time it runs.
    social.Init(
        [] {
            platform::Services* s = platform::Services::Current();
            if (s && s->Social().IsInitialized())
                s->Social().ActivateApp();
            else
                engine::Log::Write("XXX Failed to Initialize the social network service");
        },
        // The service's own screens cover the game: the game stands still meanwhile.
        [](bool gameShown) { engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f); });
}

// --- plumbing ---------------------------------------------------------------------------------------------

std::string LogEventTracking::SecondsText(float seconds) {
    return fmt::format("{}s", seconds);
}

void LogEventTracking::Send(std::string_view name, std::span<const AnalyticsParameter> parameters,
                            bool gated) {
    // The gate is the flag alone: an ungated event goes out even while the flag is false, provided
    // the platform services exist. The span only views the caller's local list, which lives until
    // this call returns.
    if (gated && !FirebaseController::isFirebaseInitialized) return;
    if (platform::Services* services = platform::Services::Current())
        services->GetAnalytics().LogEvent(name, parameters);
}

void LogEventTracking::SendAppEvent(const std::string& name) {
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    // The social service gets the event whatever the analytics flag says; only the analytics copy
    // depends on it. An event raised before the flag is set therefore reaches one service and not
    // the other.
    services->Social().LogAppEvent(name);
    if (FirebaseController::isFirebaseInitialized) services->GetAnalytics().LogEvent(name, {});
}

// --- coins, shop and adverts ------------------------------------------------------------------------------

void LogEventTracking::TrackEvent_ad_reward_prompt(const EventData_Ad_Reward_Prompt& d) {
    std::vector<AnalyticsParameter> p = {Int("level", d.level), Int("num_lives", d.num_lives),
                                         Text("placement", EnumName(d.Placement))};
    // Optional texts come after the fixed parameters, so an empty story or booster shortens the
    // list without shifting the entries before it.
    AddOptional(p, "story", d.story);
    AddOptional(p, "booster", d.booster);
    Send("ad_reward_prompt", p, true);
}

// Shared body of the sink and source events, which differ only in name; a parameter changed here
// changes both.
void LogEventTracking::SendSourceSink(const char* name, const EventData_SourceSink& d) {
    std::vector<AnalyticsParameter> p = {Text("type", d.Type), Int("amount", d.Amount), Int("level", d.Level),
                                         Int("num_lives", d.NumLives),
                                         Text("placement", EnumName(d.Placement))};
    AddOptional(p, "story", d.Story);
    AddOptional(p, "booster", d.Booster);
    Send(name, p, true);
}

void LogEventTracking::TrackEvent_sink(const EventData_SourceSink& data) {
    SendSourceSink("sink", data);
}

void LogEventTracking::TrackEvent_source(const EventData_SourceSink& data) {
    SendSourceSink("source", data);
}

void LogEventTracking::TrackEvent_ShopOpen(const EventData_ShopOpen& d) {
    std::vector<AnalyticsParameter> p = {Int("level", d.Level), Int("num_lives", d.NumLives),
                                         Text("action", EventShopActionName(d.Action()))};
    AddOptional(p, "story", d.Story);
    AddOptional(p, "booster", d.Booster);
    // Sent ungated, unlike the purchase event below, so shop openings early in a run are reported
    // too.
    Send("shop_open", p, false);
}

void LogEventTracking::TrackEvent_ShopBuy(EventData_ShopBuy& d, const std::string& eventName) {
    // Leaves before the switch, so the caller's record stays untouched when the event would be
    // dropped anyway.
    if (!FirebaseController::isFirebaseInitialized) return;
    // These purchases were prompted in the middle of a level by a lack of coins, so the story is
    // read from the current play and overwrites what the record held. Only the booster case also
    // takes boosterName, which must be set before this call. The changes are made in the caller's
    // own record and remain there afterwards; other actions keep the record as it was filled.
    switch (d.Action) {
        case EventShopAction::not_enough_coin_extra_space_normal:
        case EventShopAction::not_enough_coin_extra_time_normal:
            d.Story = CurrentStory();
            break;
        case EventShopAction::not_enough_coin_buy_booster_normal:
            d.Story = CurrentStory();
            d.Booster = boosterName;
            break;
        default:
            break;
    }
    std::vector<AnalyticsParameter> p = {
        Text("package", d.PackageId), {"value", static_cast<double>(d.Value)},
        Text("currency", d.Currency), Int("level", d.Level),
        Int("num_lives", d.NumLives), Text("action", EventShopActionName(d.Action))};
    AddOptional(p, "story", d.Story);
    AddOptional(p, "booster", d.Booster);
    Send(eventName, p, true);
}

// Common body of the impression and completed-reward events. Their parameters stay identical, so
// the two can be compared field by field in reports.
void LogEventTracking::SendAdInteraction(const char* name, const EventData_AdInteraction& d) {
    std::vector<AnalyticsParameter> p = {Text("ad_platform", d.Ad_platform),
                                         Text("ad_source", d.Ad_source),
                                         Text("ad_unit_name", d.Ad_unit_name),
                                         Text("ad_format", EnumName(d.Ad_format)),
                                         Text("currency", d.currency),
                                         {"value", d.value},
                                         Int("level", d.level),
                                         Text("placement", EnumName(d.Placement)),
                                         Int("num_lives", d.num_lives)};
    AddOptional(p, "story", d.story);
    AddOptional(p, "booster", d.booster);
    AddOptional(p, "time", d.time);
    Send(name, p, true);
}

void LogEventTracking::TrackEvent_ad_impression(const EventData_AdInteraction& data) {
    SendAdInteraction("ad_impression", data);
}

void LogEventTracking::TrackEvent_ad_reward_completed(const EventData_AdInteraction& data) {
    SendAdInteraction("ad_reward_completed", data);
}

// --- levels -----------------------------------------------------------------------------------------------

void LogEventTracking::TrackEvent_normal_start_match(const std::string& booster1,
                                                     const std::string& booster2) {
    // Joins the chosen boosters: "A" and "B" give "A, B", while a single choice is sent alone,
    // from whichever slot it came. With neither, the text is empty and booster_selected is still
    // sent, unlike the optional texts elsewhere.
    std::string selected = !booster1.empty() && !booster2.empty() ? booster1 + ", " + booster2
                           : !booster1.empty()                    ? booster1
                                                                  : booster2;
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Int("level", CurrentLevel()), Int("num_lives", CurrentLives()),
                                    Text("story", CurrentStory()), Text("booster_selected", selected)};
    Send("normal_start_match", p, true);
}

// Level, lives and story come from the record and not from the current play, so the caller may
// already have moved on to another level when this runs.
void LogEventTracking::TrackEvent_Match(const std::string& eventName, const EventData_Match& d) {
    std::vector<AnalyticsParameter> p = {Text("gameplay_id", d.GamePlayId),
                                         Int("level", d.Level),
                                         Int("num_lives", d.NumLives),
                                         Text("story", d.Story),
                                         Text("time", d.Time),
                                         Text("booster_selected", d.BoosterSelected),
                                         Text("booster_use", d.BoosterUse),
                                         Int("crown_selected", d.CrownSelected)};
    // Tests for presence, not for value: a match that ended with 0 stars still sends star_received
    // as 0, and only an unset field is left out. The extra time below follows the same rule.
    if (d.StarReceived) p.push_back(Int("star_received", *d.StarReceived));
    AddOptional(p, "item_received", d.ItemReceived);
    if (d.ExtraTime) p.push_back(Text("extra_time", SecondsText(*d.ExtraTime)));
    Send(eventName, p, false);
}

void LogEventTracking::normal_out_of_space() {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("story", CurrentStory())};
    Send("normal_out_of_space", p, true);
}

void LogEventTracking::normal_out_of_time(const std::string& time) {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("story", CurrentStory()), Text("time", time)};
    Send("normal_out_of_time", p, true);
}

void LogEventTracking::normal_out_of_lives() {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId)};
    Send("normal_out_of_lives", p, true);
}

void LogEventTracking::normal_pause_game() {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("story", CurrentStory())};
    Send("normal_pause_game", p, true);
}

// Separate from pass_lv: this is one gated analytics event carrying the level as a parameter, for
// whatever level is passed in, while pass_lv puts the number in the event name and also goes to
// the social service.
void LogEventTracking::Pass_level(int level) {
    const AnalyticsParameter p[] = {Int("level", level)};
    Send("pass_level", p, true);
}

void LogEventTracking::normal_match_action(const std::string& action_type, const std::string& item_type,
                                           const std::string& item_arrangement, float time) {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("action_type", action_type), Text("item_type", item_type),
                                    Text("item_arrangement", item_arrangement),
                                    Text("time", SecondsText(time))};
    // The time travels as text with its unit, so 12 arrives as "12s" and not as a number that
    // could be summed.
    Send("normal_match_action", p, true);
}

void LogEventTracking::normal_combo_action(const std::string& item_name, const std::string& item_type,
                                           int combo_depth, float combo_duration,
                                           const std::string& combo_type) {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("item", item_name),
                                    Text("item_type", item_type),
                                    Int("combo_depth", combo_depth),
                                    Text("combo_duration", SecondsText(combo_duration)),
                                    Text("combo_type", combo_type)};
    Send("normal_combo_action", p, true);
}

// --- social app events ------------------------------------------------------------------------------------

void LogEventTracking::CheckPassLevel() {
    const int level = CurrentLevel();
    // Only an exact match counts: level 10 sends "pass_lv10", level 11 sends nothing. A milestone
    // is not caught up later if this was not called while its level was current.
    for (int milestone : {1, 2, 3, 5, 10, 20, 30, 40, 50})
        if (level == milestone) {
            pass_lv(milestone);
            return;
        }
}

void LogEventTracking::pass_lv(int level) {
    SendAppEvent("pass_lv" + std::to_string(level));
}

void LogEventTracking::day_retention(float day) {
    // The day becomes part of the event name. A whole day prints without a decimal point, so 1
    // gives "d1_retention"; a fractional day would produce a different event name.
    const std::string name = fmt::format("d{}_retention", day);
    engine::Log::Format("XXX day_retention event post {}", day);
    // The first log line shows that the event was raised, this second one that analytics was ready
    // to receive its copy.
    if (FirebaseController::isFirebaseInitialized) engine::Log::Format("XXX day_retention {}", day);
    SendAppEvent(name);
}

void LogEventTracking::d0_ad_reward_Ximps(const std::string& eventName) {
    // The caller supplies the complete event name; nothing is added or checked here.
    SendAppEvent(eventName);
}
