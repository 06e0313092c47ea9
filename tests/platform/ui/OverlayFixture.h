#pragma once
// A headless frame loop for the service overlays: manual clock at 1/64 s, a scene, the UI system made
// before the input system (as the app does), injected pointer input and a 540x960 screen at 160 dpi, so a
// dp is a pixel. Taps land on the centre of a UI element, through the event system.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace platform::test {

class OverlayFixture : public ::testing::Test {
  protected:
    static constexpr double frameSeconds = 1.0 / 64.0;

    OverlayFixture() {
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetDpi(160);
        engine::Input::Reset();
        scenes.RegisterScene("Game", [](engine::Scene&) {});
        scenes.LoadSceneImmediate("Game");
        loop.RunFrame();
    }
    ~OverlayFixture() override {
        engine::Input::Reset();
        engine::Screen::SetDpi(0);
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / frameSeconds + 0.5)); }

    // Screen pixels of the element's centre; the overlays are screen-space canvases.
    static engine::Vector2 CentreOf(const engine::Component& element) {
        const auto* rt = element.GetGameObject().GetComponent<engine::RectTransform>();
        const auto corners = rt->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    // Down in one frame, up (and the click) in the next, then one more for whoever reacts a frame later.
    void Tap(engine::Vector2 screen) {
        engine::Input::QueueTap(screen);
        Frames(3);
    }
    void Tap(const engine::Component& element) { Tap(CentreOf(element)); }

    engine::ManualClock clock{frameSeconds};
    engine::FrameLoop loop{clock};
    engine::SceneManager scenes{loop};
    engine::UiSystem ui{loop};
    engine::InputSystem input{loop, nullptr};
};

}  // namespace platform::test
