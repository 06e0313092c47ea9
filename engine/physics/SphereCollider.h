/*
 * Holds a sphere's centre and radius and turns them into one backend shape on request. Both
 * setters call MarkShapeChanged, since a shape already built holds the old numbers.
 */
#pragma once
// A sphere collider of radius around center. Owned by its GameObject.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    Vector3 GetCenter() const { return center; }
    void SetCenter(const Vector3& value) {
        center = value;
        MarkShapeChanged();
    }
    float GetRadius() const { return radius; }
    void SetRadius(float value) {
        radius = value;
        MarkShapeChanged();
    }

    // Adds to out without clearing it, so shapes already there stay.
    void AppendShapes(std::vector<ColliderShape>& out) const override {
        out.push_back({.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius});
    }

  private:
    Vector3 center;
    float radius = 0.5f;
};

}  // namespace engine
