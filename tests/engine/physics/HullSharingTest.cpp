// Bodies of one object type at one scale share one hull shape; a new scale or shape builds its own, and a
// hull no body holds any more is built again when it comes back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BulletBackend.h"
#include "engine/physics/ColliderShape.h"

namespace engine::test {
namespace {

std::vector<ColliderShape> Hull(float half) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    return {ColliderShape{.kind = ColliderShape::Kind::ConvexHull, .points = corners}};
}

TEST(HullSharing, BodiesWithTheSameHullPointsShareOneShape) {
    BulletBackend backend(PhysicsSettings{});
    std::vector<BodyId> bodies;
    for (int i = 0; i < 5; ++i) {
        bodies.push_back(backend.CreateBody(BodyDef{.position = {static_cast<float>(i), 1, 0}}));
        backend.SetShape(bodies.back(), Hull(0.3f));
        backend.SetContacts(bodies.back(), BodyContacts::All);
    }
    EXPECT_EQ(backend.HullShapesBuilt(), 1);

    backend.SetShape(bodies[0], Hull(0.2f));  // the same type on its way to the bar, smaller
    EXPECT_EQ(backend.HullShapesBuilt(), 2);
    backend.SetShape(bodies[1], Hull(0.2f));
    EXPECT_EQ(backend.HullShapesBuilt(), 2);

    // Shared shapes still collide each on its own: the pile falls onto a floor and rests on it.
    const BodyId floor = backend.CreateBody(BodyDef{.isStatic = true});
    const std::vector<ColliderShape> board{
        ColliderShape{.kind = ColliderShape::Kind::Box, .size = {20, 0.2f, 20}}};
    backend.SetShape(floor, board);
    backend.SetContacts(floor, BodyContacts::All);
    for (int i = 0; i < 240; ++i) backend.Step(1.0f / 60);
    for (std::size_t i = 2; i < bodies.size(); ++i)
        EXPECT_NEAR(backend.GetPosition(bodies[i]).y, 0.4f, 0.05f);

    for (BodyId id : bodies) backend.DestroyBody(id);
    const BodyId again = backend.CreateBody(BodyDef{});
    backend.SetShape(again, Hull(0.3f));
    EXPECT_EQ(backend.HullShapesBuilt(), 3) << "a hull nobody held is built anew";
}

}  // namespace
}  // namespace engine::test
