#pragma once
// Plays one animation once on track 0 of a world skeleton and completes when it reports its end (it
// reached its last frame, or something replaced it). No skeleton, an empty name or a name the skeleton
// lacks completes at once.
#include <string>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/task/Task.h"

namespace chapter_detail {

engine::Task<void> PlayOnce(engine::Ref<engine::SkeletonAnimation> skeleton, std::string animationName);

}  // namespace chapter_detail
