// Every shipped level record and object template, loaded through the asset system as the game loads them,
// checked against what the level session and the board rely on without guards of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/TaskScheduler.h"
#include "game/gameplay/ObjectTemplateLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Loads the shipped level records and object templates through the asset system and checks the
// values and parts that the game takes for granted. The fixture sets up a frame loop, a task
// scheduler and an empty scene, and Await runs frames until a load is done. Level records are
// copied out and released at once, while a template is released after its mesh and hull have been
// checked. Object types come from the folders on disk, so levels and templates are checked against
// each other and not against a fixed list.
const fs::path assetRoot = fs::path(ZORV_SOURCE_DIR) / "assets";
const std::set<std::string> specialTypes = {"clock",       "bomb",         "crown_blue",
                                            "crown_green", "crown_purple", "crown_red"};
const std::set<std::string> rewardTypes = {
    "None",         "Gold",      "Item",           "Boost_Magnet",    "Boost_Undo",
    "Boost_Freeze", "Boost_Fan", "Boost_Airplane", "Boost_MegaClock", "InfinityLifeTime",
    "Life",         "X2_Crown"};

// Indexes start at 0 and file names at 1: index 0 is "Level 1.asset" and index 200 is "Level
// 201.asset".
std::string LevelAddress(int index) {
    return "Assets/ZorvResources/Levels/Normal/Level " + std::to_string(index + 1) + ".asset";
}

// Gathers the type names of one folder from its .prefab files, without going into subfolders.
// "apple.prefab" would give "apple", the same spelling a level record must use in its icon field.
std::set<std::string> TypesIn(const char* folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(assetRoot / folder))
        if (e.path().extension() == ".prefab") out.insert(e.path().stem().string());
    return out;
}

// The members are declared in the order they depend on each other: the loop holds the clock, the
// scenes hold the loop, and the asset system is made last from the scenes. C++ destroys them in
// reverse, so the asset system goes first, while the scenes it was given still exist.
class ContentTest : public ::testing::Test {
  protected:
    ContentTest() {
        scheduler.Install(loop);
        scenes.RegisterScene("Content", [](Scene&) {});
        scenes.LoadSceneImmediate("Content");
        ObjectTemplateLoader::Register();
        assets = std::make_unique<AssetSystem>(scenes, assetRoot);
    }

    template <typename T>
    T Await(Task<T> task) {
        // Turns a load spread over frames into a plain value. Ten frames are the limit, so a load
        // that never finishes shows up as a failed check and not as an endless loop.
        for (int i = 0; i < 10 && !task.IsDone(); ++i) loop.RunFrame();
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }

    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    TaskScheduler scheduler;
    SceneManager scenes{loop};
    std::unique_ptr<AssetSystem> assets;
};

}  // namespace

