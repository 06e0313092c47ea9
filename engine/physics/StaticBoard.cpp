/*
 * Builds the board from five boxes, each a child placed in the board's local space. Every box is
 * shifted outwards by half its thickness, so its inner face lies exactly on the given bound.
 */
#include "engine/physics/StaticBoard.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

void AddBox(Transform& board, const char* name, const Vector3& center, const Vector3& size) {
    GameObject& part = GameObject::Create(name, &board);
    part.GetTransform().SetLocalPosition(center);
    part.AddComponent<BoxCollider>().SetSize(size);
}

}  // namespace

GameObject& StaticBoard::Create(const StaticBoardDef& def, Transform* parent) {
    GameObject& board = GameObject::Create("Board", parent);
    Transform& t = board.GetTransform();
    const Vector3 lo = def.innerMin;
    const Vector3 hi = def.innerMax;
    const float th = def.thickness;
    const float cx = 0.5f * (lo.x + hi.x);
    const float cz = 0.5f * (lo.z + hi.z);
    const float width =
        hi.x - lo.x + 2 * th;  // walls and floor overlap at the corners: no gap to slip through
    const float depth = hi.z - lo.z + 2 * th;
    // Half the height above the floor's top, 3 by default, so the walls stand on lo.y.
    const float wallY = lo.y + 0.5f * def.wallHeight;
    AddBox(t, "Floor", {cx, lo.y - 0.5f * th, cz}, {width, th, depth});
    // By default the centre is at x = -2.3 - 0.5 = -2.8, so the wall spans -3.3 to -2.3.
    AddBox(t, "WallLeft", {lo.x - 0.5f * th, wallY, cz}, {th, def.wallHeight, depth});
    AddBox(t, "WallRight", {hi.x + 0.5f * th, wallY, cz}, {th, def.wallHeight, depth});
    AddBox(t, "WallNear", {cx, wallY, lo.z - 0.5f * th}, {width, def.wallHeight, th});
    AddBox(t, "WallFar", {cx, wallY, hi.z + 0.5f * th}, {width, def.wallHeight, th});
    return board;
}

}  // namespace engine
