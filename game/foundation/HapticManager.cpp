/*
 * Sends one tap to the device's haptics service and stores the outcome in Configs::IsSupportHaptic
 * on every call, so the flag reflects the latest attempt; a std::exception on the way counts as
 * not performed.
 */
#include "game/foundation/HapticManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/foundation/Configs.h"
#include "platform/services/Services.h"

bool HapticManager::HapticFeedback() {
    bool performed = false;
    try {
        platform::Services* services = platform::Services::Current();
        performed = services != nullptr && services->GetHaptics().Tap();
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("HapticFeedback failed: ") + e.what());
        performed = false;
    }
    Configs::IsSupportHaptic = performed;
    return performed;
}
