// A steady UI frame allocates nothing: canvases, layout, text, a scroll view, the event system with the
// pointer resting over a button, none of them grows or rebuilds when nothing changes.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

class SteadyFrameTest : public test::UiFixture {};

TEST_F(SteadyFrameTest, ThreeHundredUnchangedFramesAllocateNothing) {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    UiImage& panel = MakeImage("panel", canvas.GetTransform(), {800, 1200});
    panel.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.9f);
    auto& column = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column.SetChildControlHeight(true);
    for (int i = 0; i < 6; ++i) {
        UiImage& row = MakeImage("row", panel.GetTransform());
        row.GetGameObject().AddComponent<Button>().SetTargetGraphic(&row);
        RectTransform& label = MakeRect("label", row.GetTransform(), {300, 80});
        label.GetGameObject().AddComponent<Text>().SetText("Row " + std::to_string(i));
    }
    UiImage& view = MakeImage("scroll", canvas.GetTransform(), {300, 300}, {0, -700});
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&MakeRect("content", view.GetTransform(), {300, 900}));
    Input::QueuePointerMove({270, 480});
    Frames(10);

    const std::size_t before = test::AllocationCount();
    Frames(300);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(ui.GetStats().canvasesRebuilt, 0);
}

}  // namespace
}  // namespace engine
