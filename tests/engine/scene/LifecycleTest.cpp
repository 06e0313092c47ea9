/*
 * Pins down when component hooks run, when destruction takes effect and what handles and
 * cancellation tokens report afterwards. Recorder components append their hooks to one shared
 * journal, which the fixture empties before each test, and the tests compare that journal after
 * stepping whole frames. Creating or activating an object runs its hooks at once, whereas Start,
 * Update and destruction wait for a frame to be stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Shared by all recorders in the process, so a test with several of them needs distinct tags to
// tell them apart. Hooks are appended in call order.
std::vector<std::string> journal;

class Recorder : public Component {
  public:
    std::string tag = "r";
    int updates = 0;

  protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    // Counts all updates but journals just the first, so that expected journals stay the same
    // length however many frames a test steps.
    void Update() override {
        if (updates++ == 0) journal.push_back(tag + ".Update");
    }
    void LateUpdate() override {}
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    test::SceneFixture fx;
};

// Awake and OnEnable run inside AddComponent, before any frame. Start and the first Update then
// share one frame, in that order.
TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    GameObject& g = GameObject::Create("a");
    g.AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    fx.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    Destroy(g);
    EXPECT_EQ(journal.size(), 4u) << "Destroy is deferred to the end of the frame";
    fx.Step();
    EXPECT_EQ(journal.back(), "r.OnDestroy");
    // The last two entries show the teardown order: disabled first, then destroyed.
    EXPECT_EQ(journal[journal.size() - 2], "r.OnDisable");
}

// A component added to an inactive object gets no hooks at all. Awake comes once, at the first
// activation, while OnEnable repeats with later ones. Start has to wait for a frame, so switching
// off and on before the step still yields a single Start.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject& g = GameObject::Create("a");
    g.SetActive(false);
    auto& r = g.AddComponent<Recorder>();
    fx.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(r.updates, 0);
    g.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g.SetActive(false);
    EXPECT_EQ(journal.back(), "r.OnDisable");
    g.SetActive(true);
    fx.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable",
                                                 "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndParentDeactivationReachesChildren) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent.GetTransform());
    auto& r = child.AddComponent<Recorder>();
    fx.Step();
    EXPECT_EQ(r.updates, 1);
    r.SetEnabled(false);
    fx.Step();
    EXPECT_EQ(r.updates, 1);
    // Enabled again before the parent goes inactive, so that the parent's state alone accounts for
    // the missing update in the next step.
    r.SetEnabled(true);
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    fx.Step();
    EXPECT_EQ(r.updates, 1);
    parent.SetActive(true);
    fx.Step();
    EXPECT_EQ(r.updates, 2);
}

// Handles to the object, to its component and to its transform all still resolve after Destroy and
// turn empty together once the frame has ended.
TEST_F(LifecycleTest, RefReadsEmptyOnlyAfterTheFrameOfDestroy) {
    GameObject& g = GameObject::Create("a");
    auto& r = g.AddComponent<Recorder>();
    Ref<GameObject> objectRef(g);
    Ref<Recorder> componentRef(r);
    Ref<Transform> transformRef(g.GetTransform());
    Destroy(g);
    EXPECT_TRUE(objectRef) << "still alive until the end of the frame";
    fx.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

// A handle must stay tied to the object it was made from. Even if the new object takes over the
// old one's storage, the old handle has to read empty and not find the newcomer.
TEST_F(LifecycleTest, RefDoesNotResolveToAnObjectReusingTheSlot) {
    Ref<GameObject> old(GameObject::Create("old"));
    Destroy(*old);
    fx.Step();
    GameObject& fresh = GameObject::Create("fresh");
    EXPECT_FALSE(old);
    EXPECT_NE(old.Get(), &fresh);
}

// Death tests run the statement in a child process, so the abort does not end the test run. A
// handle that was empty from the start and one whose object is gone must give the same message.
TEST_F(LifecycleTest, DereferencingAnEmptyOrDeadRefAbortsWithAMessage) {
    Ref<GameObject> empty;
    EXPECT_DEATH((void)*empty, "dereferenced an empty handle");
    Ref<GameObject> dead(GameObject::Create("gone"));
    Destroy(*dead);
    fx.Step();
    EXPECT_DEATH((void)*dead, "dereferenced an empty handle");
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject& g = GameObject::Create("a");
    auto& r = g.AddComponent<Recorder>();
    Destroy(r);
    fx.Step();
    EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "r.OnDestroy");
    LogCapture log;
    // The transform is refused: the request is logged, in contrast to the recorder above, which
    // was removed while its object stayed.
    Destroy(g.GetTransform());
    EXPECT_TRUE(log.Contains("cannot be removed"));
}

class Thrower : public Component {
  protected:
    void Update() override { throw std::runtime_error("boom"); }
};

// The error is caught per component and per frame. Two steps give two log lines, so the throwing
// component is still updated in the second frame, and the other one reaches 2 updates.
TEST_F(LifecycleTest, ThrowingHookIsLoggedAndOthersStillUpdate) {
    GameObject::Create("bad").AddComponent<Thrower>();
    auto& r = GameObject::Create("good").AddComponent<Recorder>();
    LogCapture log;
    Log::SetQuiet(true);
    fx.Step(2);
    Log::SetQuiet(false);
    EXPECT_EQ(r.updates, 2);
    EXPECT_EQ(log.Count("boom"), 2u);
}

class Spawner : public Component {
  public:
    Ref<Recorder> spawned;

  protected:
    void Update() override {
        // The handle doubles as a guard: it is empty on the first update, so one recorder is
        // created and later frames leave it alone.
        if (!spawned) spawned = &GameObject::Create("spawned").AddComponent<Recorder>();
    }
};

// Awake and OnEnable run during the spawning frame, but the newcomer's updates stay at 0 until the
// next one. That frame runs its Start and then its first Update.
TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    auto& s = GameObject::Create("s").AddComponent<Spawner>();
    fx.Step();
    ASSERT_TRUE(s.spawned);
    EXPECT_EQ(s.spawned->updates, 0);
    fx.Step();
    EXPECT_EQ(s.spawned->updates, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A disable token is spent once cancelled: enabling again hands out a fresh one, while the old one
// remains cancelled. The destroy token outlasts a disable and is cancelled when the object goes.
TEST_F(LifecycleTest, OwnerTokensCancelOnDisableAndOnDestroy) {
    GameObject& g = GameObject::Create("owner");
    auto& r = g.AddComponent<Recorder>();
    CancellationToken onDestroy = r.GetDestroyCancellationToken();
    CancellationToken onDisable = r.GetDisableCancellationToken();
    EXPECT_FALSE(onDisable.IsCancellationRequested());
    g.SetActive(false);
    EXPECT_TRUE(onDisable.IsCancellationRequested());
    EXPECT_TRUE(r.GetDisableCancellationToken().IsCancellationRequested()) << "asked while disabled";
    g.SetActive(true);
    EXPECT_FALSE(r.GetDisableCancellationToken().IsCancellationRequested()) << "fresh after re-enabling";
    EXPECT_FALSE(onDestroy.IsCancellationRequested());
    Destroy(g);
    fx.Step();
    EXPECT_TRUE(onDestroy.IsCancellationRequested());
}

}  // namespace
}  // namespace engine
