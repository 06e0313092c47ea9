#pragma once
// The app gaining or losing the player's attention (the window's keyboard focus on the desktop, the app
// going to or coming from the background on a phone). The window's event pump raises it in the Input
// phase; tests raise it directly. Static; main thread only.
#include "engine/events/Event.h"

namespace engine {

class AppFocus {
  public:
    // True on a gain, false on a loss.
    static inline Event<bool> changed;
};

}  // namespace engine
