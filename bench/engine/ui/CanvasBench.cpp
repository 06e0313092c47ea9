// One frame of a busy screen: a canvas of 500 UI objects (ten panels of ten rows, each row an image with an
// icon, a badge and a text, laid out by vertical layout groups, the pointer resting over it), when nothing
// changes and when all 100 texts change every frame (counters ticking). Headless: events, layout, meshes and
// draw lists, no GL.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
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
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// Builds a complete screen in its constructor and runs it until it has settled, so a benchmark
// only has to create one and time its frames. Rect makes and counts the canvas's descendants, and
// the constructor nests them as panels, rows and row parts. The text pointers are kept so that a
// benchmark can change the labels between frames. One benchmark leaves the screen alone; the other
// sets every label before each frame.
struct Screenful {
    // The members below are built from the loop, and the loop from the clock, so this order must
    // stay. It also makes the clock and loop the last to be destroyed.
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    UiSystem ui{loop};
    InputSystem input{loop, nullptr};
    std::vector<Text*> texts;
    // Ten panels and 100 rows of four objects each make 410, so the filler loop at the end adds
    // 90. The canvas itself and the event system are not counted, as they are not made through
    // Rect.
    int objects = 0;

    RectTransform& Rect(const std::string& name, Transform& parent, Vector2 size) {
        GameObject& g = GameObject::Create(name, &parent);
        ++objects;
        auto& rt = g.AddComponent<RectTransform>();
        rt.SetSizeDelta(size);
        return rt;
    }

    Screenful() {
        Screen::SetSize(540, 960);
        Input::Reset();
        scenes.RegisterScene("Bench", [](Scene&) {});
        scenes.LoadSceneImmediate("Bench");
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        GameObject& c = GameObject::Create("Canvas");
        c.AddComponent<RectTransform>();
        c.AddComponent<CanvasScaler>();
        c.AddComponent<Canvas>();
        c.AddComponent<GraphicRaycaster>();
        for (int p = 0; p < 10; ++p) {
            RectTransform& panel = Rect("panel", c.GetTransform(), {500, 900});
            // Two columns at x -260 and 260, with each pair of panels 20 units further along y:
            // panel 3 lands at (260, 20). The panels are 900 tall, so those in a column overlap
            // heavily.
            panel.SetAnchoredPosition(
                {static_cast<float>(p % 2) * 520 - 260, static_cast<float>(p / 2) * 20});
            panel.GetGameObject().AddComponent<UiImage>().SetColor({1, 0.95f, 0.9f, 1});
            auto& column = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
            column.SetSpacing(8);
            column.SetChildControlWidth(true);
            column.SetChildControlHeight(true);
            for (int r = 0; r < 10; ++r) {
                RectTransform& row = Rect("row", panel.GetTransform(), {480, 80});
                row.GetGameObject().AddComponent<UiImage>().SetColor({0.9f, 0.93f, 1, 1});
                RectTransform& icon = Rect("icon", row.GetTransform(), {64, 64});
                icon.SetAnchoredPosition({-190, 0});
                icon.GetGameObject().AddComponent<UiImage>().SetColor({1, 0.7f, 0.2f, 1});
                RectTransform& badge = Rect("badge", row.GetTransform(), {40, 40});
                badge.SetAnchoredPosition({200, 0});
                badge.GetGameObject().AddComponent<UiImage>().SetColor({0.9f, 0.2f, 0.3f, 1});
                RectTransform& label = Rect("label", row.GetTransform(), {300, 60});
                Text& t = label.GetGameObject().AddComponent<Text>();
                t.SetFontSize(34);
                t.SetText("Coins 0");
                texts.push_back(&t);
            }
        }
        // Decorations to bring the canvas to 500 objects.
        while (objects < 500)
            Rect("spark", c.GetTransform(), {20, 20}).GetGameObject().AddComponent<UiImage>();
        // The middle of the 540x960 screen. It is queued before the warm-up frames so that they
        // take in the move and the timed frames see a resting pointer.
        Input::QueuePointerMove({270, 480});
        for (int i = 0; i < 5; ++i) loop.RunFrame();
    }
};

void BM_CanvasFrameUnchanged(benchmark::State& state) {
    Screenful s;
    for (auto _ : state) s.loop.RunFrame();
    state.counters["rebuilt"] = s.ui.GetStats().canvasesRebuilt;
    state.counters["objects"] = s.objects;
}
BENCHMARK(BM_CanvasFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrameEveryTextChanges(benchmark::State& state) {
    Screenful s;
    int tick = 0;
    std::vector<std::string> values;
    // The strings are made up front so that formatting numbers is not part of the timed loop.
    for (int i = 0; i < 1000; ++i) values.push_back("Coins " + std::to_string(i * 37));
    for (auto _ : state) {
        ++tick;
        // Each label moves one entry on per frame, so its text always differs from the last: label
        // 0 goes from "Coins 0" to "Coins 37", then "Coins 74". Wrapping from entry 999 to 0
        // changes it too.
        for (std::size_t i = 0; i < s.texts.size(); ++i)
            s.texts[i]->SetText(values[(static_cast<std::size_t>(tick) + i) % values.size()]);
        s.loop.RunFrame();
    }
    state.counters["graphicsUpdated"] = s.ui.GetStats().graphicsUpdated;
}
BENCHMARK(BM_CanvasFrameEveryTextChanges)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
