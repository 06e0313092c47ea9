#pragma once
// What a pick found: the closest collider that is on along a ray. The pointers are valid until the end of the
// frame (a destroy flush may remove the objects); keep a Ref to hold on to one longer.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the body the collider is part of; null for the static board
    GameObject* gameObject = nullptr;  // the collider's object
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // world units from the ray's origin
};

}  // namespace engine
