/*
 * Moves a simulated advert from opening through its countdown to its close, keeping watched
 * unchanged by PressClose so that IsEarned still holds until Dismiss.
 */
#include "platform/services/AdOverlay.h"

#include <cmath>

namespace platform {

void AdOverlay::Open(AdKind kind, std::string placement, double countdownSeconds) {
    this->kind = kind;
    this->placement = std::move(placement);
    secondsLeft = countdownSeconds > 0.0 ? countdownSeconds : 0.0;
    // A zero or negative countdown counts as watched at once, without Advance.
    watched = secondsLeft == 0.0;
    state = watched ? State::Watched : State::Countdown;
}

void AdOverlay::Advance(double seconds) {
    if (state != State::Countdown) return;
    secondsLeft -= seconds;
    // Frame steps do not sum exactly: 50 steps of 0.1 s leave a trace of 5 s.
    if (secondsLeft <= 1e-6) {
        secondsLeft = 0.0;
        watched = true;
        state = State::Watched;
    }
}

void AdOverlay::PressClose() {
    if (IsOnScreen()) state = State::Closed;
}

void AdOverlay::Dismiss() {
    state = State::Hidden;
    watched = false;
    secondsLeft = 0.0;
}

int AdOverlay::CountdownShown() const {
    // The same tolerance makes 3.0000001 seconds show 3, not 4.
    return static_cast<int>(std::ceil(secondsLeft - 1e-6));
}

}  // namespace platform
