#pragma once
// The level's line to the HUD drawn over it: what happens in play goes out as events, and the two values
// play reads back come from functions the HUD sets. Play sits below the HUD and never names it, so it
// runs the same without one (tests, a HUD still loading).
// Static for the run; the HUD connects in OnEnable and disconnects in OnDisable. Main thread only.
#include <functional>

#include "engine/events/Event.h"
#include "engine/math/Vector3.h"
#include "engine/task/Task.h"
#include "game/foundation/EndGameType.h"
#include "game/foundation/LevelEditor.h"

struct LevelHudLink {
    // The record is in and its goals rounded; raised before any object spawns, so the countdown may start.
    static inline engine::Event<const LevelEditor&> onLevelStart;
    // Play has started: physics on, hints allowed.
    static inline engine::Event<> onPlayStarted;
    // The last goal entered the bar; the win ending follows about a second later.
    static inline engine::Event<> onGoalsCollected;
    // A flying crown reached the HUD's counter.
    static inline engine::Event<> onCrownCollected;
    // Every ending that play declares (the HUD's own countdown ends a level itself).
    static inline engine::Event<EndGameType> onEndGame;

    // Seconds left on the countdown; unset without a HUD, read as 0.
    static inline std::function<int()> secondsLeft;
    // The world point a flying crown lands on; unset without a HUD, the crown lands where it is.
    static inline std::function<engine::Vector3()> crownTarget;

    // The world point a flying clock lands on; unset without a HUD, the clock lands where it is.
    static inline std::function<engine::Vector3()> timerTarget;
    // Adds seconds to the running countdown; unset without a HUD, nothing is added.
    static inline std::function<void(int)> addSeconds;

    // Plays the boosters chosen before the level, then runs done; unset without them, play runs done itself.
    static inline std::function<engine::Task<void>(std::function<void()> done)> levelStartBoosters;

    static int SecondsLeft() { return secondsLeft ? secondsLeft() : 0; }
};
