#pragma once
// The app gaining or losing the player's attention (the window's keyboard focus on the desktop, the app
// going to or coming from the background on a phone). The window's event pump reports it in the Input
// phase; tests report it directly. Static; main thread only.
#include "engine/events/Event.h"

namespace engine {

class AppFocus {
  public:
    // True on a gain, false on a loss.
    static inline Event<bool> changed;

    // Records the new state, then tells the listeners.
    static void Report(bool hasFocus) {
        focused = hasFocus;
        changed.Invoke(hasFocus);
    }
    // The state of the last report; false before any (a window not yet given the focus).
    static bool HasFocus() { return focused; }

  private:
    static inline bool focused = false;
};

}  // namespace engine
