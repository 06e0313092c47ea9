#pragma once
// Makes tweens on the current TweenRunner: transforms here, and any value through a getter and a setter,
// which the UI, render and text modules wrap in their own one-line shortcuts (alpha, colour, anchored
// position, fill amount, camera size). Each returns a handle to a tween that starts playing in the next
// Tweens phase, reads its start value when its delay ends, and uses the default ease (OutQuad) until told
// otherwise. Durations are seconds of scaled game time; a duration of 0 or less lands on the end value in the
// first Tweens phase. With no runner each logs and returns an empty handle.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;
namespace detail {
struct TweenRecord;
struct TweenValue;
enum class TweenKind : std::uint8_t;
}  // namespace detail

// The components a value tween writes: x, y, z, w (r, g, b, a for colours). Others keep what they hold.
enum class Axes : std::uint8_t { X = 1, Y = 2, Z = 4, W = 8, XY = 3, XYZ = 7, All = 15 };

class Tweens {
  public:
    // --- position (target: the transform)
    static Tween Move(Transform& t, Vector3 to, float duration);
    static Tween MoveX(Transform& t, float to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween MoveZ(Transform& t, float to, float duration);
    static Tween LocalMove(Transform& t, Vector3 to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    // Moves to end while hopping numJumps times; each hop rises `power` above the straight line at its middle
    // (a negative power dips). The ease drives the ground track and the hops together.
    static Tween Jump(Transform& t, Vector3 end, float power, int numJumps, float duration);
    static Tween LocalJump(Transform& t, Vector3 end, float power, int numJumps, float duration);
    // Through every point in order, starting at the first, at even speed along a Catmull-Rom curve; the ease
    // applies to the distance travelled. Needs at least two points.
    static Tween Path(Transform& t, const std::vector<Vector3>& points, float duration);
    static Tween LocalPath(Transform& t, const std::vector<Vector3>& points, float duration);

    // --- rotation, Euler degrees
    // To the given angles, each axis the short way round (SetRelative: by the angles, full turns included).
    static Tween Rotate(Transform& t, Vector3 euler, float duration);
    static Tween LocalRotate(Transform& t, Vector3 euler, float duration);
    // Adds the angles about the local axes bit by bit, on top of whatever else turns the transform.
    static Tween LocalRotateBy(Transform& t, Vector3 euler, float duration);

    // --- local scale
    static Tween Scale(Transform& t, float to, float duration);
    static Tween Scale(Transform& t, Vector3 to, float duration);
    static Tween ScaleX(Transform& t, float to, float duration);
    static Tween ScaleY(Transform& t, float to, float duration);
    static Tween ScaleZ(Transform& t, float to, float duration);

    // --- any value; target is what Kill(target) matches and what the tween dies with
    static Tween To(const Object& target, std::function<float()> get, std::function<void(float)> set,
                    float to, float duration);
    static Tween To(const Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                    Vector2 to, float duration, Axes axes = Axes::All);
    static Tween To(const Object& target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                    Vector3 to, float duration, Axes axes = Axes::All);
    static Tween To(const Object& target, std::function<Color()> get, std::function<void(Color)> set,
                    Color to, float duration, Axes axes = Axes::All);
    // The alpha of a colour alone.
    static Tween ToAlpha(const Object& target, std::function<Color()> get, std::function<void(Color)> set,
                         float alpha, float duration);
    // A value of nobody's: from and to are given, set receives each step. No target unless SetTarget names
    // one, so no scene unload stops it.
    static Tween Float(float from, float to, float duration, std::function<void(float)> set);

    static Sequence NewSequence();

    // --- on the current runner; 0 without one
    static int Kill(const Object& target, bool complete = false);
    static int KillById(std::uint64_t id, bool complete = false);
    static int KillAll(bool complete = false);

  private:
    // A new record on the current runner, or null (logged) without one; id receives its handle.
    static detail::TweenRecord* Make(detail::TweenKind kind, float duration, TweenId& id);
    // A transform tween of one kind on the chosen axes; an empty handle when the runner refused it.
    static Tween On(detail::TweenKind kind, Transform& t, Vector3 to, Axes axes, float duration);
    static detail::TweenRecord* MakeOn(detail::TweenKind kind, Transform& t, Vector3 to, Axes axes,
                                       float duration, TweenId& id);
    static Tween MakePath(detail::TweenKind kind, Transform& t, const std::vector<Vector3>& points,
                          float duration);
    static Tween MakeJump(detail::TweenKind kind, Transform& t, Vector3 end, float power, int numJumps,
                          float duration);
    static Tween MakeValue(const Object& target, int dims, std::function<detail::TweenValue()> get,
                           std::function<void(const detail::TweenValue&)> set, detail::TweenValue to,
                           Axes axes, float duration);
};

}  // namespace engine
