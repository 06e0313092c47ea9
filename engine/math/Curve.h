#pragma once
// How a keyframe moves on to the next one (skeleton timelines, animation clips): straight (linear),
// holding its value until the next key (stepped), or along a cubic Bezier from (0, 0) to (1, 1) with two
// control points (x in 0..1), as in CSS timing functions.
namespace engine {

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    // The eased fraction for a time fraction t in 0..1. A Bezier is solved for x = t by Newton steps with a
    // bisection fallback, to 1e-5.
    float Apply(float t) const;
};

}  // namespace engine
