#pragma once
// Gives a chapter scene's skeleton its data from an address when it has none yet. A skeleton that cannot
// load stays empty (the loader logs the address), and so plays nothing; the scene goes on without it.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/task/Task.h"

namespace chapter_detail {

engine::Task<void> LoadSkeletonData(engine::Ref<engine::SkeletonAnimation> skeleton, std::string address);

}  // namespace chapter_detail
