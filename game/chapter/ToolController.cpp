#include "game/chapter/ToolController.h"

#include "game/chapter/detail/SkeletonPlayOnce.h"

void ToolController::Awake() {
    if (!instance) instance = this;
}

engine::Task<void> ToolController::ShowToolAnimationAsync(std::string animationName) {
    co_await chapter_detail::PlayOnce(characterSkeleton, std::move(animationName));
}
