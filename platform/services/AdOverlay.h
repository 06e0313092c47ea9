#pragma once
// The simulated full-screen advert: "Simulated advert", its placement, a countdown and a close button.
// A state machine only; a presenter draws it and presses close. Owned by the simulated mediation service.
//
//   Hidden --Open--> Countdown --countdown ends--> Watched --PressClose--> Closed --Dismiss--> Hidden
//                        \----------------------PressClose (early)--------^
#include <string>
#include <string_view>

#include "platform/services/AdMediation.h"

namespace platform {

class AdOverlay {
  public:
    enum class State { Hidden, Countdown, Watched, Closed };

    static constexpr std::string_view title = "Simulated advert";

    void Open(AdKind kind, std::string placement, double countdownSeconds);
    // Seconds of real time on screen.
    void Advance(double seconds);
    // The close button; does nothing unless the advert is on screen.
    void PressClose();
    // Back to hidden once the service has reported the close.
    void Dismiss();

    State GetState() const { return state; }
    bool IsOnScreen() const { return state == State::Countdown || state == State::Watched; }
    bool IsClosed() const { return state == State::Closed; }
    // A rewarded advert earns only when its countdown ran out before close was pressed.
    bool IsEarned() const { return kind == AdKind::Rewarded && watched; }
    AdKind Kind() const { return kind; }
    const std::string& Placement() const { return placement; }
    // Whole seconds shown on the countdown, rounded up; 0 once it has run out.
    int CountdownShown() const;
    double SecondsLeft() const { return secondsLeft; }

  private:
    State state = State::Hidden;
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    double secondsLeft = 0.0;
    bool watched = false;
};

}  // namespace platform
