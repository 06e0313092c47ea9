#pragma once
// A collider made of several convex pieces, each with its own offset and rotation, acting as one collider:
// on and off together, and a pick on any piece reports this collider. Owned by its GameObject.
#include "engine/physics/Collider.h"

namespace engine {

class CompoundCollider final : public Collider {
  public:
    void AddShape(const ColliderShape& piece) {
        pieces.push_back(piece);
        MarkShapeChanged();
    }
    void ClearShapes() {
        pieces.clear();
        MarkShapeChanged();
    }
    const std::vector<ColliderShape>& GetShapes() const { return pieces; }

    void AppendShapes(std::vector<ColliderShape>& out) const override {
        out.insert(out.end(), pieces.begin(), pieces.end());
    }

  private:
    std::vector<ColliderShape> pieces;
};

}  // namespace engine
