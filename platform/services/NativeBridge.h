#pragma once
// The game's own native plug-in and the platform facts read through it: the user-agent text, a loading
// indicator, the OS level, and the installed app's version, identifier and store host. Owned by the
// runtime; main thread.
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
    virtual std::string GetAppVersion() const = 0;
    // The package name, as the app store knows it.
    virtual std::string GetApplicationId() const = 0;
    // The host of the platform's app store, for the app's page there.
    virtual std::string GetStoreHost() const = 0;
};

}  // namespace platform
