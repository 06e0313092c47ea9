#include "game/chapter/detail/SkeletonPlayOnce.h"

#include <memory>

#include "engine/task/Awaitables.h"

namespace chapter_detail {

engine::Task<void> PlayOnce(engine::Ref<engine::SkeletonAnimation> skeleton, std::string animationName) {
    engine::AnimationState* state = skeleton ? skeleton->GetState() : nullptr;
    if (animationName.empty() || !state) co_return;
    std::shared_ptr<engine::TrackEntry> entry = state->SetAnimation(0, animationName, false);
    if (!entry) co_return;
    // A skeleton destroyed meanwhile never reports; its loss ends the wait too. The predicate is a named
    // local: g++ 12 destroys a temporary of a co_await expression twice, which a shared_ptr capture shows.
    engine::TrackEntry* watched = entry.get();
    auto finished = [watched, skeleton] { return !skeleton || watched->IsComplete() || watched->ended; };
    co_await engine::WaitUntil(finished);
}

}  // namespace chapter_detail
