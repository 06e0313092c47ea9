#pragma once
// Builds the two chests of the home screen (the level chest on the left, the star chest on the right):
// each a chest skeleton in its own canvas, a fill bar and its count, and binds them to the home flow's
// chest managers. Static.
#include "engine/scene/Transform.h"

class ChessManagerBase;

class HomeChests {
  public:
    // Widgets under parent (anchored to its centre, canvas units); the managers keep references to them.
    static void Build(engine::Transform& parent, ChessManagerBase& levelChest, ChessManagerBase& starChest);
};
