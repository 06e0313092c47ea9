/*
 * Collects pointer and letter-key events as they arrive and turns them into one stable snapshot
 * per frame. The Queue functions only record; BeginFrame applies the recorded events in order and
 * keeps the ones it must hold back at the front of the queue. The key mask has no such hold: it
 * lasts one frame.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::QueuePointerDown(Vector2 position, bool touch) {
    queue.push_back({EventKind::Down, position, touch});
}

void Input::QueuePointerMove(Vector2 position, bool touch) {
    queue.push_back({EventKind::Move, position, touch});
}

void Input::QueuePointerUp(Vector2 position, bool touch) {
    queue.push_back({EventKind::Up, position, touch});
}

namespace {
// Ignores case: 'c' and 'C' both give 1 << 2 = 4. Other characters give 0, so queuing one changes
// nothing.
unsigned LetterBit(char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    return letter >= 'a' && letter <= 'z' ? 1u << (letter - 'a') : 0u;
}
}  // namespace

bool Input::GetKeyDown(char letter) {
    const unsigned bit = LetterBit(letter);
    return bit != 0 && (keysDown & bit) != 0;
}

void Input::QueueKeyDown(char letter) {
    keysQueued |= LetterBit(letter);
}

void Input::BeginFrame() {
    keysDown = keysQueued;
    keysQueued = 0;
    const Vector2 before = pointer.position;
    pointer.pressed = false;
    pointer.released = false;
    carried.clear();
    std::size_t i = 0;
    for (; i < queue.size(); ++i) {
        const Event& e = queue[i];
        // With Down and Up queued together, Down sets pressed and Up stops the loop at i = 1; next
        // frame pressed starts false, so Up applies.
        if (e.kind == EventKind::Up && pointer.pressed) break;  // the rest waits a frame
        pointer.position = e.position;
        pointer.touch = e.touch;
        if (e.kind == EventKind::Down && !pointer.held) {
            pointer.held = true;
            pointer.pressed = true;
        } else if (e.kind == EventKind::Up && pointer.held) {
            pointer.held = false;
            pointer.released = true;
            // A second press in the same frame waits too: one press and one release per frame at most.
            ++i;
            break;
        }
    }
    carried.insert(carried.end(), queue.begin() + static_cast<std::ptrdiff_t>(i), queue.end());
    queue.swap(carried);
    pointer.delta = pointer.position - before;
}

void Input::Reset() {
    pointer = {};
    queue.clear();
    carried.clear();
    keysQueued = 0;
    keysDown = 0;
}

}  // namespace engine
