#include "game/foundation/OstrelNativeCode.h"

#include <exception>

#include "engine/core/Log.h"
#include "platform/services/Services.h"

void OstrelNativeCode::Awake() {
    if (!instance) instance = this;
}

std::string OstrelNativeCode::getUserAgent() {
    platform::Services* services = platform::Services::Current();
    if (!services) return {};
    try {
        return services->GetNativeBridge().GetUserAgent();
    } catch (const std::exception& e) {
        // The settings popup only needs a text; a broken plug-in must not stop it opening.
        engine::Log::Format("getUserAgent failed: {}", e.what());
        return {};
    }
}

void OstrelNativeCode::ShowLoading() {
    if (platform::Services* services = platform::Services::Current())
        services->GetNativeBridge().ShowLoading("CSKH");
}

void OstrelNativeCode::HideLoading() {
    if (platform::Services* services = platform::Services::Current())
        services->GetNativeBridge().HideLoading();
}
