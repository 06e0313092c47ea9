#pragma once
// A box collider: size is the full extent along each local axis, centred at center. Owned by its GameObject.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    Vector3 GetCenter() const { return center; }
    void SetCenter(const Vector3& value) {
        center = value;
        MarkShapeChanged();
    }
    Vector3 GetSize() const { return size; }
    void SetSize(const Vector3& value) {
        size = value;
        MarkShapeChanged();
    }

    void AppendShapes(std::vector<ColliderShape>& out) const override {
        out.push_back({.kind = ColliderShape::Kind::Box, .center = center, .size = size});
    }

  private:
    Vector3 center;
    Vector3 size{1, 1, 1};
};

}  // namespace engine
