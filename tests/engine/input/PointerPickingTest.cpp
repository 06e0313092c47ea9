// Pointer calls on picked 3D objects, with a fake pick provider that hits whichever object the test names.
#include "engine/input/PointerPicking.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Pointer3DHandler.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Recorders are created through AddComponent without arguments, so they find the running test's
// list through this pointer. SetUp must set it before any frame runs.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component, public Pointer3DHandler {
  public:
    void OnMouseEnter() override { Log("enter"); }
    void OnMouseOver() override { Log("over"); }
    void OnMouseExit() override { Log("exit"); }
    void OnMouseDown() override { Log("down"); }
    void OnMouseUp() override { Log("up"); }

  private:
    // Entries read like "A:enter", so a single list shows both the receiver and the order of calls
    // across objects.
    void Log(const char* what) { journal->push_back(GetGameObject().GetName() + ":" + what); }
};

// Hits the target whatever the ray, at 5 along it, and keeps the ray so a test can check how it
// was built. A null target is a miss.
struct FakePicker : PickProvider {
    GameObject* target = nullptr;
    Ray lastRay;
    std::optional<PickHit> Pick(const Ray& ray) override {
        lastRay = ray;
        if (!target) return std::nullopt;
        return PickHit{Ref<GameObject>(target), 5, ray.GetPoint(5)};
    }
};

class PointerPickingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal = &calls;
        Screen::SetSize(540, 960);
        scenes.RegisterScene("S", [](Scene&) {});
        scenes.LoadSceneImmediate("S");
        GameObject& cam = GameObject::Create("Main Camera");
        cam.GetTransform().SetPosition({0, 10, 0});
        cam.GetTransform().SetEulerAngles({90, 0, 0});
        cam.AddComponent<Camera>();
        a = &GameObject::Create("A");
        a->AddComponent<Recorder>();
        b = &GameObject::Create("B");
        b->AddComponent<Recorder>();
        PointerPicking::SetProvider(&picker);
    }
    void TearDown() override {
        // The provider is a member of this fixture, so the static pointer to it must be cleared
        // before the fixture is destroyed.
        PointerPicking::SetProvider(nullptr);
        journal = nullptr;
    }
    // Runs one whole frame with the given object under the pointer and returns only the calls made
    // in that frame.
    std::vector<std::string> Frame(GameObject* under) {
        picker.target = under;
        calls.clear();
        loop.RunFrame();
        return calls;
    }
    using V = std::vector<std::string>;

    // Declaration order matters: the loop takes the clock, and scenes and input take the loop, so
    // each is built after what it uses and destroyed before it.
    ManualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    InputSystem input{loop, nullptr};
    FakePicker picker;
    std::vector<std::string> calls;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(PointerPickingTest, EnterOverAndExitFollowTheObjectUnderThePointer) {
    EXPECT_EQ(Frame(a), (V{"A:enter", "A:over"}));
    EXPECT_EQ(Frame(a), (V{"A:over"}));
    EXPECT_EQ(Frame(b), (V{"A:exit", "B:enter", "B:over"}));
    EXPECT_EQ(Frame(nullptr), (V{"B:exit"}));
    EXPECT_EQ(Frame(nullptr), V{});
}

TEST_F(PointerPickingTest, UpGoesToTheObjectPressedEvenAfterSlidingOff) {
    Input::QueuePointerDown({270, 480});
    EXPECT_EQ(Frame(a), (V{"A:enter", "A:over", "A:down"}));
    Input::QueuePointerUp({300, 480});
    // A took the press, so A gets the release although B is now hovered; B gets no up. Hover
    // changes are reported before the release.
    EXPECT_EQ(Frame(b), (V{"A:exit", "B:enter", "B:over", "A:up"}));
}

TEST_F(PointerPickingTest, TheRayGoesThroughThePointerFromTheMainCamera) {
    // This is the centre of the 540 by 960 screen, and the camera looks straight down from above
    // the origin, so the ray must point along -y.
    Input::QueuePointerMove({270, 480});
    Frame(nullptr);
    EXPECT_NEAR(picker.lastRay.direction.y, -1, 1e-4);
    EXPECT_NEAR(picker.lastRay.origin.x, 0, 1e-3);
}

TEST_F(PointerPickingTest, DisabledHandlersAndDestroyedObjectsGetNoCalls) {
    Frame(a);
    a->GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(Frame(a), V{});
    // A is still disabled here, so it gets no exit when the pointer moves to B.
    Frame(b);
    scenes.Destroy(*b);
    EXPECT_EQ(Frame(b), (V{"B:over"})) << "destroyed only at the end of the frame";
    EXPECT_EQ(Frame(nullptr), V{}) << "a destroyed object gets no exit";
}

}  // namespace
}  // namespace engine
