#include "game/chapter/detail/SkeletonLoad.h"

#include <exception>
#include <memory>

#include "game/foundation/AddressablesManager.h"

namespace chapter_detail {

engine::Task<void> LoadSkeletonData(engine::Ref<engine::SkeletonAnimation> skeleton, std::string address) {
    if (!skeleton || skeleton->GetSkeleton() || address.empty()) co_return;
    std::shared_ptr<engine::SkeletonData> data;
    try {
        data = co_await AddressablesManager::Load<engine::SkeletonData>(address);
    } catch (const std::exception&) {
        co_return;  // logged by the loader
    }
    if (skeleton) skeleton->SetSkeletonData(std::move(data));
}

}  // namespace chapter_detail
