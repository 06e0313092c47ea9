// Loads and instances by address: each failure is one log line with the operation's prefix and reaches
// the caller unchanged; only catalogue addresses resolve.
#include "game/foundation/AddressablesManager.h"

#include <gtest/gtest.h>

#include "FoundationFixture.h"
#include "engine/assets/AssetException.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/DynamicLoading.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Runs the static AddressablesManager against a real asset system over a temporary root that holds
// one JSON file and one registered prefab. Each test starts its tasks, steps frames until they
// finish, then reads the results and compares them with the reference and instance counts the
// asset system keeps. SetUp has to write the file before Start and register the prefab after it,
// because the catalogue belongs to the asset system that Start creates. A LogCapture made before
// the calls collects the lines that failing operations write.
class AddressablesManagerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        // The path is relative to the asset root, while the address in json puts "Assets/" in
        // front of the same path.
        WriteAsset("ZorvResources/Shop/free_gift.json", R"({"coins": 50})");
        Start(TempRoot());
        assets->Catalog().RegisterPrefab(popup, [] {
            auto root = GameObject::NewDetached("Popup");
            // A position other than zero shows what placement does to the prefab's own offset: a
            // loose instance loses it, a parented one keeps it as its local position.
            root->GetTransform().SetLocalPosition({1, 2, 3});
            return root;
        });
    }
    const std::string json = "Assets/ZorvResources/Shop/free_gift.json";
    const std::string popup = "Assets/ZorvResources/UI/Popup.prefab";
};

TEST_F(AddressablesManagerTest, LoadCompletesOnALaterFrameAndReleaseGivesTheReferenceBack) {
    auto task = AddressablesManager::Load<std::string>(json);
    EXPECT_FALSE(task.IsDone());
    Step(2);
    ASSERT_TRUE(task.IsDone());
    std::shared_ptr<std::string> text = task.Result();
    EXPECT_EQ(*text, R"({"coins": 50})");
    EXPECT_EQ(assets->ReferenceCount<std::string>(json), 1);
    // The release takes the loaded pointer, not the address. The count that drops from 1 to 0 is
    // the asset system's own; text still shares ownership of the string here.
    AddressablesManager::ReleaseAsset(text);
    EXPECT_EQ(assets->ReferenceCount<std::string>(json), 0);
    AddressablesManager::ReleaseAsset(std::shared_ptr<std::string>());  // null: nothing
}

TEST_F(AddressablesManagerTest, InstancesLandAtTheOriginOrUnderTheirParent) {
    GameObject& canvas = GameObject::Create("Canvas");
    // The parent stands away from the origin so that local and world positions differ: the child's
    // local (1, 2, 3) is (11, 2, 3) in the world.
    canvas.GetTransform().SetPosition({10, 0, 0});
    auto loose = AddressablesManager::InstantiateGameObject(popup);
    auto child = AddressablesManager::InstantiateGameObjectWithParent(popup, canvas.GetTransform());
    Step(2);
    Ref<GameObject> a = loose.Result(), b = child.Result();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(a->GetTransform().GetPosition(), engine::Vector3::Zero());
    EXPECT_EQ(b->GetParent(), &canvas);
    EXPECT_EQ(b->GetTransform().GetLocalPosition(), engine::Vector3(1, 2, 3));

    AddressablesManager::ReleaseInstance(a);
    // The frame lets the destruction take effect, after which the Ref tests false. Only b is left
    // to be counted below.
    Step();
    EXPECT_FALSE(a);
    AddressablesManager::ReleaseInstance(a);        // already destroyed: nothing
    AddressablesManager::ReleaseInstance(nullptr);  // none: nothing
    EXPECT_EQ(assets->InstanceCount(), 1u);
}

