// A tool quest's delivery drawn under a private Xvfb: level 8 won, the view closes in on the porch steps
// and the hammer strikes them. The picture is saved (to ZORV_SCREENSHOT_DIR when set) and checked where the
// hammer's head must show.
#include <gtest/gtest.h>

#include <memory>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "game/chapter/ToolController.h"
#include "game/foundation/Configs.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedAppTest.h"

// Leak checks are off in this binary: see the home render test beside it.

namespace {

using Pixel = engine::Image::Pixel;
using screen_share::ShareOf;

// The hammer head's blue-grey steel, clear of the pale sky.
bool Steel(const Pixel& p) {
    return p.r > 100 && p.r < 215 && p.g >= p.r && p.g < p.r + 20 && p.b > p.r + 8 && p.b < p.r + 40;
}

const engine::TrackEntry* Hammering() {
    ToolController* tool = ToolController::instance.Get();
    engine::AnimationState* state = tool ? tool->characterSkeleton->GetState() : nullptr;
    const engine::TrackEntry* now = state ? state->GetCurrent(0) : nullptr;
    return now && now->animation->name == "hammer" ? now : nullptr;
}

class ChapterToolRender : public WindowedAppTest {
  protected:
    ChapterToolRender() : WindowedAppTest("zorv-tool-render") {}
    void SetUp() override {
        app::AppOptions o;
        o.level = 8;  // the hammer's quest, won
        Open(o);
        if (!Opened()) return;
        Configs::IsNextLevel = true;
        game->EnterFirstScene();
    }
};

TEST_F(ChapterToolRender, TheHammerStrikesThePorchStepsInTheCloseView) {
    // On its second swing, between two sparks.
    for (int i = 0; i < 1500 && !(Hammering() && Hammering()->trackTime >= 0.4f); ++i) game->RunFrames(1);
    ASSERT_TRUE(Hammering()) << "the hammer never played";
    const engine::Image image =
        screen_share::SaveAndCapture(*game->GetRenderer(), data.ScreenshotPath("chapter-tool-animation.png"));

    engine::SkeletonAnimation& skeleton = *ToolController::instance->characterSkeleton;
    const engine::Bone* hammer = nullptr;
    for (const engine::Bone& bone : skeleton.GetSkeleton()->GetBones())
        if (bone.data->name == "hammer") hammer = &bone;
    ASSERT_NE(hammer, nullptr);
    const engine::Vector2 head = hammer->LocalToWorld({-96, 0});
    const engine::Vector3 origin = skeleton.GetTransform().GetPosition();
    const engine::Vector3 onScreen = engine::Camera::Main()->WorldToScreenPoint(
        {origin.x + head.x * skeleton.GetScale(), origin.y + head.y * skeleton.GetScale(), origin.z});
    EXPECT_GT(ShareOf(image, {onScreen.x - 4, onScreen.y - 4, 8, 8}, Steel), 0.5f)
        << "no hammer head at " << onScreen.x << ", " << onScreen.y;
    EXPECT_LT(engine::Camera::Main()->GetOrthographicSize(), 4.5f) << "the view closes in on the steps";
}

}  // namespace