TEST_F(ContentTest, EveryLevelRecordHoldsWhatTheSessionAssumes) {
    const std::set<std::string> objectTypes = TypesIn("ZorvResources/ObjectPrefabs/Object");
    const std::set<std::string> specialTemplates = TypesIn("ZorvResources/SpecialItem/Object");
    // The smallest slot count starts at 7, the most a level may have, so it ends below 7 just when
    // some level has fewer.
    int most = 0, hardCount = 0, rewardCount = 0, minSlots = 7;
    for (int index = 0; index < 201; ++index) {
        SCOPED_TRACE(LevelAddress(index));
        // The star makes a copy of the record, so the asset can be released on the next line while
        // the checks go on with the copy.
        nlohmann::json level = *Await(AssetSystem::LoadAsync<nlohmann::json>(LevelAddress(index)));
        assets->Release<nlohmann::json>(LevelAddress(index));

        EXPECT_EQ(level.at("levelIndex").get<int>(), index);
        EXPECT_GT(level.at("countdownTime").get<int>(), 0);
        int two = level.at("secTwoStar").get<int>(), three = level.at("secThreeStar").get<int>();
        // Both thresholds must lie from 1 to 100 and differ, with the two-star one lower: 40 and
        // 70 pass, 70 and 70 do not.
        EXPECT_TRUE(two >= 1 && two <= 100 && three >= 1 && three <= 100 && two < three)
            << two << " " << three;
        int slots = level.at("totalPlaneBox").get<int>();
        EXPECT_TRUE(slots >= 3 && slots <= 7) << slots;
        minSlots = std::min(minSlots, slots);
        hardCount += level.at("isHard").get<bool>() ? 1 : 0;

        // Goal and trash entries: a template each, counts already multiples of three (0 would become 9),
        // no type twice, at most one quest goal.
        std::set<std::string> seen;
        int quests = 0, objects = 0;
        ASSERT_FALSE(level.at("targetObject").empty());
        for (const char* list : {"targetObject", "trashObjects"})
            for (const auto& entry : level.at(list)) {
                std::string type = entry.at("icon").get<std::string>();
                int count = entry.at("count").get<int>();
                EXPECT_TRUE(objectTypes.contains(type)) << type;
                EXPECT_TRUE(seen.insert(type).second) << "type listed twice: " << type;
                // Zero needs its own test because 0 % 3 is 0 and would pass as a multiple of
                // three.
                EXPECT_TRUE(count > 0 && count % 3 == 0) << type << " x" << count;
                if (entry.at("IsQuestObject").get<bool>()) ++quests;
                objects += count;
            }
        // Quest entries are counted over both lists, and the loop after this allows none among the
        // trash, so a level's single quest object can only be a goal.
        EXPECT_LE(quests, 1);
        for (const auto& trash : level.at("trashObjects"))
            EXPECT_FALSE(trash.at("IsQuestObject").get<bool>());
        most = std::max(most, objects);
        for (const auto& entry : level.at("specialObjects")) {
            std::string type = entry.at("icon").get<std::string>();
            // The type must be both a known special and a template on disk, since either could be
            // changed without the other.
            EXPECT_TRUE(specialTypes.contains(type) && specialTemplates.contains(type)) << type;
            EXPECT_GT(entry.at("count").get<int>(), 0);
        }
        for (const auto& reward : level.at("rewardItems")) {
            std::string type = reward.at("icon").get<std::string>();
            EXPECT_TRUE(rewardTypes.contains(type)) << type;
            EXPECT_GT(reward.at("count").get<int>(), 0);
            std::string contact = reward.at("contact").get<std::string>();
            EXPECT_TRUE(contact.empty() || contact == "s") << contact;
        }
        // Counts levels that give a reward, not the rewards themselves: a level with three entries
        // adds 1.
        rewardCount += level.at("rewardItems").empty() ? 0 : 1;
    }
    // The curve's ends: the biggest level is about two hundred objects; hard levels, rewards and fewer slots
    // all occur.
    EXPECT_TRUE(most >= 180 && most <= 210) << most;
    EXPECT_GE(hardCount, 20);
    EXPECT_GE(rewardCount, 40);
    EXPECT_LT(minSlots, 7);
    // The loop above covers 201 records. A new level 202 fails here until the loop's bound is
    // raised, so added levels cannot go unchecked.
    EXPECT_FALSE(fs::exists(assetRoot / "ZorvResources/Levels/Normal/Level 202.asset"));
}

TEST_F(ContentTest, TutorialLevelsCarryWhatTheirTutorialsTouch) {
    // Returns a copy of the record, so a test can hold several levels after their assets are
    // released. It takes the index, one less than the level number: load(7) is level 8.
    auto load = [&](int index) {
        nlohmann::json level = *Await(AssetSystem::LoadAsync<nlohmann::json>(LevelAddress(index)));
        assets->Release<nlohmann::json>(LevelAddress(index));
        return level;
    };
    auto hasSpecial = [](const nlohmann::json& level, const char* type) {
        for (const auto& e : level.at("specialObjects"))
            if (e.at("icon") == type) return true;
        return false;
    };
    // Level 1's tutorial blocks listed objects only, so its board holds goal objects alone.
    nlohmann::json first = load(0);
    EXPECT_TRUE(first.at("trashObjects").empty());
    EXPECT_TRUE(first.at("specialObjects").empty());
    EXPECT_GE(first.at("targetObject").size(), 2u);
    // The bomb tutorial (level 8) needs a bomb and filler for its rockets; the clock tutorial (level 18) a
    // clock.
    nlohmann::json bombLevel = load(7);
    EXPECT_TRUE(hasSpecial(bombLevel, "bomb"));
    EXPECT_FALSE(bombLevel.at("trashObjects").empty());
    EXPECT_TRUE(hasSpecial(load(17), "clock"));
}

