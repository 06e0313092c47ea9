#include "game/services/LogEventTracking.h"

#include <cstdint>
#include <vector>

#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/FirebaseController.h"
#include "game/story/StoriesManager.h"
#include "platform/services/Services.h"

using platform::AnalyticsParameter;

namespace {

AnalyticsParameter Int(const char* name, int value) {
    return {name, static_cast<std::int64_t>(value)};
}
AnalyticsParameter Text(const char* name, std::string value) {
    return {name, std::move(value)};
}
int Lives() {
    return LifeManager::Instance ? LifeManager::Instance->currentEnergy : 0;
}

}  // namespace

void LogEventTracking::Send(std::string_view name, std::span<const AnalyticsParameter> parameters,
                            bool gated) {
    if (gated && !FirebaseController::isFirebaseInitialized) return;
    if (platform::Services* services = platform::Services::Current())
        services->GetAnalytics().LogEvent(name, parameters);
}

void LogEventTracking::SendAppEvent(const std::string& name) {
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    services->Social().LogAppEvent(name);
    if (FirebaseController::isFirebaseInitialized) services->GetAnalytics().LogEvent(name, {});
}

void LogEventTracking::TrackEvent_normal_start_match(const std::string& booster1,
                                                     const std::string& booster2) {
    std::string selected = !booster1.empty() && !booster2.empty() ? booster1 + ", " + booster2
                           : !booster1.empty()                    ? booster1
                                                                  : booster2;
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Int("level", Configs::LevelIndex + 1), Int("num_lives", Lives()),
                                    Text("story", StoriesManager::CurrentChapterName()),
                                    Text("booster_selected", selected)};
    Send("normal_start_match", p, true);
}

void LogEventTracking::TrackEvent_Match(const std::string& eventName, const EventData_Match& d) {
    std::vector<AnalyticsParameter> p = {Text("gameplay_id", d.GamePlayId),
                                         Int("level", d.Level),
                                         Int("num_lives", d.NumLives),
                                         Text("story", d.Story),
                                         Text("time", d.Time),
                                         Text("booster_selected", d.BoosterSelected),
                                         Text("booster_use", d.BoosterUse),
                                         Int("crown_selected", d.CrownSelected)};
    if (d.StarReceived) p.push_back(Int("star_received", *d.StarReceived));
    if (!d.ItemReceived.empty()) p.push_back(Text("item_received", d.ItemReceived));
    if (d.ExtraTime) p.push_back({"extra_time", static_cast<double>(*d.ExtraTime)});
    Send(eventName, p, false);
}

void LogEventTracking::normal_out_of_space() {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("story", StoriesManager::CurrentChapterName())};
    Send("normal_out_of_space", p, true);
}

void LogEventTracking::normal_out_of_time(const std::string& time) {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("story", StoriesManager::CurrentChapterName()), Text("time", time)};
    Send("normal_out_of_time", p, true);
}

void LogEventTracking::normal_out_of_lives() {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId)};
    Send("normal_out_of_lives", p, true);
}

void LogEventTracking::normal_pause_game() {
    const AnalyticsParameter p[] = {Text("gameplay_id", Configs::CurrentGamePlayId),
                                    Text("story", StoriesManager::CurrentChapterName())};
    Send("normal_pause_game", p, true);
}

void LogEventTracking::Pass_level(int level) {
    const AnalyticsParameter p[] = {Int("level", level)};
    Send("pass_level", p, true);
}

void LogEventTracking::CheckPassLevel() {
    const int level = Configs::LevelIndex + 1;
    for (int milestone : {1, 2, 3, 5, 10, 20, 30, 40, 50})
        if (level == milestone) {
            pass_lv(milestone);
            return;
        }
}

void LogEventTracking::pass_lv(int level) {
    SendAppEvent("pass_lv" + std::to_string(level));
}
