/*
 * Bridges SDL and the engine's input classes through two frame-loop hooks. The first drains SDL's
 * queue, converts positions to bottom-left drawable pixels and applies them through
 * Input::BeginFrame; the second dispatches picking from the resulting pointer state. Focus
 * changes, typed text and quit requests leave the pump directly for AppFocus, TextInput and the
 * loop. One finger at a time is tracked, so touch and mouse feed the same pointer.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/AppFocus.h"
#include "engine/input/Input.h"
#include "engine/input/PointerPicking.h"
#include "engine/input/TextInput.h"
#include "engine/render/Window.h"

namespace engine {

InputSystem::InputSystem(FrameLoop& frameLoop, Window* w) : loop(frameLoop), window(w) {
    // The input state is static and outlives any one InputSystem, so leftovers from an earlier one
    // are dropped here.
    Input::Reset();
    PointerPicking::Reset();
    // Pumping comes before BeginFrame in the same hook, so events read now count in this frame
    // rather than the next.
    inputHook = loop.AddHook(FramePhase::Input, "input", [this] {
        PumpWindowEvents();
        Input::BeginFrame();
    });
    pickHook = loop.AddHook(FramePhase::UiEvents, "pointer picking", [] { PointerPicking::Dispatch(); });
}

InputSystem::~InputSystem() {
    // Only the address is compared, so the loop is not touched unless it is still the current one.
    if (FrameLoop::Current() == &loop) {
        loop.RemoveHook(inputHook);
        loop.RemoveHook(pickHook);
    }
    PointerPicking::Reset();
}

void InputSystem::PumpWindowEvents() {
    if (!window) return;
    // SDL reports the mouse in window points and fingers in 0..1; the game works in drawable pixels.
    const float sx =
        static_cast<float>(window->GetDrawableWidth()) / static_cast<float>(std::max(window->GetWidth(), 1));
    // Clamping the divisor to 1 avoids a division by zero when the window reports no height. A
    // window 400 points high with an 800-pixel drawable gives sy = 2.
    const float sy = static_cast<float>(window->GetDrawableHeight()) /
                     static_cast<float>(std::max(window->GetHeight(), 1));
    const float h = static_cast<float>(window->GetDrawableHeight());
    // SDL's y grows downwards, so it is scaled and then subtracted from the height: with h = 800
    // and sy = 2, y = 100 becomes 600.
    auto mouse = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * sx, h - static_cast<float>(y) * sy};
    };
    auto finger = [&](float x, float y) {
        return Vector2{x * static_cast<float>(window->GetDrawableWidth()), h - y * h};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                loop.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                // The break leaves the switch, not the polling loop, so events of other windows
                // are skipped and the rest still get read.
                if (e.window.windowID != window->GetId()) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) loop.RequestQuit();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window->RefreshSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) AppFocus::Report(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) AppFocus::Report(false);
                break;
            // Touches also arrive as synthetic mouse events; the finger events carry them instead.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::QueuePointerDown(mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::QueuePointerUp(mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::QueuePointerMove(mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                // While one finger is the pointer, further fingers are ignored. They do not take
                // over when it lifts either: a new finger-down is needed.
                if (primaryFinger != -1) break;
                primaryFinger = static_cast<long long>(e.tfinger.fingerId);
                Input::QueuePointerDown(finger(e.tfinger.x, e.tfinger.y), true);
                break;
            case SDL_FINGERMOTION:
                if (static_cast<long long>(e.tfinger.fingerId) == primaryFinger)
                    Input::QueuePointerMove(finger(e.tfinger.x, e.tfinger.y), true);
                break;
            case SDL_FINGERUP:
                if (static_cast<long long>(e.tfinger.fingerId) != primaryFinger) break;
                primaryFinger = -1;
                Input::QueuePointerUp(finger(e.tfinger.x, e.tfinger.y), true);
                break;
            case SDL_TEXTINPUT:
                TextInput::QueueText(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is filtered for letters only, so a held letter counts once, while a
                // held Backspace keeps queuing deletions.
                if (e.key.repeat == 0 && e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
                    Input::QueueKeyDown(static_cast<char>('a' + (e.key.keysym.sym - SDLK_a)));
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    TextInput::QueueKey(TextKey::Backspace);
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    TextInput::QueueKey(TextKey::Enter);
                else if (e.key.keysym.sym == SDLK_ESCAPE)
                    TextInput::QueueKey(TextKey::Escape);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
