#pragma once
// The four flags that gate a level for the session, the slot bar, the objects, the HUD and the boosters:
// kept apart from their owners so the gameplay builds and is tested before the boosters exist.
// Plain statics of this run; the level session clears them when a level starts. Main thread only.
struct GameFlags {
    static inline bool isEndGame = false;    // taps, hover, hints and most boosters stop
    static inline bool isWin = false;        // the level was won
    static inline bool isPauseGame = false;  // countdown, timer bar and a running freeze stand still
    static inline bool isFreeze = false;     // the freeze booster runs

    static void Reset() { isEndGame = isWin = isPauseGame = isFreeze = false; }
};
