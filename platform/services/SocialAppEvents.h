#pragma once
// The social-network service: started with a start-done and a visibility callback, then told of app
// activation and parameterless app events. Owned by the runtime; main thread.
#include <functional>
#include <string_view>

namespace platform {

class SocialAppEvents {
  public:
    virtual ~SocialAppEvents() = default;
    // onInitDone runs once the start has ended, started or not (ask IsInitialized). onVisibility(false) while
    // the service's own screens hide the game, (true) when it is shown again.
    virtual void Init(std::function<void()> onInitDone, std::function<void(bool gameShown)> onVisibility) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name) = 0;
};

}  // namespace platform
