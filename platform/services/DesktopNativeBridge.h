#pragma once
// The desktop has no plug-in: the user agent is the empty text, the loading indicator does nothing, and the
// OS level comes from the settings (34 unless set), so the permission paths of newer phones run here; the
// app's version, identifier and store host come from the settings too.
#include <utility>

#include "platform/services/NativeBridge.h"
#include "platform/services/ServiceSettings.h"

namespace platform {

class DesktopNativeBridge final : public NativeBridge {
  public:
    explicit DesktopNativeBridge(const DeviceSettings& settings, AppSettings app = {})
        : sdkLevel(settings.sdkLevel), app(std::move(app)) {}

    std::string GetUserAgent() override { return {}; }
    void ShowLoading(std::string_view) override {}
    void HideLoading() override {}
    int GetSdkLevel() const override { return sdkLevel; }
    std::string GetAppVersion() const override { return app.version; }
    std::string GetApplicationId() const override { return app.applicationId; }
    std::string GetStoreHost() const override { return app.storeHost; }

  private:
    int sdkLevel;
    AppSettings app;
};

}  // namespace platform
