#pragma once
// The line from play and the level screens to the tutorials above them: the moments a tutorial waits for
// go out through hooks that the tutorials set once at start-up. Unset, play runs as if no tutorial existed
// (tests, tools). Static for the run; main thread only.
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
    // The pre-level popup was set up for the current level.
    static inline std::function<void()> preLevelShown;
    // A level-start booster tile of the pre-level popup was toggled, or the popup closed.
    static inline std::function<void()> preLevelHidden;
    // The pre-level popup's Play goes on to start the level (a life or limitless time is there).
    static inline std::function<void()> preLevelPlay;
};
