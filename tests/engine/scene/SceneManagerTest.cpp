/*
 * Covers scene loading, persistence across loads, cloning and lookup by type. The fixture
 * registers two scenes and loads A, so each test starts with one object holding a Marker whose
 * value is 7. LoadScene and LoadSceneAsync merely make a request, which the loop carries out as
 * frames are stepped, whereas LoadSceneImmediate finishes within the call. Marker records whether
 * its value was already set when Awake ran, which shows the order of building and waking.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

class Marker : public Component {
  public:
    int value = 0;
    bool awokeWithValue = false;
    Ref<Transform> target;

  protected:
    void Awake() override { awokeWithValue = value != 0; }
    // Cloning needs this hook: a copied handle still points into the source hierarchy until the
    // map swaps it for the matching copy.
    void RemapReferences(const CloneMap& map) override { map.Remap(target); }
};

// The deleted copy constructor is what makes Instantiate leave it out. Declaring it also removes
// the implicit default constructor, hence the explicit one.
class Unique : public Component {
  public:
    Unique() = default;
    Unique(const Unique&) = delete;
};

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.scenes.RegisterScene("A", [](Scene&) {
            GameObject& g = GameObject::Create("inA");
            g.AddComponent<Marker>().value = 7;  // set after AddComponent: Awake must not have run yet
        });
        fx.scenes.RegisterScene("B", [](Scene&) { GameObject::Create("inB"); });
        fx.scenes.LoadSceneImmediate("A");
    }
    test::SceneFixture fx;
};

TEST_F(SceneManagerTest, BuilderFieldsAreSetBeforeAwake) {
    Marker* m = FindObjectOfType<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->awokeWithValue);
    EXPECT_EQ(fx.scenes.GetActiveScene().GetName(), "A");
}

// Marking an object persistent takes it out of the scene being built, yet it must still wake once
// the builder has returned, with its value of 3 already set.
TEST_F(SceneManagerTest, AnObjectABuilderKeepsAcrossLoadsWakesWhenTheSceneIsBuilt) {
    fx.scenes.RegisterScene("C", [](Scene&) {
        GameObject& kept = GameObject::Create("kept");
        DontDestroyOnLoad(kept);
        kept.AddComponent<Marker>().value = 3;
    });
    fx.scenes.LoadSceneImmediate("C");
    GameObject* kept = nullptr;
    // Inactive objects are included, so an object that failed to wake is still found and fails the
    // clearer checks below.
    for (Marker* m : fx.scenes.FindObjectsOfType<Marker>(true))
        if (m->GetName() == "kept") kept = &m->GetGameObject();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsActiveInHierarchy());
    EXPECT_TRUE(kept->GetComponent<Marker>()->awokeWithValue);
}

// The old scene's marker survives the request and is gone after one step. The keeper is created
// while A is active but does not go with it.
TEST_F(SceneManagerTest, LoadSceneReplacesAtEndOfFrameAndKeepsPersistentObjects) {
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);
    Ref<Marker> marker(FindObjectOfType<Marker>());
    fx.scenes.LoadScene("B");
    EXPECT_TRUE(marker);
    fx.Step();
    EXPECT_FALSE(marker);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(fx.scenes.GetActiveScene().GetName(), "B");
    EXPECT_EQ(fx.scenes.GetActiveScene().Roots().front()->GetName(), "inB");
}

class AsyncLoader : public Component {
  public:
    std::shared_ptr<SceneLoadOperation> op;

  protected:
    void Update() override {
        // Update runs in each frame, so the stored operation keeps the load from being requested
        // again.
        if (!op) op = SceneManager::Current()->LoadSceneAsync("B");
    }
};

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrame) {
    auto& loader = GameObject::Create("loader").AddComponent<AsyncLoader>();
    // Without this the loader would be destroyed together with scene A when B takes over.
    DontDestroyOnLoad(loader.GetGameObject());
    fx.Step();  // Start and the request
    // This copy shares ownership, so the operation can be inspected without going through the
    // loader.
    auto op = loader.op;
    ASSERT_TRUE(op);
    int completions = 0;
    // Added between the two steps, before the load is done, so the one completion is seen. The
    // handler refers to a local counter and is removed at the end.
    EventHandle h = op->completed.Add([&] { ++completions; });
    EXPECT_FALSE(op->IsDone()) << "not within the frame that asked";
    EXPECT_EQ(fx.scenes.GetActiveScene().GetName(), "A");
    fx.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(fx.scenes.GetActiveScene().GetName(), "B");
    op->completed.Remove(h);
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedAndNothingChanges) {
    LogCapture log;
    fx.scenes.LoadScene("Nowhere");
    fx.Step();
    EXPECT_TRUE(log.Contains("'Nowhere' is not registered"));
    EXPECT_EQ(fx.scenes.GetActiveScene().GetName(), "A");
}

// The root's marker points at its own tail and the tail's marker points at a separate object.
// After cloning, the first must lead to the copied tail and the second must be unchanged.
TEST_F(SceneManagerTest, InstantiateClonesHierarchyAndRemapsInternalRefs) {
    GameObject& root = GameObject::Create("Rocket");
    GameObject& tail = GameObject::Create("Tail", &root.GetTransform());
    tail.GetTransform().SetLocalPosition({0, 0, -1});
    auto& m = root.AddComponent<Marker>();
    m.value = 3;
    m.target = &tail.GetTransform();
    GameObject& outside = GameObject::Create("Outside");
    auto& m2 = tail.AddComponent<Marker>();
    m2.target = &outside.GetTransform();

    GameObject& clone = Instantiate(root);
    EXPECT_EQ(clone.GetName(), "Rocket(Clone)");
    ASSERT_EQ(clone.GetTransform().GetChildCount(), 1);
    Transform& cloneTail = clone.GetTransform().GetChild(0);
    EXPECT_EQ(cloneTail.GetGameObject().GetName(), "Tail");
    EXPECT_EQ(cloneTail.GetLocalPosition(), (Vector3{0, 0, -1}));
    auto* cm = clone.GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->value, 3);
    EXPECT_EQ(cm->target.Get(), &cloneTail) << "a ref inside the hierarchy points at the copy";
    EXPECT_EQ(cloneTail.GetComponent<Marker>()->target.Get(), &outside.GetTransform())
        << "a ref outside the hierarchy is kept";
}

TEST_F(SceneManagerTest, InstantiateLeavesOutComponentsThatCannotBeCopied) {
    GameObject& g = GameObject::Create("g");
    g.AddComponent<Unique>();
    LogCapture log;
    GameObject& clone = Instantiate(g);
    EXPECT_EQ(clone.GetComponent<Unique>(), nullptr);
    EXPECT_TRUE(log.Contains("cannot be copied"));
}

// Looks for Unique because scene A contains no such component; a Marker search would find the one
// on \"inA\".
TEST_F(SceneManagerTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject& g = GameObject::Create("hidden");
    g.AddComponent<Unique>();
    g.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Unique>(), nullptr);
    EXPECT_NE(FindObjectOfType<Unique>(true), nullptr);
}

// A detached object can be filled in at leisure, since nothing wakes before Attach. The reference
// to the marker stays usable because ownership moves while the object itself stays put.
TEST_F(SceneManagerTest, DetachedHierarchyWakesWhenAttached) {
    auto detached = GameObject::NewDetached("prefab");
    auto& m = detached->AddComponent<Marker>();
    m.value = 1;
    EXPECT_FALSE(m.awokeWithValue);
    EXPECT_FALSE(m.IsActiveAndEnabled());
    fx.scenes.Attach(std::move(detached));
    EXPECT_TRUE(m.awokeWithValue);
    EXPECT_TRUE(m.IsActiveAndEnabled());
}

// The count is taken with A loaded and compared after going to B and back to A. Both readings
// therefore cover the same content, and a leftover object from any of the loads would raise the
// second.
TEST_F(SceneManagerTest, NoObjectOutlivesItsScene) {
    size_t before = Object::LiveCount();
    fx.scenes.LoadScene("B");
    fx.Step();
    fx.scenes.LoadScene("A");
    fx.Step();
    EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
}  // namespace engine
