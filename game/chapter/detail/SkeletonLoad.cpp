/*
 * Loads skeleton data by address and hands its load reference to the caller, who must release it
 * later.
 */
#include "game/chapter/detail/SkeletonLoad.h"

#include <exception>

#include "game/foundation/AddressablesManager.h"

namespace chapter_detail {

engine::Task<std::shared_ptr<engine::SkeletonData>> LoadSkeletonData(
    engine::Ref<engine::SkeletonAnimation> skeleton, std::string address) {
    if (!skeleton || skeleton->GetSkeleton() || address.empty()) co_return nullptr;
    std::shared_ptr<engine::SkeletonData> data;
    try {
        data = co_await AddressablesManager::Load<engine::SkeletonData>(address);
    } catch (const std::exception&) {
        co_return nullptr;  // logged by the loader
    }
    // The skeleton can vanish during the load, and a null result tells the caller it has nothing
    // to release.
    if (!skeleton) {
        AddressablesManager::ReleaseAsset(data);
        co_return nullptr;
    }
    skeleton->SetSkeletonData(data);
    co_return data;
}

}  // namespace chapter_detail
