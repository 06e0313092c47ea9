// Generated primitives, composed meshes and renderer bounds.
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Checks generated and composed meshes by recomputing geometry from their vertex, normal and index
// arrays, then checks the renderer and material that draw them. The shape cases run through one
// parameterised test, which walks the index array three entries at a time and derives a face
// normal from the corner positions. The builder tests start from the same primitives and apply a
// transform to each part before reading the built mesh. The later tests cover rejected indices,
// world bounds, and which edits to a material stay with one renderer.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
    bool convex;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Front faces wind clockwise seen from outside: the face normal (b - a) x (c - a) points away from the
// centre for convex shapes and agrees with the vertex normals for all.
TEST_P(PrimitiveTest, HasItsDocumentedSizeAndOutwardFaces) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Primitives::Create(c.type);
    // A fatal check, because with no triangles the loop below would not run and both counters
    // would pass at zero.
    ASSERT_GT(mesh->GetTriangleCount(), 0);
    Vector3 size = mesh->GetBounds().GetSize();
    EXPECT_NEAR(size.x, c.size.x, 1e-3);
    EXPECT_NEAR(size.y, c.size.y, 1e-3);
    EXPECT_NEAR(size.z, c.size.z, 1e-3);
    const auto& p = mesh->GetVertices();
    const auto& n = mesh->GetNormals();
    const auto& idx = mesh->GetIndices();
    int inward = 0, disagreeing = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vector3 a = p[idx[t]], b = p[idx[t + 1]], d = p[idx[t + 2]];
        Vector3 face = Vector3::Cross(b - a, d - a);
        // The cross product is twice the triangle's area, so this skips areas below about 5e-7,
        // where the direction is mostly rounding noise.
        if (face.SqrMagnitude() < 1e-12f) continue;  // a pole's degenerate sliver
        Vector3 centroid = (a + b + d) / 3;
        // Only the sign matters, so nothing is normalised. The test assumes a shape around the
        // origin: on the inner side of a torus, a point at x = 0.3 faces -x and gives a negative
        // product although it is correct, hence the convex flag.
        if (c.convex && Vector3::Dot(face, centroid) <= 0) ++inward;
        if (Vector3::Dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0) ++disagreeing;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(disagreeing, 0);
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Box, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::Cone, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::Torus, {1.4f, 0.4f, 1.4f}, false},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}, false}));

TEST(Primitives, ParseTypeKnowsTheTemplateNamesOnly) {
    EXPECT_EQ(Primitives::ParseType("capsule"), PrimitiveType::Capsule);
    EXPECT_EQ(Primitives::ParseType("torus"), PrimitiveType::Torus);
    // An unknown spelling gives a result that tests false, not a default shape, so callers have to
    // check it before use.
    EXPECT_FALSE(Primitives::ParseType("Box"));
    EXPECT_FALSE(Primitives::ParseType("pyramid"));
}

TEST(Primitives, RoundShapesGetTheSegmentsTheirSizeOnScreenNeeds) {
    // Pairs of radius in pixels and expected segments. Counts stay between 8 and 24, and a
    // negative radius gets the minimum. At 30 pixels a half-pixel error needs about 17.2 segments,
    // and the table expects the even count 18.
    const std::pair<float, int> table[] = {{0, 8}, {4, 8}, {25, 16}, {30, 18}, {45, 22}, {100, 24}, {-3, 8}};
    for (auto [pixels, segments] : table)
        EXPECT_EQ(Primitives::SegmentsForRadius(pixels), segments) << pixels;
    // Within half a pixel of the circle at every radius it serves below the cap.
    for (float r = 8; r < 55; r += 1) {
        const int n = Primitives::SegmentsForRadius(r);
        // The left side is the gap between the circle and the middle of a chord. For r = 30 and n
        // = 18 it is 30 * (1 - cos 10°), about 0.46 pixels.
        EXPECT_LE(r * (1 - std::cos(Mathf::PI / n)), 0.5f) << r;
    }
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Cone,
                               PrimitiveType::Capsule, PrimitiveType::Torus}) {
        const auto& coarse = Primitives::Shared(type, 10);
        // Compares the handles, not the geometry, so a second request has to return the very same
        // mesh.
        EXPECT_EQ(coarse, Primitives::Shared(type, 10)) << "one mesh per kind and count";
        EXPECT_LT(coarse->GetTriangleCount(), Primitives::Shared(type)->GetTriangleCount());
        EXPECT_EQ(Primitives::Shared(type, Primitives::DefaultSegments), Primitives::Shared(type));
        // Same size whatever the count: the extents along x and y are met by vertices at 0 and 90 degrees.
        EXPECT_NEAR(coarse->GetBounds().GetSize().y, Primitives::Shared(type)->GetBounds().GetSize().y,
                    1e-4f);
    }
    // A box has no round parts, so the segment count must not create a second mesh.
    EXPECT_EQ(Primitives::Shared(PrimitiveType::Box, 10), Primitives::Shared(PrimitiveType::Box));
}

