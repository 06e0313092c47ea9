// The template decoder: the structure the board spawns from, the shared mesh, sizes and malformed files.
#include "game/gameplay/ObjectTemplateLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/AssetException.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class ObjectTemplateLoaderTest : public ::testing::Test {
  protected:
    // Runs before each test body, so a scene is loaded ahead of any Decode call. Its callback can
    // stay empty because the tests look only at the objects Decode returns.
    ObjectTemplateLoaderTest() {
        scenes.RegisterScene("Test", [](Scene&) {});
        scenes.LoadSceneImmediate("Test");
    }

    // Builds the asset in memory, so no test depends on a file on disk. The name goes into both
    // fields: b.name becomes the root's name, and the address is what a decoding error has to
    // quote. Passing different text under one name imitates a template file that was edited.
    static AssetBytes Bytes(const std::string& text, const std::string& name = "widget") {
        AssetBytes b;
        b.address = "Assets/ZorvResources/ObjectPrefabs/Object/" + name + ".prefab";
        b.name = name;
        b.data.assign(text.begin(), text.end());
        return b;
    }

    // Declaration order matters: the loop holds the clock and the scene manager takes the loop, so
    // each must be constructed after the one it depends on.
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
};

// The box spans x from 4 to 6 and the unit sphere from 6 to 7. They touch without overlapping, so
// the leftmost vertex belongs to the box and the rightmost to the sphere.
const char* twoParts = R"({"size": 0.6, "mass": 2,
    "parts": [{"shape": "box", "color": "#FF0000", "position": [5, 0, 0], "scale": [2, 1, 1]},
              {"shape": "sphere", "color": "#00FF00", "position": [6.5, 0, 0]}]})";

// The mesh hangs on the root's first child, not on the root. The pointers are not checked, so the
// root must have a child with a MeshRenderer.
MeshRenderer& Renderer(const GameObject& root) {
    return *root.Children().front()->GetComponent<MeshRenderer>();
}

}  // namespace

TEST_F(ObjectTemplateLoaderTest, ComposesPartsIntoOneCentredMeshScaledToSize) {
    std::shared_ptr<GameObject> root = ObjectTemplateLoader::Decode(Bytes(twoParts));
    EXPECT_EQ(root->GetName(), "widget");
    ASSERT_NE(root->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(root->GetComponent<Rigidbody>()->GetMass(), 2.0f);
    const Mesh& mesh = *Renderer(*root).GetMesh();
    // Authored from x = 4 to 7 (3 across): scaled by 0.2 and centred.
    EXPECT_NEAR(mesh.GetBounds().GetSize().x, 0.6f, 1e-4f);
    // The one factor of 0.2 applies to every axis: the parts are 1 high, so y becomes 0.2 while
    // the longest side becomes 0.6.
    EXPECT_NEAR(mesh.GetBounds().GetSize().y, 0.2f, 1e-4f);
    EXPECT_NEAR(mesh.GetBounds().center.Magnitude(), 0.0f, 1e-4f);
    // Each part keeps its colour in the vertices: the box's red on the left, the sphere's green on the right.
    const auto& v = mesh.GetVertices();
    const auto& c = mesh.GetColors();
    // An assertion that stops the test, because the indices found in the vertices are used on the
    // colours below.
    ASSERT_EQ(v.size(), c.size());
    // Subtracting begin() turns the iterator into an index that picks the same vertex out of both
    // arrays.
    auto leftmost =
        std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; }) - v.begin();
    auto rightmost =
        std::max_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; }) - v.begin();
    EXPECT_FLOAT_EQ(c[leftmost].r, 1.0f);
    EXPECT_FLOAT_EQ(c[leftmost].g, 0.0f);
    EXPECT_FLOAT_EQ(c[rightmost].g, 1.0f);
    EXPECT_FLOAT_EQ(c[rightmost].r, 0.0f);
}

TEST_F(ObjectTemplateLoaderTest, LoadsOfOneTypeShareOneMeshAndAChangedFileGetsItsOwn) {
    std::shared_ptr<GameObject> a = ObjectTemplateLoader::Decode(Bytes(twoParts));
    std::shared_ptr<GameObject> b = ObjectTemplateLoader::Decode(Bytes(twoParts));
    // Compares identity, not content: two equal meshes built separately would fail here.
    EXPECT_EQ(Renderer(*a).GetMesh(), Renderer(*b).GetMesh());
    EXPECT_EQ(Renderer(*a).GetSharedMaterial(), Renderer(*b).GetSharedMaterial());
    // The name is still "widget" and only the text differs, so a cache keyed by name alone would
    // hand back the old mesh.
    std::shared_ptr<GameObject> changed =
        ObjectTemplateLoader::Decode(Bytes(R"({"parts": [{"shape": "cone"}]})"));
    EXPECT_NE(Renderer(*changed).GetMesh(), Renderer(*a).GetMesh());
    EXPECT_NEAR(Renderer(*changed).GetMesh()->GetBounds().GetSize().y, 1.0f, 1e-4f);  // no size: as authored
}

