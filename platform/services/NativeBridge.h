#pragma once
// The game's own native plug-in and the platform facts read through it: the user-agent text, a loading
// indicator, and the OS level. Owned by the runtime; main thread.
#include <string>
#include <string_view>

namespace platform {

class NativeBridge {
  public:
    virtual ~NativeBridge() = default;
    // The plug-in's text; empty when it has none.
    virtual std::string GetUserAgent() = 0;
    virtual void ShowLoading(std::string_view text) = 0;
    virtual void HideLoading() = 0;
    // The OS API level (33 and above ask for the notification permission).
    virtual int GetSdkLevel() const = 0;
};

}  // namespace platform
