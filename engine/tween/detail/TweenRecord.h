#pragma once
// One slot of the TweenRunner's pool: everything a tween or sequence needs to play. Slots are reused; the
// vectors keep their capacity, so a steady game allocates nothing per tween once the pool has grown.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Up to four floats: a float, a Vector2, a Vector3 or a Color (r, g, b, a).
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

enum class TweenKind : std::uint8_t {
    Position,       // world position, per axis
    LocalPosition,  // per axis
    LocalScale,     // per axis
    Rotation,       // world rotation to Euler degrees, the short way round each axis
    LocalRotation,  // the same in local space
    LocalRotateBy,  // adds Euler degrees about the local axes, so it stacks with other rotations
    Jump,           // world position with a vertical arc
    LocalJump,
    Path,  // world position along a Catmull-Rom path
    LocalPath,
    Custom,  // a value through a getter and a setter
    Sequence,
};

struct SequenceItem {
    TweenId child;  // empty for a callback
    float at = 0;   // seconds from the sequence's start
    std::function<void()> callback;
};

struct TweenRecord {
    // --- identity
    std::uint64_t serial = 0;  // 0 while the slot is free
    std::uint64_t userId = 0;
    TweenKind kind = TweenKind::Custom;
    ObjectId subject;  // the object written (a Transform); empty when a setter does the writing
    ObjectId target;   // what Kill(target) and scene unloads match; the tween is dropped once it is dead
    TweenId parent;    // the sequence that plays it

    // --- timing
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    bool relative = false;
    bool started = false;  // start value read
    float overshoot = kDefaultOvershoot;
    float period = 0;
    float delay = 0;
    float duration = 0;
    int loops = 1;         // -1 without end
    double elapsed = 0;    // at top level: seconds played, delay included
    float childTime = -1;  // in a sequence: active time last shown, delay excluded; -1 before its start

    // --- value
    std::uint8_t dims = 3;    // components in use
    std::uint8_t axes = 0xF;  // components written, bit i for v[i]
    TweenValue start, end;    // end is absolute once started
    TweenValue applied;       // LocalRotateBy: the rotation added so far
    float jumpPower = 0;
    int jumpCount = 1;
    std::vector<Vector3> path;       // control points: the given points with a reflected point at each end
    std::vector<float> pathLengths;  // arc length from the start at each sample
    bool hasGetter = false;
    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;

    // --- outcome
    std::function<void()> onComplete;
    std::vector<std::function<void()>> onFinished;  // completion or kill: awaiters

    // --- sequence
    std::vector<SequenceItem> items;
    float lastAt = 0;  // start time of the tween added last (Join)
    float sequenceDuration = 0;
    double position = -1;  // time in the current loop last shown; -1 before the loop starts
    int loop = 0;          // loop last shown
    bool itemsSorted = false;
};

}  // namespace engine::detail
