/*
 * Owns the pooled records behind the tween handles and advances them once a frame. Update adds the
 * frame's time to each top-level tween and calls Play, which reads start values on first use
 * (Capture), turns time into a loop and fraction (Evaluate), then writes to the object (Apply) or
 * moves a timeline (PlaySequence). Finish frees a record before running its callbacks. Callbacks,
 * getters and setters may kill tweens, so ids are resolved again after calling out, and BusyScope
 * delays slot reuse until the outermost runner call ends.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/detail/CatmullRomPath.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenValue;

namespace {

// Exact at both ends, so a finished tween lands on its end value bit for bit.
float Lerp(float a, float b, float e) {
    return e == 1 ? b : a + (b - a) * e;
}

TweenValue FromVector(const Vector3& v) {
    return {{v.x, v.y, v.z, 0}};
}
Vector3 ToVector(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2]};
}

Transform* SubjectTransform(const TweenRecord& r) {
    // The cast is unchecked: for the kinds that move a transform, subject must be the id of a
    // Transform. Null when there is none.
    return static_cast<Transform*>(Object::Resolve(r.subject));
}

float LoopDuration(const TweenRecord& r) {
    return r.kind == TweenKind::Sequence ? r.sequenceDuration : r.duration;
}

void Invoke(const std::function<void()>& callback) {
    if (!callback) return;
    // A throwing callback must not take the frame down with it, nor stop the other tweens.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Format("Tween callback threw {}", e.what());
    } catch (...) {
        Log::Write("Tween callback threw a non-standard exception");
    }
}

const Scene* SceneOf(ObjectId id) {
    Object* o = Object::Resolve(id);
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->GetScene();
    if (auto* c = dynamic_cast<Component*>(o)) return c->GetGameObject().GetScene();
    // An object that is neither a GameObject nor a Component belongs to no scene, so a scene
    // unload does not match it.
    return nullptr;
}

}  // namespace

// --- lifetime
// -------------------------------------------------------------------------------------------------

TweenRunner::TweenRunner(FrameLoop& loop, SceneManager* scenes, std::size_t capacity)
    : loop(loop), scenes(scenes) {
    assert(current == nullptr && "one TweenRunner at a time");
    // Tween handles find their records through this pointer, so it is set before anything can make
    // a tween.
    current = this;
    while (Capacity() < std::max<std::size_t>(capacity, 1)) Grow();
    pendingFree.reserve(Capacity());
    hook = loop.AddHook(FramePhase::Tweens, "tweens", [this] { Update(); });
    if (scenes) unloadingHandle = scenes->sceneUnloading.Add([this](Scene& s) { OnSceneUnloading(s); });
}

TweenRunner::~TweenRunner() {
    // The hook and the scene listener both captured this, so they are removed before the members
    // go.
    loop.RemoveHook(hook);
    if (scenes) scenes->sceneUnloading.Remove(unloadingHandle);
    // Cleared before the pool is destroyed: a handle used by something dying with a callback then
    // finds no runner instead of a half-destroyed one.
    if (current == this) current = nullptr;
}

TweenRunner::BusyScope::~BusyScope() {
    if (--runner.busy != 0) return;
    // Recycle may not call game code, but a slot's callbacks die here; keep busy raised meanwhile.
    ++runner.busy;
    // Loops by index and reads the size again each time, because objects captured by a dying
    // callback may free further tweens and append to this list.
    for (std::size_t i = 0; i < runner.pendingFree.size(); ++i) runner.Recycle(runner.pendingFree[i]);
    runner.pendingFree.clear();
    --runner.busy;
}

// --- pool
// -----------------------------------------------------------------------------------------------------

TweenRecord* TweenRunner::Resolve(TweenId id) const {
    // Freed slots carry serial 0, so an empty id has to be turned away before the comparison or it
    // would match one.
    if (!id || id.index >= Capacity()) return nullptr;
    TweenRecord& r = At(id.index);
    return r.serial == id.serial ? &r : nullptr;
}

void TweenRunner::Grow() {
    const auto base = static_cast<std::uint32_t>(Capacity());
    // Pool memory grows by whole chunks, so existing records stay where they are and pointers to
    // them survive a callback that makes more tweens.
    chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
    // Lowest index on top, so a fresh pool fills in order.
    for (std::size_t i = kChunkSize; i-- > 0;) freeSlots.push_back(base + static_cast<std::uint32_t>(i));
    order.reserve(Capacity());
    // One entry per slot is enough: a freed slot is not handed out again until it is recycled, so
    // pushing to this list needs no allocation.
    pendingFree.reserve(Capacity());
}

TweenId TweenRunner::Allocate(TweenKind kind) {
    if (freeSlots.empty()) {
        Grow();
        Log::Format("Tween pool grew to {} slots", Capacity());
    }
    const std::uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    TweenRecord& r = At(index);
    // A reused slot gets a fresh serial, so handles to its former tween no longer match.
    r.serial = nextSerial++;
    r.kind = kind;
    if (kind == TweenKind::Sequence) r.ease = Ease::Linear;  // eases belong to its tweens
    ++activeCount;
    TweenId id{index, r.serial};
    // Update walks this list, so tweens advance in the order they were made. A tween that later
    // joins a sequence is dropped from it at the end of the next update.
    order.push_back(id);
    return id;
}

void TweenRunner::Free(TweenId id) {
    TweenRecord* r = Resolve(id);
    if (!r) return;
    r->serial = 0;  // every handle reads it as gone from here on
    --activeCount;
    if (busy > 0) {
        // Code further up the stack may still be using this record, for instance running its
        // setter, so the contents stay until the runner is idle.
        pendingFree.push_back(id.index);
    } else {
        Recycle(id.index);
    }
}

void TweenRunner::Recycle(std::uint32_t index) {
    TweenRecord& r = At(index);
    // The vectors are taken out, emptied and put back around the reset so that their storage
    // serves the slot's next tween.
    auto path = std::move(r.path);
    auto pathLengths = std::move(r.pathLengths);
    auto items = std::move(r.items);
    auto onFinished = std::move(r.onFinished);
    path.clear();
    pathLengths.clear();
    items.clear();
    onFinished.clear();
    r = TweenRecord{};
    r.path = std::move(path);
    r.pathLengths = std::move(pathLengths);
    r.items = std::move(items);
    r.onFinished = std::move(onFinished);
    // Comes last, since destroying the callbacks above can run outside code, which must not be
    // handed a slot that is only half reset.
    freeSlots.push_back(index);
}

// --- finishing
// ------------------------------------------------------------------------------------------------

void TweenRunner::Finish(TweenId id, Outcome outcome) {
    BusyScope busyScope(*this);
    TweenRecord* r = Resolve(id);
    if (!r) return;
    std::function<void()> onComplete;
    // On a kill the callback stays behind and is destroyed with the record, so it does not run.
    if (outcome == Outcome::Completed) onComplete = std::move(r->onComplete);
    std::vector<std::function<void()>> finished = std::move(r->onFinished);
    if (r->kind == TweenKind::Sequence) {
        // The sequence's tweens end with it; their awaiters resume after the sequence's own.
        std::vector<TweenId> children;
        for (const auto& item : r->items)
            if (item.child) children.push_back(item.child);
        for (TweenId child : children) {
            if (TweenRecord* c = Resolve(child)) {
                if (c->kind == TweenKind::Sequence) {
                    c->parent = {};
                    Finish(child, Outcome::Killed);
                    continue;
                }
                // Only the awaiters are taken over. A child's OnComplete belongs to ChildGoto,
                // which runs it when the timeline plays the child to its end.
                for (auto& f : c->onFinished) finished.push_back(std::move(f));
                Free(child);
            }
        }
    }
    // Freed before the callbacks run, so they already see the handle as inactive and killing it
    // again from inside one does nothing.
    Free(id);
    Invoke(onComplete);
    for (const auto& f : finished) Invoke(f);
}

bool TweenRunner::IsAlive(const TweenRecord& r) const {
    if (r.target && !Object::Resolve(r.target)) return false;
    // An empty id places no condition, so a tween bound to no object stays alive. When subject and
    // target are the same object, the check above has covered it.
    return !r.subject || r.subject == r.target || Object::Resolve(r.subject);
}

bool TweenRunner::Matches(const TweenRecord& r, ObjectId object) const {
    if (r.target == object || r.subject == object) return true;
    if (r.kind != TweenKind::Sequence) return false;
    // Searches nested sequences too, so one matching tween anywhere inside selects the outermost
    // sequence as a whole.
    for (const auto& item : r.items)
        if (const TweenRecord* c = Resolve(item.child); c && Matches(*c, object)) return true;
    return false;
}

bool TweenRunner::InScene(const TweenRecord& r, const Scene& scene) const {
    if ((r.target && SceneOf(r.target) == &scene) || (r.subject && SceneOf(r.subject) == &scene)) return true;
    if (r.kind != TweenKind::Sequence) return false;
    for (const auto& item : r.items)
        if (const TweenRecord* c = Resolve(item.child); c && InScene(*c, scene)) return true;
    return false;
}

template <typename Pred>
int TweenRunner::KillWhere(Pred pred, bool complete) {
    BusyScope busyScope(*this);
    // Collected first: killing runs callbacks, and they may make or kill tweens.
    std::vector<TweenId> victims;
    // Tweens inside a sequence are passed over because KillNow refuses them; the predicate can
    // look into the sequence that holds them.
    for (TweenId id : order)
        if (const TweenRecord* r = Resolve(id); r && !r->parent && pred(*r)) victims.push_back(id);
    int killed = 0;
    for (TweenId id : victims) {
        // The callback of an earlier victim may have ended this one already, in which case it is
        // not counted.
        if (!Resolve(id)) continue;
        KillNow(id, complete);
        ++killed;
    }
    return killed;
}

void TweenRunner::KillNow(TweenId id, bool complete) {
    BusyScope busyScope(*this);
    TweenRecord* r = Resolve(id);
    if (!r) return;
    if (r->parent) {
        Log::Write("Kill on a tween inside a sequence does nothing: kill the sequence instead");
        return;
    }
    if (!complete) {
        Finish(id, Outcome::Killed);
        return;
    }
    // With its object gone there is nothing to move to the end, so the tween ends as killed and
    // OnComplete does not run.
    if (!IsAlive(*r)) {
        Finish(id, Outcome::Killed);
        return;
    }
    // Jump to the end and complete there. An endless tween has no last loop; it stops on its end value.
    if (r->loops < 0) {
        r->loops = 1;
        r->loopType = LoopType::Restart;
    }
    // Evaluate compares with the same double product, so this time counts as finished exactly: 2 s
    // with 3 loops plays at 6. A tween still waiting out its delay reads its start value on the
    // way.
    Play(id, static_cast<double>(LoopDuration(*r)) * r->loops);  // finishes it
}

int TweenRunner::Kill(const Object& target, bool complete) {
    const ObjectId object = target.GetInstanceId();
    return KillWhere([&](const TweenRecord& r) { return Matches(r, object); }, complete);
}

int TweenRunner::KillById(std::uint64_t id, bool complete) {
    // Tests the ids of top-level tweens only; an id set on a tween inside a sequence is not found.
    return KillWhere([id](const TweenRecord& r) { return r.userId == id; }, complete);
}

int TweenRunner::KillAll(bool complete) {
    return KillWhere([](const TweenRecord&) { return true; }, complete);
}

bool TweenRunner::IsTweening(const Object& target) const {
    const ObjectId object = target.GetInstanceId();
    // Paused tweens and those waiting out their delay count as well.
    for (TweenId id : order)
        if (const TweenRecord* r = Resolve(id); r && !r->parent && Matches(*r, object)) return true;
    return false;
}

void TweenRunner::OnSceneUnloading(Scene& scene) {
    // Killed without completing: nothing jumps to its end and OnComplete stays silent, but
    // awaiters still resume.
    KillWhere([&](const TweenRecord& r) { return InScene(r, scene); }, false);
}

// --- per frame
// ------------------------------------------------------------------------------------------------

void TweenRunner::Update() {
    BusyScope busyScope(*this);
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Tweens made by callbacks below join from the next frame.
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, not referenced: a callback that makes a tween appends to order and may move its
        // storage.
        const TweenId id = order[i];
        TweenRecord* r = Resolve(id);
        if (!r || r->parent || r->paused) continue;
        if (!IsAlive(*r)) {
            Finish(id, Outcome::Killed);
            continue;
        }
        r->elapsed += r->unscaled ? unscaled : scaled;
        if (r->elapsed < r->delay) continue;
        // elapsed includes the delay, so the part of the frame beyond it is not lost: with a 0.5 s
        // delay and 0.6 s elapsed, the tween starts at 0.1 s.
        Play(id, r->elapsed - r->delay);
    }
    // Removal waits until the walk is over so that the indices above stay valid. Tweens adopted by
    // a sequence go too, since the sequence reaches them through its items.
    std::erase_if(order, [this](TweenId id) {
        const TweenRecord* r = Resolve(id);
        return !r || r->parent;
    });
}

TweenRunner::LoopState TweenRunner::Evaluate(double time, float duration, int loops, LoopType type) {
    const bool yoyo = type == LoopType::Yoyo;
    // A duration of zero finishes at once, even for an endless tween, and avoids the division
    // below.
    if (duration <= 0 || (loops > 0 && time >= static_cast<double>(duration) * loops)) {
        const int last = std::max(loops, 1) - 1;
        // An even number of yoyo loops ends on a backward one, so two loops finish back on the
        // start value.
        const bool atStart = yoyo && (last & 1);
        return {last, atStart ? 0.0f : 1.0f, atStart ? 0.0 : duration, true};
    }
    const double loopsDone = std::floor(time / duration);
    // The cap keeps the cast to int in range for a tween that loops endlessly; local still uses
    // the uncapped count.
    const int loop = static_cast<int>(std::min(loopsDone, 2e9));
    double local = time - loopsDone * duration;
    // For a 2 s yoyo at time 2.5, loop is 1 and local turns from 0.5 into 1.5, which gives t =
    // 0.75 on the way back.
    if (yoyo && (loop & 1)) local = duration - local;
    return {loop, static_cast<float>(local / duration), local, false};
}

void TweenRunner::Play(TweenId id, double time) {
    TweenRecord* r = Resolve(id);
    // Expects a live id and a time with the delay already taken off. Start values are read here,
    // not when the tween is made, so they reflect where the object is when the tween begins.
    if (!r->started) {
        Capture(id);
        // Capture may have run a getter that killed this tween.
        if (!(r = Resolve(id))) return;
    }
    const LoopState state = Evaluate(time, LoopDuration(*r), r->loops, r->loopType);
    if (r->kind == TweenKind::Sequence) {
        PlaySequence(id, state);
    } else {
        Apply(id, EaseValue(r->ease, state.t, r->overshoot, r->period));
    }
    if (state.finished && Resolve(id)) Finish(id, Outcome::Completed);
}

void TweenRunner::Capture(TweenId id) {
    TweenRecord* r = Resolve(id);
    // Set before the getter can run, so code called from it already finds the tween started.
    r->started = true;
    // Used below without a null check: Update, KillNow and ChildGoto all test IsAlive before
    // playing a tween, so a subject that was set still resolves.
    Transform* t = SubjectTransform(*r);
    switch (r->kind) {
        case TweenKind::Position:
        case TweenKind::Jump:
            r->start = FromVector(t->GetPosition());
            break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump:
            r->start = FromVector(t->GetLocalPosition());
            break;
        case TweenKind::LocalScale:
            r->start = FromVector(t->GetLocalScale());
            break;
        case TweenKind::Rotation:
            r->start = FromVector(t->GetEulerAngles());
            break;
        case TweenKind::LocalRotation:
            r->start = FromVector(t->GetLocalEulerAngles());
            break;
        case TweenKind::LocalRotateBy:
            // Turns by an amount instead of towards an angle, so no start is read. applied tracks
            // how much has been turned so far, and the return skips the end value's adjustment
            // below.
            r->start = {};
            r->applied = {};
            return;
        case TweenKind::Custom:
            if (r->hasGetter) {
                TweenValue v = r->get();
                // The value waits in a local because the getter may have ended the tween; the
                // record is written only if it still resolves.
                if (!(r = Resolve(id))) return;
                r->start = v;
            }
            break;
        case TweenKind::Path:
        case TweenKind::LocalPath:
        case TweenKind::Sequence:
            return;
    }
    // Rewrites the end value in place, so it must run once per tween: a second pass would add the
    // start value again. The started flag sees to that.
    for (int i = 0; i < r->dims; ++i) {
        if (r->relative) {
            r->end.v[i] += r->start.v[i];
        } else if (r->kind == TweenKind::Rotation || r->kind == TweenKind::LocalRotation) {
            // The short way round: from 350 to 10 turns 20 degrees, not -340.
            r->end.v[i] = r->start.v[i] + Mathf::DeltaAngle(r->start.v[i], r->end.v[i]);
        }
    }
}

void TweenRunner::Apply(TweenId id, float e) {
    TweenRecord& r = *Resolve(id);
    if (r.kind == TweenKind::Custom) {
        TweenValue out = r.start;
        // One bit per component, so three dimensions give binary 111.
        const std::uint8_t all = static_cast<std::uint8_t>((1u << r.dims) - 1);
        if ((r.axes & all) != all && r.hasGetter) {
            // Some components are not tweened, so the current value is read first and they keep
            // whatever other code has given them.
            out = r.get();
            if (!Resolve(id)) return;
        }
        for (int i = 0; i < r.dims; ++i)
            if (r.axes & (1u << i)) out.v[i] = Lerp(r.start.v[i], r.end.v[i], e);
        // The setter is outside code and may end the tween, so nothing reads the record after it.
        r.set(out);
        return;
    }
    Transform* t = SubjectTransform(r);
    if (!t) return;
    switch (r.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale: {
            TweenValue v;
            // 7 stands for x, y and z together. With all three tweened the current value would be
            // overwritten completely, so reading it is skipped.
            if ((r.axes & 7) != 7) {
                v = FromVector(r.kind == TweenKind::Position        ? t->GetPosition()
                               : r.kind == TweenKind::LocalPosition ? t->GetLocalPosition()
                                                                    : t->GetLocalScale());
            }
            for (int i = 0; i < 3; ++i)
                if (r.axes & (1u << i)) v.v[i] = Lerp(r.start.v[i], r.end.v[i], e);
            if (r.kind == TweenKind::Position) {
                t->SetPosition(ToVector(v));
            } else if (r.kind == TweenKind::LocalPosition) {
                t->SetLocalPosition(ToVector(v));
            } else {
                t->SetLocalScale(ToVector(v));
            }
            break;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            // Interpolates the angles one by one instead of blending quaternions, so a relative
            // turn of 720 degrees really makes two full turns.
            Vector3 euler{Lerp(r.start.v[0], r.end.v[0], e), Lerp(r.start.v[1], r.end.v[1], e),
                          Lerp(r.start.v[2], r.end.v[2], e)};
            if (r.kind == TweenKind::Rotation) {
                t->SetRotation(Quaternion::Euler(euler));
            } else {
                t->SetLocalRotation(Quaternion::Euler(euler));
            }
            break;
        }
        case TweenKind::LocalRotateBy: {
            // Adds only this frame's share, so other rotations of the same transform keep theirs.
            Vector3 now = ToVector(r.end) * e;
            // With an end of 90 degrees and e moving from 0.5 to 0.6, now is 54, applied is 45 and
            // the step is 9. When e falls, on a yoyo or a rewind, the step is negative and turns
            // it back.
            Vector3 step = now - ToVector(r.applied);
            r.applied = FromVector(now);
            t->SetLocalRotation(t->GetLocalRotation() * Quaternion::Euler(step));
            break;
        }
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            Vector3 p{Lerp(r.start.v[0], r.end.v[0], e), Lerp(r.start.v[1], r.end.v[1], e),
                      Lerp(r.start.v[2], r.end.v[2], e)};
            // Each hop is the parabola 4s(1 - s), which peaks at exactly 1 halfway; eases that leave 0..1
            // (back-in) pull the ground track back without digging the arc below it.
            const float hops = Mathf::Clamp01(e) * static_cast<float>(r.jumpCount);
            // Progress within the current hop: three hops at e = 0.5 give hops = 1.5 and s = 0.5,
            // the peak of the second hop. At e = 1 s is 0, so the object lands exactly on its end
            // height.
            const float s = hops - std::floor(hops);
            p.y += r.jumpPower * 4 * s * (1 - s);
            if (r.kind == TweenKind::Jump) {
                t->SetPosition(p);
            } else {
                t->SetLocalPosition(p);
            }
            break;
        }
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            Vector3 p = detail::CatmullRomPointAt(r.path, r.pathLengths, e);
            if (r.kind == TweenKind::Path) {
                t->SetPosition(p);
            } else {
                t->SetLocalPosition(p);
            }
            break;
        }
        case TweenKind::Custom:
        case TweenKind::Sequence:
            break;
    }
}

// --- sequences
// ------------------------------------------------------------------------------------------------

void TweenRunner::PlaySequence(TweenId id, const LoopState& state) {
    TweenRecord* r = Resolve(id);
    const float duration = r->sequenceDuration;
    if (duration <= 0) {
        // A timeline of no length has all its items at 0, so a single move there plays them all.
        SequenceGoto(id, 0);
        return;
    }
    if (r->position >= 0 && state.loop != r->loop) {
        // Finish the loop shown last in its own direction, so its tweens complete and its callbacks run.
        const bool wasBackwards = r->loopType == LoopType::Yoyo && (r->loop & 1);
        // A 2 s sequence last shown at 1.9 whose next frame falls at 2.1 goes to 2 first and only
        // then to 0.1 in the new loop; otherwise whatever lies in the last 0.1 s would be skipped.
        SequenceGoto(id, wasBackwards ? 0 : duration);
        if (!(r = Resolve(id))) return;
        if (r->loopType == LoopType::Restart) {
            // Yoyo needs no rewind, because its next loop carries on from the end just reached.
            RewindSequence(id);
            if (!(r = Resolve(id))) return;
        }
    }
    // Stored after the rewind, which resets loop to 0.
    r->loop = state.loop;
    // A linear sequence uses local as it is, which spares it a round trip through a float
    // fraction. Any other ease bends the fraction first and scales it back to seconds.
    SequenceGoto(id,
                 r->ease == Ease::Linear
                     ? state.local
                     : static_cast<double>(EaseValue(r->ease, state.t, r->overshoot, r->period)) * duration);
}

void TweenRunner::SequenceGoto(TweenId id, double position) {
    TweenRecord* r = Resolve(id);
    if (!r->itemsSorted) {
        // Insertion sort: stable, allocates nothing, and items come mostly in order already.
        auto& items = r->items;
        for (std::size_t i = 1; i < items.size(); ++i)
            for (std::size_t j = i; j > 0 && items[j].at < items[j - 1].at; --j)
                std::swap(items[j], items[j - 1]);
        r->itemsSorted = true;
    }
    const double previous = r->position;
    const bool forward = position >= previous;
    r->position = position;
    // Later tweens win going forwards, earlier ones going backwards, as when the timeline was played.
    const std::size_t n = r->items.size();
    for (std::size_t k = 0; k < n; ++k) {
        // A child's setter or an item's callback may have killed the sequence in the previous
        // step.
        if (!(r = Resolve(id))) return;
        // Items do not change once the sequence has started, and a freed slot is recycled only once
        // the runner is idle, so the item outlives its callback.
        const detail::SequenceItem& item = r->items[forward ? k : n - 1 - k];
        if (item.child) {
            // The child gets time relative to its own place, which is negative while the timeline
            // stands before it.
            ChildGoto(item.child, position - item.at, forward);
        } else if (forward && previous < item.at && item.at <= position) {
            // The interval excludes previous and includes position, so a callback at 1.0 runs in
            // the frame that goes from 0.9 to 1.0 and not again in the one that starts from 1.0.
            Invoke(item.callback);
        }
    }
}

void TweenRunner::RewindSequence(TweenId id) {
    TweenRecord* r = Resolve(id);
    const std::size_t n = r->items.size();
    // Last to first: when several tweens moved the same object, the earliest one's start value is
    // written last and wins.
    for (std::size_t k = n; k-- > 0;) {
        if (!(r = Resolve(id))) return;
        if (TweenId child = r->items[k].child) RewindChild(child);
    }
    if ((r = Resolve(id))) {
        // Below any item's place, since Insert keeps those at 0 or more, so a callback at 0 runs
        // again in the next loop.
        r->position = -1;
        r->loop = 0;
    }
}

void TweenRunner::RewindChild(TweenId id) {
    TweenRecord* c = Resolve(id);
    if (!c || !IsAlive(*c)) return;
    if (c->kind == TweenKind::Sequence) {
        RewindSequence(id);
    } else if (c->started && c->childTime >= 0) {
        // Puts the object back on the start value read in the first pass. started stays set, so
        // every loop replays from that same value.
        Apply(id, EaseValue(c->ease, 0, c->overshoot, c->period));
    }
    // Marks the child as standing before its start, so the next pass plays it and can complete it
    // again.
    if ((c = Resolve(id))) c->childTime = -1;
}

void TweenRunner::ChildGoto(TweenId id, double time, bool forward) {
    TweenRecord* c = Resolve(id);
    if (!c || !IsAlive(*c)) return;  // a dead target's tween stands aside; the sequence plays on
    // A child's delay is part of the timeline: placed at 2 s with a 1 s delay, it begins to move
    // at 3 s.
    double active = time - c->delay;
    const float loopDuration = LoopDuration(*c);
    const float total = loopDuration * static_cast<float>(c->loops);
    if (active < 0) {
        // The timeline has run back past a child that was shown, so it returns to its start value
        // once; after that childTime is negative and later calls leave it alone.
        if (c->started && c->childTime >= 0) RewindChild(id);
        return;
    }
    // Beyond its end the child is held at its last moment.
    active = std::min(active, static_cast<double>(total));
    // A child whose time has not changed writes nothing, so a finished one does not fight a later
    // tween of the same object on each frame.
    if (static_cast<float>(active) == c->childTime) return;
    const float previous = c->childTime;
    c->childTime = static_cast<float>(active);
    if (!c->started) {
        Capture(id);
        if (!(c = Resolve(id))) return;
    }
    const LoopState state = Evaluate(active, loopDuration, c->loops, c->loopType);
    if (c->kind == TweenKind::Sequence) {
        PlaySequence(id, state);
    } else {
        Apply(id, EaseValue(c->ease, state.t, c->overshoot, c->period));
    }
    if (!(c = Resolve(id))) return;
    // Called in place instead of moved out, because a looping sequence completes the child once
    // per forward pass. The test on previous stops a second call while the child rests at its end.
    if (state.finished && forward && previous < total) Invoke(c->onComplete);
}

}  // namespace engine
