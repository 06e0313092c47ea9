#pragma once
// A capsule collider along a local axis (0 = x, 1 = y, 2 = z); height runs end to end, caps included.
// Owned by its GameObject.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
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
    float GetHeight() const { return height; }
    void SetHeight(float value) {
        height = value;
        MarkShapeChanged();
    }
    int GetDirection() const { return direction; }
    void SetDirection(int axis) {
        direction = axis < 0 || axis > 2 ? 1 : axis;
        MarkShapeChanged();
    }

    void AppendShapes(std::vector<ColliderShape>& out) const override {
        out.push_back({.kind = ColliderShape::Kind::Capsule,
                       .center = center,
                       .radius = radius,
                       .height = height,
                       .direction = direction});
    }

  private:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace engine
