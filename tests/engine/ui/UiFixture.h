#pragma once
// A headless frame loop for UI tests: manual clock at 1/64 s, scenes, injected pointer input, the UI system
// (made before the input system, as the app does) and a 540x960 screen. Builders for canvases and elements
// keep the tests short.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInputHandler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        Screen::SetSize(540, 960);
        Input::Reset();
        TextInput::Clear();
        scenes.RegisterScene("UiTest", [](Scene&) {});
        scenes.LoadSceneImmediate("UiTest");
        loop.RunFrame();
    }
    ~UiFixture() override {
        Input::Reset();
        Screen::SetSize(540, 960);
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    // An overlay canvas scaled from 1080x1920 (half size on the 540x960 screen), with a raycaster.
    Canvas& MakeCanvas(const std::string& name = "Canvas", const char* layer = "Default", int order = 0) {
        GameObject& g = GameObject::Create(name);
        g.AddComponent<RectTransform>();
        g.AddComponent<CanvasScaler>();
        auto& canvas = g.AddComponent<Canvas>();
        g.AddComponent<GraphicRaycaster>();
        canvas.SetSortingLayerName(layer);
        canvas.SetSortingOrder(order);
        return canvas;
    }

    // A UI object under parent, centred on its anchor point.
    RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 size = {100, 100},
                            Vector2 anchored = {0, 0}) {
        GameObject& g = GameObject::Create(name, &parent);
        auto& rt = g.AddComponent<RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(anchored);
        return rt;
    }

    UiImage& MakeImage(const std::string& name, Transform& parent, Vector2 size = {100, 100},
                       Vector2 anchored = {0, 0}) {
        RectTransform& rt = MakeRect(name, parent, size, anchored);
        return rt.GetGameObject().AddComponent<UiImage>();
    }

    EventSystem& MakeEventSystem() { return GameObject::Create("EventSystem").AddComponent<EventSystem>(); }

    // Canvas units of the 1080x1920 reference to screen pixels of the 540x960 screen.
    static Vector2 ToScreen(Vector2 canvasPoint) { return canvasPoint * 0.5f; }

    void Tap(Vector2 screen) {
        Input::QueuePointerDown(screen);
        Frames();
        Input::QueuePointerUp(screen);
        Frames();
    }

    ManualClock clock{1.0 / 64.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    UiSystem ui{loop};
    InputSystem input{loop, nullptr};
};

}  // namespace engine::test
