#pragma once
// Builds the board's static colliders: a floor and four walls around a rectangle, as plain BoxColliders on
// child objects, so they take part in contacts and picks like any static collider. The objects belong to the
// scene like any other; nothing here keeps them.
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

struct StaticBoardDef {
    Vector3 innerMin{-2.3f, 0.0f, -2.9f};  // floor top (y) and the walls' inner faces (x, z)
    Vector3 innerMax{2.3f, 0.0f, 2.9f};    // y unused
    float wallHeight = 6.0f;               // above the floor; the fan throws objects up to about 2.5 units
    float thickness = 1.0f;                // thick, so a fast object cannot pass through in one step
};

class StaticBoard {
  public:
    // A "Board" object under parent (or a root of the active scene) with children "Floor" and four walls.
    static GameObject& Create(const StaticBoardDef& def, Transform* parent = nullptr);
};

}  // namespace engine
