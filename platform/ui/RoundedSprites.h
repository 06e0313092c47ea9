#pragma once
// White rounded shapes drawn in code for the service overlays: panels and pills (nine-sliced at their
// corners), soft drop shadows and rings. Tinted by the image colour. Made once per size and shared while in
// use; main thread only.
#include <memory>

#include "engine/render/Sprite.h"

namespace platform {

// A sprite and the slice border (sprite pixels, all four sides) that keeps its corners unstretched.
struct SlicedSprite {
    std::shared_ptr<engine::Sprite> sprite;
    float border = 0;
};

class RoundedSprites {
  public:
    // A filled rectangle with corners of radius pixels; a rect of 2*radius on a side draws a circle.
    static SlicedSprite Panel(int radius);
    // The shadow of a Panel(radius): the same shape blurred over blur pixels on each side of its edge. Draw
    // it blur pixels larger than its panel on every side.
    static SlicedSprite Shadow(int radius, int blur);
    // A circle outline of the given outer radius and thickness, for countdown rings (drawn Simple or
    // Filled, not sliced).
    static std::shared_ptr<engine::Sprite> Ring(int radius, int thickness);
};

}  // namespace platform
