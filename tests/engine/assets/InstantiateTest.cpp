/*
 * Checks how prefabs named by an address become scene objects and how their shared templates are
 * given back. The fixture offers one prefab made by a builder function and two read from files
 * through a loader it registers itself, then starts the asset system. A test calls
 * AssetSystem::InstantiateAsync, runs frames with Step() and reads the task. InstanceCount,
 * ReferenceCount and LoadedCount then show whether instances and templates are still held.
 * Cancelled and failed requests have to leave these counts at zero.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "engine/assets/AssetSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"

namespace engine {
namespace {

// Counts its own Awake calls, so a test can tell a detached template (0) from an instance placed
// in a scene (1).
class Awakened : public Component {
  public:
    int awakes = 0;

  protected:
    void Awake() override { ++awakes; }
};

// The order in SetUp matters: the files and the loader are in place before Start(), and the
// builder is registered after it because that step goes through assets.
class InstantiateTest : public test::AssetFixture {
  protected:
    void SetUp() override {
        files.Write("ZorvResources/ObjectPrefabs/Object/Box.prefab",
                    R"({"name": "Box", "children": ["Lid"]})");
        // The name is a number, so get<std::string>() in the loader below throws nlohmann's type
        // error. The file is valid JSON, so the failure comes from reading the value and not from
        // parsing.
        files.Write("ZorvResources/ObjectPrefabs/Object/Bad.prefab", R"({"name": 3})");
        // Stands in for the loader render registers for object templates.
        AssetLoaders::Register<GameObject>([](const AssetBytes& b) {
            nlohmann::json j = JsonAsset::Parse(b.Text(), b.address);
            std::shared_ptr<GameObject> root = GameObject::NewDetached(j.at("name").get<std::string>());
            root->AddComponent<Awakened>();
            // at() throws when the key is missing, so a prefab file needs a "children" list even
            // if that list is empty.
            for (const auto& child : j.at("children")) {
                auto c = GameObject::NewDetached(child.get<std::string>());
                scenesForLoader->Attach(std::move(c), &root->GetTransform());
            }
            return root;
        });
        // Set before a test can request a prefab file, because the loader dereferences this
        // pointer for each child it attaches.
        scenesForLoader = &scenes;
        Start();
        // The builder runs once per call and counts itself, so builds == 0 proves that a request
        // ended before anything was constructed.
        assets->Catalog().RegisterPrefab(popup, [this] {
            ++builds;
            auto root = GameObject::NewDetached("Popup");
            root->AddComponent<Awakened>();
            return root;
        });
    }

    // Static so that the loader lambda can use it with an empty capture list and hold no pointer
    // to one test's fixture.
    static inline SceneManager* scenesForLoader = nullptr;
    const std::string popup = "Assets/ZorvResources/UI/Popup.prefab";
    // Addresses start with "Assets/", while the same file is written above without that part. The
    // popup address has no file at all, only its builder.
    const std::string box = "Assets/ZorvResources/ObjectPrefabs/Object/Box.prefab";
    int builds = 0;
};

TEST_F(InstantiateTest, BuilderPrefabArrivesUnderItsParentOnALaterFrame) {
    GameObject& parent = GameObject::Create("Canvas");
    auto task = AssetSystem::InstantiateAsync(popup, &parent.GetTransform());
    EXPECT_FALSE(task.IsDone());
    // The call only queues the work: the builder has not run yet, and the Step() below does both
    // the building and the attaching.
    EXPECT_EQ(builds, 0);
    Step();
    ASSERT_TRUE(task.IsDone());
    Ref<GameObject> popupRef = task.Result();
    ASSERT_TRUE(popupRef);
    EXPECT_EQ(popupRef->GetName(), "Popup(Clone)");
    EXPECT_EQ(popupRef->GetParent(), &parent);
    EXPECT_EQ(popupRef->GetComponent<Awakened>()->awakes, 1);
    EXPECT_EQ(assets->InstanceCount(), 1u);
}

TEST_F(InstantiateTest, ReleaseInstanceDestroysItOnceAndThenDoesNothing) {
    // With no parent given, the instance becomes part of the active scene, as the GetScene() check
    // shows.
    auto task = AssetSystem::InstantiateAsync(popup);
    Step();
    Ref<GameObject> instance = task.Result();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->GetScene(), &scenes.GetActiveScene());

    assets->ReleaseInstance(instance);
    // Release takes effect in two stages. The count drops at once, but the object is only queued
    // for destruction, so the Ref still works until the next Step() and reads as empty afterwards.
    EXPECT_TRUE(instance->IsDestroyQueued());
    EXPECT_EQ(assets->InstanceCount(), 0u);
    Step();
    EXPECT_FALSE(instance);
    LogCapture log;
    // A Ref whose object is gone and a plain nullptr are both accepted without a log line, unlike
    // a live object that was not made by address.
    assets->ReleaseInstance(instance);
    assets->ReleaseInstance(nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InstantiateTest, PrefabFileInstancesShareOneTemplateUntilTheLastIsGone) {
    // Both requests are made before a frame runs, so they overlap. They still end with two
    // separate objects and one template counted twice.
    auto a = AssetSystem::InstantiateAsync(box);
    auto b = AssetSystem::InstantiateAsync(box);
    Step();
    Ref<GameObject> first = a.Result();
    Ref<GameObject> second = b.Result();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetName(), "Box(Clone)");
    ASSERT_EQ(first->Children().size(), 1u);
    EXPECT_EQ(first->Children()[0]->GetName(), "Lid");
    EXPECT_EQ(first->GetComponent<Awakened>()->awakes, 1);
    EXPECT_EQ(assets->ReferenceCount<GameObject>(box), 2);

    assets->ReleaseInstance(first);
    // The share is given back by the release call itself, with no frame in between: 2 becomes 1
    // while the second instance keeps the template loaded.
    EXPECT_EQ(assets->ReferenceCount<GameObject>(box), 1);
    // Destroyed without ReleaseInstance (as a scene change does): its template share is given back too.
    scenes.Destroy(*second);
    // The destruction is carried out during this frame. Only then does the count go from 1 to 0
    // and the template leave the loaded assets.
    Step();
    EXPECT_EQ(assets->InstanceCount(), 0u);
    EXPECT_EQ(assets->ReferenceCount<GameObject>(box), 0);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

TEST_F(InstantiateTest, ASceneChangeGivesBackTheTemplatesOfTheInstancesItDestroyed) {
    // The scene is registered with an empty setup function, so nothing in it could hold or request
    // a template.
    scenes.RegisterScene("Next", [](Scene&) {});
    auto task = AssetSystem::InstantiateAsync(box);
    Step();
    ASSERT_TRUE(task.Result());
    EXPECT_EQ(assets->ReferenceCount<GameObject>(box), 1);
    scenes.LoadSceneImmediate("Next");
    // Nothing asks for instances afterwards: the change alone lets the template go.
    EXPECT_EQ(assets->ReferenceCount<GameObject>(box), 0);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

TEST_F(InstantiateTest, AlreadyCancelledInstantiateStartsNothing) {
    CancellationTokenSource cts;
    cts.Cancel();
    LogCapture log;
    auto task = AssetSystem::InstantiateAsync(popup, nullptr, cts.Token(), "InstantiateGameObject Error: ");
    // No Step() comes first: a token that is already cancelled finishes the task inside the call.
    // The log line is made of the caller's prefix, the address and the exception's type.
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log.Count("InstantiateGameObject Error: " + popup + " engine::OperationCanceledException: "),
              1u);
    // Two more frames show that no work was left queued behind the cancelled task.
    Step(2);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(assets->InstanceCount(), 0u);
}

TEST_F(InstantiateTest, InstantiateCancelledInFlightLeavesNoInstanceOrReference) {
    CancellationTokenSource cts;
    auto fromBuilder = AssetSystem::InstantiateAsync(popup, nullptr, cts.Token());
    auto fromFile = AssetSystem::InstantiateAsync(box, nullptr, cts.Token());
    // Cancelled after the requests but before the frame that would complete them, for both the
    // builder and the file route. The checks after Step() cover the builder, the instances, the
    // loaded template and the scene's roots, so a half-made object would show up in one of them.
    cts.Cancel();
    Step();
    EXPECT_TRUE(fromBuilder.IsCanceled());
    EXPECT_TRUE(fromFile.IsCanceled());
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(assets->InstanceCount(), 0u);
    EXPECT_EQ(assets->LoadedCount(), 0u);
    EXPECT_EQ(scenes.GetActiveScene().Roots().size(), 0u);
}

TEST_F(InstantiateTest, FailuresLogWithThePrefixAndAttachNothing) {
    GameObject& parent = GameObject::Create("Doomed");
    LogCapture log;
    auto orphan = AssetSystem::InstantiateAsync(popup, &parent.GetTransform(), {}, "WithParent Error: ");
    // No prefix is passed here or for the bad file, so their log lines start with the default
    // "Instantiate Error: ".
    auto unknown = AssetSystem::InstantiateAsync("Assets/ZorvResources/UI/Nope.prefab");
    auto bad = AssetSystem::InstantiateAsync("Assets/ZorvResources/ObjectPrefabs/Object/Bad.prefab");
    scenes.LoadSceneImmediate("Test");  // the parent is gone before the instance arrives
    Step();
    ASSERT_TRUE(orphan.IsFaulted());
    EXPECT_EQ(log.Count("WithParent Error: " + popup + " engine::AssetException: the parent for"), 1u);
    EXPECT_TRUE(unknown.IsFaulted());
    EXPECT_EQ(log.Count("Instantiate Error: Assets/ZorvResources/UI/Nope.prefab engine::AssetException: "),
              1u);
    EXPECT_TRUE(bad.IsFaulted());  // the loader's own exception passes through
    EXPECT_EQ(log.Count("Instantiate Error: Assets/ZorvResources/ObjectPrefabs/Object/Bad.prefab nlohmann"),
              1u);
    // Also shows the order of work for the orphan: the missing parent is noticed before the
    // builder runs, so there is no object to clean up.
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(assets->InstanceCount(), 0u);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

// ReleaseInstance only destroys what InstantiateAsync made. For another live object it logs the
// name and leaves the object in the scene.
TEST_F(InstantiateTest, ObjectNotMadeByAddressIsLeftAlone) {
    GameObject& plain = GameObject::Create("Plain");
    LogCapture log;
    assets->ReleaseInstance(plain);
    EXPECT_FALSE(plain.IsDestroyQueued());
    EXPECT_TRUE(log.Contains("'Plain' was not instantiated by address"));
}

TEST_F(InstantiateTest, BuilderPrefabLoadsAsATemplateToClone) {
    auto task = AssetSystem::LoadAsync<GameObject>(popup);
    Step();
    std::shared_ptr<GameObject> prefab = task.Result();
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->GetScene(), nullptr);
    EXPECT_EQ(prefab->GetComponent<Awakened>()->awakes, 0);  // a template never wakes
    // Cloning straight through the scene manager takes no share of the template. That is why the
    // single ReleaseAsset below brings LoadedCount to 0 while the clone is still alive.
    GameObject& clone = scenes.Instantiate(*prefab);
    EXPECT_EQ(clone.GetName(), "Popup(Clone)");
    EXPECT_EQ(clone.GetComponent<Awakened>()->awakes, 1);
    assets->ReleaseAsset(prefab);
    EXPECT_EQ(assets->LoadedCount(), 0u);
}

}  // namespace
}  // namespace engine
