#pragma once
// The easing curves of every tween: a map from linear progress t in 0..1 to eased progress (which Back and
// Elastic take outside 0..1 on the way). Pure functions; no state.
#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Runs start -> end -> start ... as whole linear strokes, floor(overshoot) strokes in all (at least one),
    // so it ends on the end value for an odd count and on the start value for an even one. With the default
    // overshoot that is a single stroke, the same curve as Linear. The period is not used: flashes do not
    // decay, since nothing in the game asks for it.
    Flash,
};

// What a tween uses when nothing sets an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back's overshoot and Elastic's amplitude when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress of t (clamped to 0..1). Every ease gives exactly 0 at t = 0 and exactly 1 at t = 1 (Flash:
// see above), so a tween lands on its end value bit for bit.
//   overshoot: Back's overshoot; Elastic's amplitude (below 1 counts as 1); Flash's stroke count.
//   period:    Elastic's period in units of t; 0 or less gives 0.3 (0.45 for InOutElastic).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

// "OutQuad" and so on; for log lines.
const char* EaseName(Ease ease);

}  // namespace engine