TEST_F(ContentTest, EveryTemplateLoadsWithMeshColliderAndBoardSize) {
    std::vector<std::string> addresses;
    for (const std::string& type : TypesIn("ZorvResources/ObjectPrefabs/Object"))
        addresses.push_back("Assets/ZorvResources/ObjectPrefabs/Object/" + type + ".prefab");
    // Checked before the specials are added, so that a nearly empty folder cannot pass with the
    // loop below having little to look at.
    EXPECT_GE(addresses.size(), 40u);
    // The specials come from the fixed list and not from the folder, so a missing file becomes an
    // address that fails to load instead of going unnoticed.
    for (const std::string& type : specialTypes)
        addresses.push_back("Assets/ZorvResources/SpecialItem/Object/" + type + ".prefab");

    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        std::shared_ptr<GameObject> root = Await(AssetSystem::LoadAsync<GameObject>(address));
        ASSERT_TRUE(root);
        std::string type = fs::path(address).stem().string();
        EXPECT_EQ(root->GetName(), type);
        // The checks on pointers and children stop the test, because the lines after them
        // dereference what was found.
        ASSERT_NE(root->GetComponent<Rigidbody>(), nullptr);
        ASSERT_FALSE(root->Children().empty());
        const GameObject& body = *root->Children().front();
        EXPECT_EQ(body.GetName(), "body");
        const MeshRenderer* renderer = body.GetComponent<MeshRenderer>();
        const MeshCollider* collider = body.GetComponent<MeshCollider>();
        ASSERT_TRUE(renderer && renderer->GetMesh() && collider);

        const Mesh& mesh = *renderer->GetMesh();
        EXPECT_GT(mesh.GetTriangleCount(), 0);
        // The colours come from the parts: a template left white lost them.
        bool coloured = std::any_of(mesh.GetColors().begin(), mesh.GetColors().end(),
                                    [](const Color& c) { return c.r < 0.95f || c.g < 0.95f || c.b < 0.95f; });
        // One vertex with one channel under 0.95 is enough, so a mostly white object still counts
        // as coloured.
        EXPECT_TRUE(coloured);

        // About 0.5 to 0.7 world units across, centred on the body (the centre of mass sits inside).
        Vector3 size = mesh.GetBounds().GetSize();
        // The longest side is what must fit the range, so a flat or thin object may be far smaller
        // along its other axes.
        float largest = std::max({size.x, size.y, size.z});
        EXPECT_TRUE(largest >= 0.5f && largest <= 0.72f) << largest;
        EXPECT_LT(mesh.GetBounds().center.Magnitude(), 0.01f);

        // The hull: enough points for a solid, bounded in number, every one inside the mesh's box.
        const std::vector<Vector3>& hull = collider->GetPoints();
        EXPECT_GE(hull.size(), 4u);
        EXPECT_LE(hull.size(), static_cast<std::size_t>(ObjectTemplateLoader::MaxHullPoints));
        Bounds box = mesh.GetBounds();
        // Hull points may lie right on the faces of the box, where rounding could put them just
        // outside, so the box is grown by 0.0001 first.
        box.extents = box.extents + Vector3{1e-4f, 1e-4f, 1e-4f};
        for (const Vector3& p : hull) EXPECT_TRUE(box.Contains(p));
        // The mesh and hull above are references into the template, so its release comes after the
        // last check that reads them.
        assets->ReleaseAsset(root);
    }
}
