/*
 * Evaluates one keyframe curve at a given time, easing between neighbouring keys with the earlier
 * key's curve.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::Sample(const ClipCurve& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) return 0;
    // A key exactly at time counts as passed, so of two keys sharing a time the later one wins.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const ClipKey& k) { return t < k.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const ClipKey& a = *(after - 1);
    const ClipKey& b = *after;
    const float span = b.time - a.time;
    const float f = span > 0 ? a.curve.Apply((time - a.time) / span) : 1;
    return a.value + (b.value - a.value) * f;
}

}  // namespace engine
