#include "game/foundation/HapticManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/foundation/Configs.h"

bool HapticManager::HapticFeedback() {
    bool performed = false;
    try {
        performed = device != nullptr && device->Tap();
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("HapticFeedback failed: ") + e.what());
        performed = false;
    }
    Configs::IsSupportHaptic = performed;
    return performed;
}