TEST(MeshBuilder, ComposesPartsWithTheirOwnColoursAndPlaces) {
    auto box = Primitives::Box();
    auto ball = Primitives::Sphere(8, 6);
    MeshBuilder b;
    // The unit box becomes 2 wide and spans y from 0 to 1; the ball of diameter 1 sits on top,
    // from 1 to 2. Together they give the bounds checked below.
    b.Add(*box, Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::Identity(), {2, 1, 2}), {1, 0, 0, 1});
    b.Add(*ball, Matrix4x4::TRS({0, 1.5f, 0}, Quaternion::Identity(), Vector3::One()), {0, 0, 1, 1});
    auto mesh = b.Build("Toy");
    EXPECT_EQ(mesh->GetTriangleCount(), box->GetTriangleCount() + ball->GetTriangleCount());
    // First and last colours identify the parts only because vertices are appended in the order of
    // the Add calls.
    EXPECT_EQ(mesh->GetColors().front(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->GetColors().back(), (Color{0, 0, 1, 1}));
    Bounds bounds = mesh->GetBounds();
    EXPECT_NEAR(bounds.GetMin().y, 0, 1e-4);
    EXPECT_NEAR(bounds.GetMax().y, 2, 1e-4);
    EXPECT_NEAR(bounds.GetSize().x, 2, 1e-4);
}

TEST(MeshBuilder, AMirroredPartKeepsOutwardFaces) {
    auto box = Primitives::Box();
    MeshBuilder b;
    // A negative scale on one axis reverses the winding of every triangle, so the builder has to
    // swap two corners as well as transform the positions and normals.
    b.Add(*box, Matrix4x4::TRS({}, Quaternion::Identity(), {-1, 1, 1}));
    auto mesh = b.Build("Mirrored");
    const auto& p = mesh->GetVertices();
    const auto& idx = mesh->GetIndices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        Vector3 a = p[idx[t]], c1 = p[idx[t + 1]], c2 = p[idx[t + 2]];
        EXPECT_GT(Vector3::Dot(Vector3::Cross(c1 - a, c2 - a), (a + c1 + c2) / 3), 0) << "triangle " << t / 3;
        // On a box centred at the origin, a corner such as (0.5, 0.5, 0.5) with normal (1, 0, 0)
        // gives 0.5; a normal left unmirrored on the x faces would give a negative value.
        EXPECT_GT(Vector3::Dot(mesh->GetNormals()[idx[t]], a), 0);
    }
}

TEST(Mesh, DropsTrianglesThatIndexPastTheVerticesWithALogLine) {
    LogCapture log;
    Mesh m("Bad");
    // Of the seven indices, 0 1 2 is valid, 0 2 7 reaches past three vertices, and the final 1 is
    // an incomplete triangle, so one triangle remains. The empty arrays test that normals and
    // colours are still filled in per vertex.
    m.SetData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {}, {0, 1, 2, 0, 2, 7, 1});
    EXPECT_EQ(m.GetTriangleCount(), 1);
    EXPECT_TRUE(log.Contains("Mesh 'Bad'"));
    EXPECT_EQ(m.GetColors().size(), 3u);
    EXPECT_EQ(m.GetNormals().size(), 3u);
}

TEST(MeshRenderer, BoundsFollowTheTransformAndMaterialCopiesStayLocal) {
    ManualClock clock;
    // The loop refers to the clock and the scene manager to the loop, so this declaration order
    // also makes them be destroyed in the reverse, dependent-first order.
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    scenes.RegisterScene("S", [](Scene&) {});
    scenes.LoadSceneImmediate("S");
    GameObject& g = GameObject::Create("Obj");
    g.GetTransform().SetPosition({3, 1, 0});
    g.GetTransform().SetLocalScale({2, 1, 1});
    g.GetTransform().SetEulerAngles({0, 90, 0});
    auto& r = g.AddComponent<MeshRenderer>();
    r.SetMesh(Primitives::Shared(PrimitiveType::Box));
    Bounds b = r.GetBounds();
    EXPECT_NEAR(b.center.x, 3, 1e-4);
    EXPECT_NEAR(b.GetSize().x, 1, 1e-4);  // the long side turned onto z
    EXPECT_NEAR(b.GetSize().z, 2, 1e-4);

    auto shared = Material::Create({1, 1, 1, 1});
    r.SetSharedMaterial(shared);
    // The copy is made before the first GetMaterial call, while the renderer still uses the shared
    // material, so both start from the same one.
    GameObject& copy = scenes.Instantiate(g);
    // GetMaterial gives this renderer its own material on access, so the new queue does not reach
    // the shared one. Code that means to change every user has to edit the shared material
    // instead.
    r.GetMaterial().SetRenderQueue(3000);
    EXPECT_EQ(shared->GetRenderQueue(), Material::QueueGeometry);
    auto* other = copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(other->GetSharedMaterial(), shared);
    other->GetMaterial().SetColor({0, 0, 0, 1});
    EXPECT_EQ(r.GetMaterial().GetColor(), (Color{1, 1, 1, 1}));
}

TEST(Material, EmissionNeedsTheKeywordAndOnlyLitMaterialsHaveIt) {
    auto lit = Material::Create();
    EXPECT_TRUE(lit->HasProperty("_EmissionColor"));
    // Storing the colour does not switch emission on; that is a separate step through the keyword.
    lit->SetColor("_EmissionColor", {60 / 255.f, 60 / 255.f, 60 / 255.f, 1});
    EXPECT_FALSE(lit->IsEmissionEnabled());
    lit->EnableKeyword("_EMISSION");
    EXPECT_TRUE(lit->IsKeywordEnabled("_EMISSION"));
    auto unlit = Material::Create(Color::White(), ShadingModel::Unlit);
    EXPECT_FALSE(unlit->HasProperty("_EmissionColor"));
    LogCapture log;
    // Setting a property the material lacks is reported in the log, and the capture must already
    // exist to see it.
    unlit->SetColor("_Glow", Color::Red());
    EXPECT_TRUE(log.Contains("no colour property '_Glow'"));
}

}  // namespace
}  // namespace engine
