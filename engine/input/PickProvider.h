#pragma once
// Answers "what is under this ray": the closest enabled collider. Physics registers one with
// PointerPicking; without it nothing is ever under the pointer.
#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

struct PickHit {
    // The object that receives the pointer calls: the collider's rigid body's object when it has one,
    // else the collider's own.
    Ref<GameObject> object;
    float distance = 0;  // world units along the ray
    Vector3 point;       // world point hit
};

class PickProvider {
  public:
    virtual ~PickProvider() = default;
    virtual std::optional<PickHit> Pick(const Ray& ray) = 0;
};

}  // namespace engine
