#pragma once
// The primary pointer as the game reads it: the mouse's left button or the first finger, one and the same.
// Positions are pixels from the bottom-left corner of the screen, as camera screen points are. The state
// changes only at the start of a frame (Input phase), from events queued by the SDL pump or by tests.
// Main thread only; static, like Time.
#include <functional>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

struct PointerState {
    Vector2 position;       // pixels, bottom-left origin
    Vector2 delta;          // moved since the previous frame
    bool pressed = false;   // went down this frame
    bool held = false;      // down now (includes the frame it went down)
    bool released = false;  // went up this frame
    bool touch = false;     // the last event came from a finger
};

class Input {
  public:
    // --- the primary pointer
    static const PointerState& GetPointer() { return pointer; }
    static Vector2 GetPointerPosition() { return pointer.position; }
    // The forms game code uses; only button 0 (the primary pointer) exists, others read false.
    static bool GetMouseButtonDown(int button) { return button == 0 && pointer.pressed; }
    static bool GetMouseButton(int button) { return button == 0 && pointer.held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && pointer.released; }
    static Vector2 MousePosition() { return pointer.position; }

    // Extra fingers never become pointers; the switch is kept so the game can set it as on a phone.
    static bool IsMultiTouchEnabled() { return multiTouch; }
    static void SetMultiTouchEnabled(bool value) { multiTouch = value; }

    // --- over UI: the UI event system answers; without one the pointer is never over UI
    using OverUiQuery = std::function<bool(Vector2 screenPoint)>;
    static void SetPointerOverUiQuery(OverUiQuery query) { overUi = std::move(query); }
    static bool IsPointerOverUi() { return overUi && overUi(pointer.position); }

    // --- letter keys of a hardware keyboard ('a' to 'z'), for debug shortcuts: pressed this frame
    static bool GetKeyDown(char letter);

    // --- feeding (the SDL pump, tests): applied at the next BeginFrame, in order
    static void QueueKeyDown(char letter);
    static void QueuePointerDown(Vector2 position, bool touch = false);
    static void QueuePointerMove(Vector2 position, bool touch = false);
    static void QueuePointerUp(Vector2 position, bool touch = false);
    // A tap: down in the next frame, up in the one after.
    static void QueueTap(Vector2 position) {
        QueuePointerDown(position);
        QueuePointerUp(position);
    }

    // Applies queued events to the pointer state. A release queued in the frame of its press waits for the
    // next frame, so every press is seen held for at least one frame.
    static void BeginFrame();
    // Back to no pointer and no queued events (tests, app start).
    static void Reset();

  private:
    enum class EventKind { Down, Move, Up };
    struct Event {
        EventKind kind;
        Vector2 position;
        bool touch;
    };
    static inline PointerState pointer;
    static inline std::vector<Event> queue;
    static inline std::vector<Event> carried;  // events held back to the next frame; keeps capacity
    static inline OverUiQuery overUi;
    static inline bool multiTouch = false;
    static inline unsigned keysQueued = 0;  // one bit per letter
    static inline unsigned keysDown = 0;
};

}  // namespace engine
