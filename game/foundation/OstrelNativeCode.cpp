/*
 * Forwards app and device questions and the loading indicator to the platform's native bridge.
 * Each call looks up the current services afresh and, when there are none, returns an empty string
 * or does nothing.
 */
#include "game/foundation/OstrelNativeCode.h"

#include <exception>

#include "engine/core/Log.h"
#include "platform/services/Services.h"

void OstrelNativeCode::Awake() {
    // A Ref reads as empty once its component is destroyed, so the next one to wake can then take
    // the place.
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

std::string OstrelNativeCode::AppVersion() {
    platform::Services* services = platform::Services::Current();
    // Unlike in getUserAgent, an exception from the bridge reaches the caller here and in the two
    // getters below.
    return services ? services->GetNativeBridge().GetAppVersion() : std::string();
}

std::string OstrelNativeCode::ApplicationId() {
    platform::Services* services = platform::Services::Current();
    return services ? services->GetNativeBridge().GetApplicationId() : std::string();
}

std::string OstrelNativeCode::StoreHost() {
    platform::Services* services = platform::Services::Current();
    return services ? services->GetNativeBridge().GetStoreHost() : std::string();
}

void OstrelNativeCode::ShowLoading() {
    if (platform::Services* services = platform::Services::Current())
        services->GetNativeBridge().ShowLoading("CSKH");
}

void OstrelNativeCode::HideLoading() {
    // Looks the services up again, so it does nothing if they have gone since ShowLoading.
    if (platform::Services* services = platform::Services::Current())
        services->GetNativeBridge().HideLoading();
}
