#pragma once
// Builds a chapter scene from its authored layout: sky and ground behind, and for each quest a framed spot
// whose story object shows the item's silhouette until the quest is earned and the item itself after. The
// scenes are prefabs by address, one per layout among the built-in resources. Static.
#include <memory>

#include "game/chapter/ChapterSceneLayout.h"

namespace engine {
class AssetSystem;
class GameObject;
}  // namespace engine

class ChapterSceneBuilder {
  public:
    static constexpr const char* LayoutResources = "Stories/Scenes";

    // A fresh detached scene root carrying its ChapterController.
    static std::unique_ptr<engine::GameObject> Build(const ChapterSceneLayout& layout);
    // Registers StoryController::ChapterAddress(id) for every layout; a layout that does not read is
    // skipped with a log line. Returns how many were registered.
    static int RegisterPrefabs(engine::AssetSystem& assets);
};
