#pragma once
// Skeleton files as assets: registers the SkeletonData loader, which reads the JSON (SkeletonJson) and the
// atlas image it names from the same folder. Static.
#include <memory>

#include "engine/assets/AssetBytes.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonAssets {
  public:
    // The runtime calls it once at start, after SpriteAssets::RegisterLoaders.
    static void RegisterLoaders();
    // Throws SkeletonLoadError (file and position) for a bad skeleton, std::runtime_error for a missing or
    // broken atlas image.
    static std::shared_ptr<SkeletonData> Decode(const AssetBytes& bytes);
};

}  // namespace engine
