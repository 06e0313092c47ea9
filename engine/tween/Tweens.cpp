/*
 * Turns each request for an animation into one filled-in record on the current runner and hands
 * back a handle holding only its id. Nothing is animated here: the makers write the end value,
 * axis mask, duration and accessors, and the runner reads them when it plays the tween. Transform
 * tweens go through MakeOn and store the transform's instance id, while value tweens store
 * type-erased accessors that carry up to four floats. Every maker ends in Make, so a runner must
 * exist before the first call; the kill functions forward to that same runner.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/detail/CatmullRomPath.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenValue;

namespace {

// Packs one to four floats into the common four-slot value, with unused slots at 0. Those zeros
// are padding rather than goals, so the axis mask or the setter adapter has to keep them away from
// the property.
TweenValue Value(float x, float y = 0, float z = 0, float w = 0) {
    return {{x, y, z, w}};
}
TweenValue Value(const Vector3& v) {
    return Value(v.x, v.y, v.z);
}

}  // namespace

// --- makers
// ---------------------------------------------------------------------------------------------------

TweenRecord* Tweens::Make(TweenKind kind, float duration, TweenId& id) {
    // The runner is looked up on each call, never cached, because it can be replaced. On failure
    // id is left untouched, so callers must test the returned pointer before they use id.
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) {
        Log::Write("No TweenRunner: the tween was not made");
        return nullptr;
    }
    id = runner->Allocate(kind);
    TweenRecord* r = runner->Resolve(id);
    // Written as a positive test so that a NaN duration, like a negative one, fails the comparison
    // and is stored as 0.
    r->duration = duration > 0 ? duration : 0;
    return r;
}

// Shared first step of the transform makers. Jumps and paths add their own fields to the returned
// record, which stays at its address even if the pool grows.
TweenRecord* Tweens::MakeOn(TweenKind kind, Transform& t, Vector3 to, Axes axes, float duration,
                            TweenId& id) {
    TweenRecord* r = Make(kind, duration, id);
    if (!r) return nullptr;
    // Ids are stored instead of a pointer to t, so the record can outlive the transform without
    // dangling. Both fields name the same object here; MakeValue sets only target, since the
    // runner can't see what a setter writes to.
    r->subject = r->target = t.GetInstanceId();
    r->end = Value(to);
    r->axes = static_cast<std::uint8_t>(axes);
    return r;
}

// A jump is an ordinary move to end on all three axes plus a height and a hop count. A count below
// 1 is logged and raised, so numJumps of 0 or -3 is stored as 1 and the stored count is never
// below 1.
Tween Tweens::MakeJump(TweenKind kind, Transform& t, Vector3 end, float power, int numJumps, float duration) {
    TweenId id;
    TweenRecord* r = MakeOn(kind, t, end, Axes::XYZ, duration, id);
    if (!r) return {};
    if (numJumps < 1) Log::Format("Jump with {} jumps makes one", numJumps);
    r->jumpPower = power;
    r->jumpCount = numJumps < 1 ? 1 : numJumps;
    return Tween(id);
}

Tween Tweens::MakePath(TweenKind kind, Transform& t, const std::vector<Vector3>& points, float duration) {
    // Checked before a record is allocated: a refused path leaves nothing in the pool, and
    // points.back() below is undefined on an empty vector.
    if (points.size() < 2) {
        Log::Format("Path on '{}' needs at least two points, got {}: no tween made", t.GetName(),
                    points.size());
        return {};
    }
    TweenId id;
    TweenRecord* r = MakeOn(kind, t, points.back(), Axes::XYZ, duration, id);
    if (!r) return {};
    // The curve is built once, into buffers belonging to the record. A reused slot brings its old
    // buffers along, so repeated paths can avoid fresh allocations.
    detail::BuildCatmullRomPath(points, r->path, r->pathLengths);
    return Tween(id);
}

// Common end of the To overloads. Each wraps its typed accessors to speak TweenValue, and dims
// records how many leading slots mean something: 1 for a float, up to 4 for a colour.
Tween Tweens::MakeValue(const Object& target, int dims, std::function<TweenValue()> get,
                        std::function<void(const TweenValue&)> set, TweenValue to, Axes axes,
                        float duration) {
    TweenId id;
    TweenRecord* r = Make(TweenKind::Custom, duration, id);
    if (!r) return {};
    r->target = target.GetInstanceId();
    r->dims = static_cast<std::uint8_t>(dims);
    r->axes = static_cast<std::uint8_t>(axes);
    r->end = to;
    // Marks the start value as one to be read through get; Float, which has no getter, fills in
    // start itself.
    r->hasGetter = true;
    r->get = std::move(get);
    r->set = std::move(set);
    return Tween(id);
}

// --- position
// -------------------------------------------------------------------------------------------------

Tween Tweens::On(TweenKind kind, Transform& t, Vector3 to, Axes axes, float duration) {
    TweenId id;
    // The condition is evaluated before either branch, so MakeOn has filled id by the time
    // Tween(id) reads it.
    return MakeOn(kind, t, to, axes, duration, id) ? Tween(id) : Tween();
}

Tween Tweens::Move(Transform& t, Vector3 to, float duration) {
    return On(TweenKind::Position, t, to, Axes::XYZ, duration);
}
Tween Tweens::MoveX(Transform& t, float to, float duration) {
    // The zeros only fill the vector; the mask decides what moves. MoveX(t, 5, 1) stores the end
    // value (5, 0, 0) with mask 1, so y and z are not sent to 0. The other single-axis makers work
    // the same way.
    return On(TweenKind::Position, t, {to, 0, 0}, Axes::X, duration);
}
Tween Tweens::MoveY(Transform& t, float to, float duration) {
    return On(TweenKind::Position, t, {0, to, 0}, Axes::Y, duration);
}
Tween Tweens::MoveZ(Transform& t, float to, float duration) {
    return On(TweenKind::Position, t, {0, 0, to}, Axes::Z, duration);
}
Tween Tweens::LocalMove(Transform& t, Vector3 to, float duration) {
    return On(TweenKind::LocalPosition, t, to, Axes::XYZ, duration);
}
Tween Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return On(TweenKind::LocalPosition, t, {to, 0, 0}, Axes::X, duration);
}
Tween Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return On(TweenKind::LocalPosition, t, {0, to, 0}, Axes::Y, duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float to, float duration) {
    return On(TweenKind::LocalPosition, t, {0, 0, to}, Axes::Z, duration);
}

Tween Tweens::Jump(Transform& t, Vector3 end, float power, int numJumps, float duration) {
    return MakeJump(TweenKind::Jump, t, end, power, numJumps, duration);
}
Tween Tweens::LocalJump(Transform& t, Vector3 end, float power, int numJumps, float duration) {
    return MakeJump(TweenKind::LocalJump, t, end, power, numJumps, duration);
}

Tween Tweens::Path(Transform& t, const std::vector<Vector3>& points, float duration) {
    return MakePath(TweenKind::Path, t, points, duration);
}
Tween Tweens::LocalPath(Transform& t, const std::vector<Vector3>& points, float duration) {
    return MakePath(TweenKind::LocalPath, t, points, duration);
}

// --- rotation and scale
// ---------------------------------------------------------------------------------------

Tween Tweens::Rotate(Transform& t, Vector3 euler, float duration) {
    // The angles are stored as plain Euler numbers, not as a quaternion, so the kind alone tells
    // the runner how to interpret them.
    return On(TweenKind::Rotation, t, euler, Axes::XYZ, duration);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 euler, float duration) {
    return On(TweenKind::LocalRotation, t, euler, Axes::XYZ, duration);
}
Tween Tweens::LocalRotateBy(Transform& t, Vector3 euler, float duration) {
    return On(TweenKind::LocalRotateBy, t, euler, Axes::XYZ, duration);
}

Tween Tweens::Scale(Transform& t, float to, float duration) {
    return Scale(t, Vector3{to, to, to}, duration);
}
Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
    return On(TweenKind::LocalScale, t, to, Axes::XYZ, duration);
}
Tween Tweens::ScaleX(Transform& t, float to, float duration) {
    return On(TweenKind::LocalScale, t, {to, 0, 0}, Axes::X, duration);
}
Tween Tweens::ScaleY(Transform& t, float to, float duration) {
    return On(TweenKind::LocalScale, t, {0, to, 0}, Axes::Y, duration);
}
Tween Tweens::ScaleZ(Transform& t, float to, float duration) {
    return On(TweenKind::LocalScale, t, {0, 0, to}, Axes::Z, duration);
}

// --- values
// ---------------------------------------------------------------------------------------------------

Tween Tweens::To(const Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    return MakeValue(
        target, 1, [get = std::move(get)] { return Value(get()); },
        [set = std::move(set)](const TweenValue& v) { set(v.v[0]); }, Value(to), Axes::X, duration);
}

// The default mask, All, is 15 and also covers z and w, but the adapter passes only the first two
// slots on, so the extra bits never reach the caller's setter.
Tween Tweens::To(const Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                 Vector2 to, float duration, Axes axes) {
    return MakeValue(
        target, 2,
        [get = std::move(get)] {
            Vector2 v = get();
            return Value(v.x, v.y);
        },
        [set = std::move(set)](const TweenValue& v) {
            set({v.v[0], v.v[1]});
        },
        Value(to.x, to.y), axes, duration);
}

Tween Tweens::To(const Object& target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                 Vector3 to, float duration, Axes axes) {
    return MakeValue(
        target, 3, [get = std::move(get)] { return Value(get()); },
        [set = std::move(set)](const TweenValue& v) {
            set({v.v[0], v.v[1], v.v[2]});
        },
        Value(to), axes, duration);
}

Tween Tweens::To(const Object& target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                 float duration, Axes axes) {
    return MakeValue(
        target, 4,
        [get = std::move(get)] {
            Color c = get();
            return Value(c.r, c.g, c.b, c.a);
        },
        [set = std::move(set)](const TweenValue& v) {
            set({v.v[0], v.v[1], v.v[2], v.v[3]});
        },
        Value(to.r, to.g, to.b, to.a), axes, duration);
}

Tween Tweens::ToAlpha(const Object& target, std::function<Color()> get, std::function<void(Color)> set,
                      float alpha, float duration) {
    // Only the w bit (8) is set, so the black in this colour is never a goal. The setter still
    // receives a whole Color, which is why a getter for the full colour is needed.
    return To(target, std::move(get), std::move(set), Color(0, 0, 0, alpha), duration, Axes::W);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> set) {
    TweenId id;
    TweenRecord* r = Make(TweenKind::Custom, duration, id);
    if (!r) return {};
    r->dims = 1;
    r->axes = static_cast<std::uint8_t>(Axes::X);
    // The start is known now, so it is stored directly and nothing is read later. No target id is
    // set either, so Kill(target) can't find this tween unless one is assigned afterwards.
    r->start = Value(from);
    r->end = Value(to);
    r->set = [set = std::move(set)](const TweenValue& v) { set(v.v[0]); };
    return Tween(id);
}

Sequence Tweens::NewSequence() {
    TweenId id;
    // A sequence starts empty, hence the duration of 0.
    return Make(TweenKind::Sequence, 0, id) ? Sequence(id) : Sequence();
}

// --- killing
// --------------------------------------------------------------------------------------------------

int Tweens::Kill(const Object& target, bool complete) {
    // Having no runner is not logged here, unlike in the makers: nothing can be playing, so 0 is
    // the true count.
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->Kill(target, complete) : 0;
}

int Tweens::KillById(std::uint64_t id, bool complete) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->KillById(id, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->KillAll(complete) : 0;
}

}  // namespace engine