TEST_F(ObjectTemplateLoaderTest, SmallObjectsAreDrawnWithFewerTrianglesThanLargeOnes) {
    // The cylinder stands on top of the sphere and makes y the longest side, which is the one that
    // size sets. That is why the check in the lambda measures y.
    const char* parts = R"("parts": [{"shape": "sphere"}, {"shape": "cylinder", "position": [0, 1, 0],
                                      "scale": [0.3, 0.3, 0.3]}])";
    // The size is passed as text so that the JSON and the expected height come from the same
    // literal. Each call uses its own name, which keeps the three templates apart.
    auto triangles = [&](const char* size, const char* name) {
        const std::string text = std::string("{\"size\": ") + size + ", " + parts + "}";
        std::shared_ptr<GameObject> root = ObjectTemplateLoader::Decode(Bytes(text, name));
        const Mesh& mesh = *Renderer(*root).GetMesh();
        EXPECT_NEAR(mesh.GetBounds().GetSize().y, std::stof(size), 1e-4f) << "the size is kept exactly";
        return mesh.GetTriangleCount();
    };
    const int tiny = triangles("0.15", "tiny"), usual = triangles("0.6", "usual"),
              huge = triangles("20", "huge");
    EXPECT_LT(tiny, usual);
    EXPECT_LT(usual, huge);
    // Never more than the primitives' full tessellation.
    const int full = Primitives::Shared(PrimitiveType::Sphere)->GetTriangleCount() +
                     Primitives::Shared(PrimitiveType::Cylinder)->GetTriangleCount();
    // Equality is stronger than a ceiling: at size 20 nothing is left out, and the count is
    // exactly that of the two shared primitives together.
    EXPECT_EQ(huge, full);
}

TEST_F(ObjectTemplateLoaderTest, ExplicitColliderPointsFollowTheMeshsScaleAndCentre) {
    std::shared_ptr<GameObject> root = ObjectTemplateLoader::Decode(Bytes(R"({"size": 1,
        "parts": [{"shape": "box", "position": [10, 0, 0], "scale": [2, 2, 2]}],
        "collider": {"points": [[9, -1, -1], [11, -1, -1], [10, 1, -1], [10, 0, 1]]}})"));
    // The box runs from 9 to 11 in x, so it is scaled by 0.5 around x = 10. The point (9, -1, -1)
    // moves to (-1, -1, -1) and then to (-0.5, -0.5, -0.5). Points left in authored coordinates
    // would sit far away from the drawn mesh.
    std::vector<Vector3> points = root->Children().front()->GetComponent<MeshCollider>()->GetPoints();
    ASSERT_EQ(points.size(), 4u);
    // Each point is searched for in the whole list, since the test makes no demand on the
    // collider's order, and a small tolerance absorbs the float arithmetic.
    for (Vector3 expected : {Vector3{-0.5f, -0.5f, -0.5f}, Vector3{0.5f, -0.5f, -0.5f},
                             Vector3{0, 0.5f, -0.5f}, Vector3{0, 0, 0.5f}}) {
        bool found = std::any_of(points.begin(), points.end(),
                                 [&](const Vector3& p) { return (p - expected).Magnitude() < 1e-4f; });
        EXPECT_TRUE(found) << expected.x << " " << expected.y << " " << expected.z;
    }
}

