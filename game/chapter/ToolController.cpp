/*
 * Loads a skeleton's data at start and plays single animations on it. Loading and playback are
 * left to the shared chapter_detail helpers, while this component holds the data's load reference.
 */
#include "game/chapter/ToolController.h"

#include "game/chapter/detail/SkeletonLoad.h"
#include "game/chapter/detail/SkeletonPlayOnce.h"
#include "game/foundation/AddressablesManager.h"

void ToolController::Awake() {
    if (!instance) instance = this;
}

// A tool that cannot load plays nothing; its deliveries go straight on.
void ToolController::Start() {
    LoadSkeleton().Forget();
}

engine::Task<void> ToolController::LoadSkeleton() {
    engine::Ref<ToolController> self(this);
    std::shared_ptr<engine::SkeletonData> data =
        co_await chapter_detail::LoadSkeletonData(characterSkeleton, skeletonAddress);
    // The reference needs an owner: this object if it still exists, otherwise it goes straight
    // back.
    if (self && data)
        skeletonData.Keep(std::move(data));
    else
        AddressablesManager::ReleaseAsset(data);
}

engine::Task<void> ToolController::ShowToolAnimationAsync(std::string animationName) {
    co_await chapter_detail::PlayOnce(characterSkeleton, std::move(animationName));
}
