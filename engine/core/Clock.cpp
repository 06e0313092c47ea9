/*
 * Measures frames on the steady clock, so setting the system clock does not bend a delta, and
 * reads the system clock for epoch seconds.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

double RealClock::NextFrameDelta() {
    auto now = std::chrono::steady_clock::now();
    if (!started) {
        started = true;
        last = now;
        return 0.0;
    }
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    return dt;
}

std::int64_t RealClock::UtcEpochSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t RealClock::LocalEpochSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is seconds east of UTC, daylight time included: at UTC+2, 1000 gives 8200.
    return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

double ManualClock::NextFrameDelta() {
    // The first call leaves the wall clock where it was; later ones move it by the delta they
    // return.
    if (!started) {
        started = true;
        return 0.0;
    }
    wallSeconds += frameDelta;
    return frameDelta;
}

}  // namespace engine
