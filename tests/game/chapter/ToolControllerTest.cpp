// The tool's delivery animation: played once, awaited to its end; nothing to play completes at once.
#include "game/chapter/ToolController.h"

#include <gtest/gtest.h>

#include "../foundation/FoundationFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

// The only bone track ends with its key at time 1, which gives "brush" its length. The first test
// leans on that: 30 steps must fall short of the end, and 60 more must reach it.
constexpr const char* kToolJson = R"({
  "skeleton": "tool",
  "bones": [ { "name": "root" } ],
  "animations": [ { "name": "brush",
                    "bones": [ { "bone": "root", "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 30 } ] } ] } ]
})";

class ToolControllerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        engine::GameObject& g = engine::GameObject::Create("Tool");
        auto& skeleton = g.AddComponent<engine::SkeletonAnimation>();
        skeleton.SetSkeletonData(engine::SkeletonJson::Read(kToolJson, "tool.json"));
        tool = &g.AddComponent<ToolController>();
        // The controller is handed its skeleton here, since no prefab or scene fills the field in
        // this test.
        tool->characterSkeleton = &skeleton;
    }
    // Points at a component made in SetUp; the test object does not own it.
    ToolController* tool = nullptr;
};

TEST_F(ToolControllerTest, TheAnimationIsAwaitedToItsEnd) {
    auto task = tool->ShowToolAnimationAsync("brush");
    Step(30);
    EXPECT_FALSE(task.IsDone());
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 60));
    EXPECT_FALSE(task.IsFaulted());
    Step(5);  // the skeleton keeps posing from the finished entry
    EXPECT_EQ(ToolController::instance.Get(), tool);
}

TEST_F(ToolControllerTest, AnEmptyOrUnknownNameCompletesAtOnce) {
    for (const char* name : {"", "no_such_animation"}) {
        auto task = tool->ShowToolAnimationAsync(name);
        // No frame is stepped between the call and this check, so the task has to be finished
        // already when the call returns.
        EXPECT_TRUE(task.IsDone()) << "'" << name << "'";
    }
}

}  // namespace
