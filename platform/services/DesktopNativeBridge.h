#pragma once
// The desktop has no plug-in: the user agent is the empty text, the loading indicator does nothing, and the
// OS level comes from the settings (34 unless set), so the permission paths of newer phones run here.
#include "platform/services/NativeBridge.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

class DesktopNativeBridge final : public NativeBridge {
  public:
    explicit DesktopNativeBridge(const DeviceSettings& settings) : sdkLevel(settings.sdkLevel) {}

    std::string GetUserAgent() override { return {}; }
    void ShowLoading(std::string_view) override {}
    void HideLoading() override {}
    int GetSdkLevel() const override { return sdkLevel; }

  private:
    int sdkLevel;
};

}  // namespace platform
