#pragma once
// Desktop social app events: a start that succeeds unless the settings say otherwise, and social.jsonl in the
// data folder. It has no screens of its own, so the visibility callback is kept and never called.
#include <filesystem>

#include "engine/core/Clock.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SocialAppEvents.h"

namespace platform {

class SimulatedSocialAppEvents final : public SocialAppEvents {
  public:
    SimulatedSocialAppEvents(const SocialSettings& settings, const std::filesystem::path& dataFolder,
                             const engine::Clock& clock, std::size_t kept);

    void Init(std::function<void()> onInitDone, std::function<void(bool)> onVisibility) override;
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override;
    void LogAppEvent(std::string_view name) override;

    const ServiceLog& Log() const { return log; }

  private:
    void Append(std::string_view type, std::string_view name);

    SocialSettings settings;
    const engine::Clock& clock;
    ServiceLog log;
    bool initialized = false;
    std::function<void(bool)> visibility;
};

}  // namespace platform
