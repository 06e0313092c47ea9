#pragma once
// Gives a chapter scene's skeleton its data from an address when it has none yet. A skeleton that cannot
// load stays empty (the loader logs the address), and so plays nothing; the scene goes on without it.
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/task/Task.h"

namespace chapter_detail {

// The data given to the skeleton, with the load's reference for the caller to keep while the skeleton
// plays it; null when nothing was given (data already there, no address, a failed load, or a skeleton
// destroyed meanwhile, whose reference is given back here).
engine::Task<std::shared_ptr<engine::SkeletonData>> LoadSkeletonData(
    engine::Ref<engine::SkeletonAnimation> skeleton, std::string address);

}  // namespace chapter_detail