TEST_F(ObjectTemplateLoaderTest, AStoredHullIsTakenAsItStands) {
    // A box whose stored hull is a tetrahedron: the collider is the tetrahedron, nothing is recomputed.
    std::shared_ptr<GameObject> root = ObjectTemplateLoader::Decode(Bytes(R"({"size": 1,
        "hull": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0, 0.5, -0.5], [0, 0, 0.5]],
        "parts": [{"shape": "box"}]})"));
    const std::vector<Vector3>& points = root->Children().front()->GetComponent<MeshCollider>()->GetPoints();
    // Four points tell the stored tetrahedron from a hull computed out of the box, which would
    // have eight corners.
    ASSERT_EQ(points.size(), 4u);
    // Index and value are compared exactly, so the stored points must arrive unrounded and in file
    // order.
    EXPECT_EQ(points[2], (Vector3{0, 0.5f, -0.5f}));
    // One point is too few for Decode, which wants 4 to 32, yet ComputeHull accepts the file
    // because it works from the parts alone and returns the box's eight corners.
    EXPECT_EQ(ObjectTemplateLoader::ComputeHull(Bytes(R"({"size": 1, "hull": [[0, 0, 0]],
        "parts": [{"shape": "box"}]})"))
                  .size(),
              8u)
        << "the generator's own computation ignores what the file stores";
}

// Each text breaks one rule, and the decoder must answer with an AssetException. The value 1e39 is
// above the largest float, about 3.4e38, whereas 1e20 fits a float and is refused by a range limit
// alone. Both kinds stay in the table because a check for overflow would miss the second.
TEST_F(ObjectTemplateLoaderTest, MalformedFilesFailNamingTheAddressAndTheFault) {
    struct Case {
        const char* text;
        // A fragment of the expected message, not the whole of it, so the wording around it can
        // change freely.
        const char* fault;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"parts": []})", "lists no primitive"},
        {R"({"parts": [{"shape": "teapot"}]})", "unknown shape \"teapot\""},
        {R"({"parts": [{"shape": "quad"}]})", "unknown shape \"quad\""},
        {R"({"parts": [{"shape": "box", "color": "red"}]})", "is not \"#RRGGBB\""},
        {R"({"parts": [{"shape": "box", "scale": [1, 2]}]})", "\"scale\" must be an array of three numbers"},
        {R"({"size": -1, "parts": [{"shape": "box"}]})", "\"size\" must be a positive number"},
        {R"({"parts": [{"shape": "box"}], "collider": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]}})",
         "at least four distinct points"},
        {R"({"parts": [{"shape": "box"}], "collider": "sphere"})", "\"collider\" must be"},
        {R"({"parts": [{"shape": "box"}], "mass": 0})", "\"mass\" must be positive"},
        // Numbers beyond float range or any sensible template (they used to crash the hull computation).
        {R"({"parts": [{"shape": "box", "scale": [1, 1e39, 1]}]})", "a \"scale\" value is 1e+39, outside"},
        {R"({"parts": [{"shape": "box", "rotation": [0, 1e39, 0]}]})", "a \"rotation\" value is 1e+39"},
        {R"({"parts": [{"shape": "box", "rotation": [0, 1e20, 0]}]})", "a \"rotation\" value is 1e+20"},
        {R"({"parts": [{"shape": "box", "position": [-1e39, 0, 0]}]})", "a \"position\" value is -1e+39"},
        {R"({"size": 1e39, "parts": [{"shape": "box"}]})", "\"size\" is 1e+39"},
        {R"({"parts": [{"shape": "box"}], "mass": 1e39})", "\"mass\" is 1e+39"},
        {R"({"parts": [{"shape": "box"}], "mass": "heavy"})", "\"mass\" must be a number"},
        {R"({"parts": [{"shape": "box"}], "collider": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1e39]]}})",
         "a collider point's coordinate is 1e+39"},
        {R"({"parts": [{"shape": "box"}], "hull": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]})",
         "\"hull\" must list 4 to 32 points"},
        {R"({"parts": [{"shape": "box"}], "hull": {"points": []}})", "\"hull\" must list 4 to 32 points"},
        {R"({"parts": [{"shape": "box"}], "hull": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 1]]})",
         "a \"hull\" point is not [x, y, z]"},
        {R"({"parts": [{"shape": "box"}], "hull": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1e39]]})",
         "a \"hull\" point's coordinate is 1e+39"},
    };
    for (const Case& c : cases) {
        // Adds the JSON text to any failure below, which would otherwise not show which row it
        // came from.
        SCOPED_TRACE(c.text);
        try {
            ObjectTemplateLoader::Decode(Bytes(c.text, "broken"));
            // Reached only when Decode returned normally. It records the failure without leaving
            // the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "decoded";
        } catch (const AssetException& e) {
            std::string message = e.what();
            // The full address must appear, not just the name, so that whoever reads the message
            // can find the template.
            EXPECT_NE(message.find("Assets/ZorvResources/ObjectPrefabs/Object/broken.prefab"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}
