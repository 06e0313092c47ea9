#pragma once
// Play's line to the level tutorials above it: the moments a tutorial waits for go out through hooks
// that the tutorials set once at start-up. Unset, play runs as if no tutorial existed (tests, tools).
// Static for the run; main thread only.
#include <functional>

class MatchObject;

struct TutorialLink {
    // The level is laid out and playing: the tutorial loaded for it starts.
    static inline std::function<void()> runTutorialOnStartGame;
    // An accepted tap on a special item (the clock, the airplane), before the item acts.
    static inline std::function<void(MatchObject&)> itemTapped;
    // A tapped object was sent into the bar.
    static inline std::function<void()> objectSentToBar;
    // A booster button goes on to use its booster (boosters left, level not over).
    static inline std::function<void()> boostUse;
};
