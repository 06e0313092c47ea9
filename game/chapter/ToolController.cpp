#include "game/chapter/ToolController.h"

#include "game/chapter/detail/SkeletonLoad.h"
#include "game/chapter/detail/SkeletonPlayOnce.h"

void ToolController::Awake() {
    if (!instance) instance = this;
}

// A tool that cannot load plays nothing; its deliveries go straight on.
void ToolController::Start() {
    chapter_detail::LoadSkeletonData(characterSkeleton, skeletonAddress).Forget();
}

engine::Task<void> ToolController::ShowToolAnimationAsync(std::string animationName) {
    co_await chapter_detail::PlayOnce(characterSkeleton, std::move(animationName));
}