TEST_F(AddressablesManagerTest, ACancelledCallLogsItsPrefixAndRethrowsTheCancellation) {
    engine::CancellationTokenSource cts;
    // The token is cancelled before either call, so both operations meet the cancellation at their
    // start and not halfway through a load.
    cts.Cancel();
    engine::LogCapture log;
    auto load = AddressablesManager::Load<std::string>(json, cts.Token());
    auto make = AddressablesManager::InstantiateGameObject(popup, cts.Token());
    Step(2);
    EXPECT_THROW(load.Result(), engine::OperationCanceledException);
    EXPECT_THROW(make.Result(), engine::OperationCanceledException);
    // The space after the address ends the match there, so a longer address with the same
    // beginning would not count. The two prefixes differ: the load has no colon after "Error".
    EXPECT_EQ(log.Count("Load Error " + json + " "), 1u);
    EXPECT_EQ(log.Count("InstantiateGameObject Error: " + popup + " "), 1u);
    EXPECT_TRUE(log.Contains("canceled"));
    EXPECT_EQ(assets->InstanceCount(), 0u) << "a cancelled instantiation starts nothing";
    EXPECT_EQ(assets->ReferenceCount<std::string>(json), 0);
}

TEST_F(AddressablesManagerTest, AddressesOutsideTheCatalogueFailWithOneLine) {
    GameObject& parent = GameObject::Create("Parent");
    engine::LogCapture log;
    const std::string missing = "Assets/ZorvResources/Shop/none.json";
    auto a = AddressablesManager::Load<std::string>(missing);
    // An address with parent steps fails as any unknown address does, and the log shows it as it
    // was passed in, not shortened to a resolved path.
    auto b = AddressablesManager::Load<std::string>("Assets/ZorvResources/../../etc/passwd");
    auto c = AddressablesManager::InstantiateGameObjectWithParent("Assets/ZorvResources/UI/None.prefab",
                                                                  parent.GetTransform());
    Step(2);
    EXPECT_THROW(a.Result(), engine::AssetException);
    EXPECT_THROW(b.Result(), engine::AssetException);
    EXPECT_THROW(c.Result(), engine::AssetException);
    EXPECT_EQ(log.Count("Load Error " + missing + " "), 1u);
    EXPECT_EQ(log.Count("Load Error Assets/ZorvResources/../../etc/passwd "), 1u);
    EXPECT_EQ(log.Count("InstantiateGameObjectWithParent Error: Assets/ZorvResources/UI/None.prefab "), 1u);
}

TEST_F(AddressablesManagerTest, DynamicLoadingReadsJsonAndKeepsEachTextureOnce) {
    auto text = DynamicLoading::LoadJsonAsync(json);
    Step(2);
    EXPECT_EQ(text.Result(), R"({"coins": 50})");
    EXPECT_EQ(assets->ReferenceCount<std::string>(json), 0) << "the text asset is released";

    GameObject& holder = GameObject::Create("Holder");
    auto& loader = holder.AddComponent<DynamicLoading>();
    auto t1 = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    auto t2 = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 0));
    loader.Add(t1);
    // Clearing drops the oldest texture only while more than one is held: [t1] stays [t1]. The
    // repeated t1 and the null are then ignored, so adding t2 gives [t1, t2], and the second clear
    // leaves [t2].
    loader.ClearFirstTextTure();
    EXPECT_EQ(loader.TempObjects().size(), 1u) << "one cached texture stays";
    loader.Add(t1);
    loader.Add(nullptr);
    loader.Add(t2);
    ASSERT_EQ(loader.TempObjects().size(), 2u);
    loader.ClearFirstTextTure();
    ASSERT_EQ(loader.TempObjects().size(), 1u);
    EXPECT_EQ(loader.TempObjects()[0], t2);
    std::weak_ptr<engine::Texture> watch = t2;
    // The test gives up its own pointers first; otherwise t2 would stay alive whatever the cache
    // did, and the weak pointer could not show the release.
    t1.reset();
    t2.reset();
    engine::Destroy(holder);
    Step();
    EXPECT_TRUE(watch.expired()) << "the cache lets go of its textures with the holder";
}

}  // namespace
