// The hull generator: the shipped templates carry the hulls their parts give, and a load takes a stored hull
// point for point as the loader would have computed it.
#include "tools/hulls/TemplateHull.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/ObjectTemplateLoader.h"
#include "tools/common/ObjectTemplateFiles.h"

namespace {

engine::AssetBytes Bytes(const std::string& text) {
    engine::AssetBytes b;
    b.address = "Assets/ZorvResources/ObjectPrefabs/Object/pear.prefab";
    b.name = "pear";
    b.data.assign(text.begin(), text.end());
    return b;
}

// The template loader needs a scene to build in.
class TemplateHull : public ::testing::Test {
  protected:
    TemplateHull() {
        scenes.RegisterScene("Test", [](engine::Scene&) {});
        scenes.LoadSceneImmediate("Test");
    }

    // The collider points a load gives, and those the loader computes from the parts: equal, point for point.
    static void ExpectLoadedHullIsComputedHull(const engine::AssetBytes& bytes) {
        const std::vector<engine::Vector3> computed = ObjectTemplateLoader::ComputeHull(bytes);
        std::shared_ptr<engine::GameObject> root = ObjectTemplateLoader::Decode(bytes);
        const std::vector<engine::Vector3>& loaded =
            root->Children().front()->GetComponent<engine::MeshCollider>()->GetPoints();
        ASSERT_EQ(loaded.size(), computed.size());
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            EXPECT_EQ(loaded[i].x, computed[i].x) << i;
            EXPECT_EQ(loaded[i].y, computed[i].y) << i;
            EXPECT_EQ(loaded[i].z, computed[i].z) << i;
        }
    }

    engine::ManualClock clock{1.0 / 60.0};
    engine::FrameLoop loop{clock};
    engine::SceneManager scenes{loop};
};

// Round parts, so the mesh has hundreds of hull vertices to reduce.
const char* pear = R"({
  "size": 0.6,
  "collider": "hull",
  "parts": [
    {"shape": "sphere", "color": "#9CCC3C", "scale": [1.0, 0.9, 1.0]},
    {"shape": "sphere", "color": "#9CCC3C", "position": [0.0, 0.55, 0.0], "scale": [0.6, 0.7, 0.6]}
  ]
}
)";

}  // namespace

TEST_F(TemplateHull, EveryShippedTemplateStoresTheHullItsPartsGive) {
    const auto templates = tools::FindObjectTemplates(std::filesystem::path(ZORV_SOURCE_DIR) / "assets");
    EXPECT_GE(templates.size(), 40u);
    for (const tools::ObjectTemplateFile& t : templates) {
        SCOPED_TRACE(t.address);
        const engine::AssetBytes bytes = t.Read();
        EXPECT_EQ(tools::WithComputedHull(bytes), bytes.Text()) << "a stale hull: run zorv_hull_generator";
        ExpectLoadedHullIsComputedHull(bytes);
    }
}

TEST_F(TemplateHull, ALoadTakesTheStoredHullPointForPointAndARunAgainChangesNothing) {
    const std::string once = tools::WithComputedHull(Bytes(pear));
    EXPECT_EQ(tools::WithComputedHull(Bytes(once)), once);
    // A stale line (a template whose parts changed since) is replaced, not kept beside the new one.
    std::string stale = once;
    stale.insert(stale.find('\n') + 1, "  \"hull\": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]],\n");
    EXPECT_EQ(tools::WithComputedHull(Bytes(stale)), once);
    EXPECT_GT(ObjectTemplateLoader::ComputeHull(Bytes(pear)).size(), 8u);
    ExpectLoadedHullIsComputedHull(Bytes(once));
}
