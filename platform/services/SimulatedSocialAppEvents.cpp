/*
 * Stands in for a social service by settling a start-up result from the settings and writing one
 * JSON line per call to the log. Every record carries the initialized flag as it stood at that
 * moment, so events are kept even before Init or after a failed start.
 */
#include "platform/services/SimulatedSocialAppEvents.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {

SimulatedSocialAppEvents::SimulatedSocialAppEvents(const SocialSettings& settings,
                                                   const std::filesystem::path& dataFolder,
                                                   const engine::Clock& clock, std::size_t kept)
    : settings(settings), clock(clock), log(dataFolder / "social.jsonl", kept) {}

void SimulatedSocialAppEvents::Init(std::function<void()> onInitDone,
                                    std::function<void(bool)> onVisibility) {
    visibility = std::move(onVisibility);
    initialized = !settings.initFails;
    if (!initialized) engine::Log::Write("Social app events: simulated start-up failure");
    // Written before the callback, so events logged from inside it follow the init record.
    Append("init", initialized ? "started" : "failed");
    if (onInitDone) onInitDone();
}

void SimulatedSocialAppEvents::ActivateApp() {
    Append("activate", "");
}

void SimulatedSocialAppEvents::LogAppEvent(std::string_view name) {
    Append("appEvent", name);
}

void SimulatedSocialAppEvents::Append(std::string_view type, std::string_view name) {
    nlohmann::json line{{"time", clock.LocalEpochSeconds()}, {"type", type}, {"initialized", initialized}};
    if (!name.empty()) line["name"] = name;
    log.Append(line.dump());
}

}  // namespace platform
