#pragma once
// Builds a skeleton asset from a source: the skeleton format (engine/skeleton/SkeletonJson.h) with each
// attachment's "region" replaced by a "shape" to paint ({"kind", "w", "h", "radius", "points", "fill",
// "fillBottom", "outline", "outlineWidth"}). Paints every shape, packs them into one atlas image on shelves
// and writes the skeleton with its atlas. Deterministic: the same source gives the same bytes.
#include <string>
#include <string_view>

#include "tools/skeletons/ShapeRaster.h"

struct SkeletonAsset {
    std::string json;  // the skeleton file
    Picture atlas;     // its atlas image, named <name>.png in the file
};

class SkeletonBuilder {
  public:
    // name is the asset's file name without extension. Throws std::runtime_error naming what is wrong,
    // including when the written skeleton would not load.
    static SkeletonAsset Build(std::string_view sourceText, const std::string& name);
};
