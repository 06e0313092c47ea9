#pragma once
// Builds the two chests of the home screen (the level chest on the left, the star chest on the right):
// each a chest skeleton in its own canvas, a fill bar and its count, and binds them to the home flow's
// chest managers. Static.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class ChessManagerBase;
class FlyRewardItem;

class HomeChests {
  public:
    // Widgets under parent (anchored to its centre, canvas units); the managers keep references to them.
    static void Build(engine::Transform& parent, ChessManagerBase& levelChest, ChessManagerBase& starChest);
    // The won level's token and three star tokens under parent, hidden.
    static void BuildFlyTokens(engine::Transform& parent, engine::Ref<FlyRewardItem>& flyLevel,
                               std::vector<engine::Ref<FlyRewardItem>>& flyStars);
};
