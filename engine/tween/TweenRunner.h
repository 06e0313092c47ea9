#pragma once
// Plays every tween: one Update per frame in FramePhase::Tweens, in the order the tweens were made, so of
// two tweens on one property the later one wins. A tween whose target (or written object) is destroyed is
// dropped silently; a scene about to unload kills the tweens of its objects. Killing, completing and
// dropping all resume the tween's awaiters; only completing runs OnComplete.
// Owned by the runtime, which makes it after the SceneManager; one at a time (Current()).
//
// Storage: a pool of records in fixed chunks, so growing never moves a record that a callback is using;
// freed slots are reused and keep their buffers, and no frame allocates once the pool is big enough.
// A slot freed while callbacks run is recycled only after they return.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/events/EventHandle.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenRecord.h"

namespace engine {

class Scene;
class SceneManager;

class TweenRunner {
  public:
    static constexpr std::size_t kDefaultCapacity = 512;

    // Hooks into loop's Tweens phase and, when given, into scenes' unloading.
    TweenRunner(FrameLoop& loop, SceneManager* scenes, std::size_t capacity = kDefaultCapacity);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    static TweenRunner* Current() { return current; }

    // --- per frame
    // Advances every playing tween by the frame's scaled or unscaled delta. O(running tweens).
    void Update();

    // --- killing; each returns how many tweens it stopped and resumes their awaiters
    // Tweens whose target or written object is target, and sequences holding one.
    int Kill(const Object& target, bool complete = false);
    int KillById(std::uint64_t id, bool complete = false);
    int KillAll(bool complete = false);

    // --- queries
    bool IsTweening(const Object& target) const;
    // Tweens and sequences alive, those inside sequences included.
    std::size_t ActiveCount() const { return activeCount; }
    std::size_t Capacity() const { return chunks.size() * kChunkSize; }

  private:
    friend class Tween;
    friend class Sequence;
    friend class Tweens;

    static constexpr std::size_t kChunkShift = 8;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;

    struct LoopState {
        int loop;
        float t;       // linear progress in the loop, mirrored on a yoyo's way back
        double local;  // t in seconds, kept in double so a linear timeline meets its items exactly
        bool finished;
    };
    enum class Outcome { Completed, Killed };

    // Raised while runner code calls out to game code; slots freed meanwhile wait in pendingFree.
    struct BusyScope {
        explicit BusyScope(TweenRunner& r) : runner(r) { ++runner.busy; }
        ~BusyScope();
        TweenRunner& runner;
    };

    detail::TweenRecord& At(std::uint32_t index) const {
        return chunks[index >> kChunkShift][index & (kChunkSize - 1)];
    }
    detail::TweenRecord* Resolve(TweenId id) const;
    TweenId Allocate(detail::TweenKind kind);
    void Grow();
    void Free(TweenId id);
    void Recycle(std::uint32_t index);
    void Finish(TweenId id, Outcome outcome);
    bool IsAlive(const detail::TweenRecord& r) const;
    bool Matches(const detail::TweenRecord& r, ObjectId object) const;
    bool InScene(const detail::TweenRecord& r, const Scene& scene) const;
    template <typename Pred>
    int KillWhere(Pred pred, bool complete);
    void KillNow(TweenId id, bool complete);
    void OnSceneUnloading(Scene& scene);

    // Playing
    static LoopState Evaluate(double time, float duration, int loops, LoopType type);
    void Play(TweenId id, double time);
    void Capture(TweenId id);
    void Apply(TweenId id, float eased);
    void PlaySequence(TweenId id, const LoopState& state);
    void SequenceGoto(TweenId id, double position);
    void RewindSequence(TweenId id);
    void ChildGoto(TweenId id, double time, bool forward);
    void RewindChild(TweenId id);

    FrameLoop& loop;
    SceneManager* scenes;
    FrameLoop::HookId hook = 0;
    EventHandle unloadingHandle;
    std::vector<std::unique_ptr<detail::TweenRecord[]>> chunks;
    std::vector<std::uint32_t> freeSlots;    // reused last in, first out
    std::vector<std::uint32_t> pendingFree;  // freed while busy
    std::vector<TweenId> order;              // top-level tweens, in the order they were made
    std::vector<TweenId> scratch;            // kill lists; keeps capacity
    std::size_t activeCount = 0;
    int busy = 0;
    static inline std::uint64_t nextSerial = 1;  // across runners, so no handle outlives its runner's pool
    static inline TweenRunner* current = nullptr;
};

}  // namespace engine
