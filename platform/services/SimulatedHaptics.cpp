/*
 * Counts each tap, performed or not, and returns the configured support flag.
 */
#include "platform/services/SimulatedHaptics.h"

#include "engine/core/Log.h"

namespace platform {

bool SimulatedHaptics::Tap() {
    ++taps;
    engine::Log::Format("XXX Haptic tap {} ({})", taps, supported ? "performed" : "not supported");
    return supported;
}

}  // namespace platform
