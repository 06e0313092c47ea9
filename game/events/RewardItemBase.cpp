/*
 * Pays out a reward cell's reward, with or without a flight across the screen. RewardAction picks
 * a target through FlightTarget, waits for the flight, credits through CreditWithRecord and then
 * shrinks the cell; PassiveReceive goes straight to the grant table. Whatever the animation does,
 * the credit and the claim's record are written in one place, CreditWithRecord.
 */
#include "game/events/RewardItemBase.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/economy/HeaderUIManager.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/FlyObject.h"

namespace {

constexpr float kFlyTime = 0.5f;
constexpr float kShrinkTime = 0.2f;

}  // namespace

// The credit and the claim's own record of it reach the preference file together, so a stopped app
// neither loses nor repeats the reward.
// A reward whose service has gone (the scene changed mid-flight) is left to the claim's own record.
void RewardItemBase::CreditWithRecord(RewardType type, int count, const std::string& contact,
                                      const std::function<void()>& landed) {
    // Only a type the table knows but cannot credit now stops here. None and Item pass on: Grant
    // does nothing for them, and landed still runs.
    if (RewardGrant::GrantsSomething(type) && !RewardGrant::CanGrant(type)) {
        engine::Log::Format("RewardItemBase: no service takes {} x{} now; not granted", EnumName(type),
                            count);
        return;
    }
    // Opened before the grant and committed after landed, so that both writes fall inside it;
    // moving either call out would split them.
    engine::PrefsBatch batch;
    RewardGrant::Grant(type, count, contact);
    if (landed) landed();
    if (!batch.Commit())
        engine::Log::Format("RewardItemBase: the grant of {} x{} was not saved", EnumName(type), count);
}

engine::Transform* RewardItemBase::FlightTarget(RewardType rewardType) const {
    switch (rewardType) {
        case RewardType::Boost_Magnet:
        case RewardType::Boost_Undo:
        case RewardType::Boost_Freeze:
        case RewardType::Boost_Fan:
        case RewardType::Boost_Airplane:
        case RewardType::Boost_MegaClock:
        case RewardType::X2_Crown:
            return playButtonTarget ? playButtonTarget() : nullptr;
        case RewardType::InfinityLifeTime:
        case RewardType::Life:
            // Without a header there is no target, and the caller grants in place.
            if (HeaderUIManager* header = HeaderUIManager::Instance()) return header->lifePack.Get();
            return nullptr;
        default:
            return nullptr;
    }
}

engine::Task<void> RewardItemBase::RewardAction(RewardType rewardType, int rewardCount, std::string contact,
                                                std::function<void()> landed) {
    // These types never fly. For a type with a missing service, CreditWithRecord logs and returns
    // without running landed.
    if (rewardType == RewardType::Gold || !RewardGrant::CanGrant(rewardType)) {
        CreditWithRecord(rewardType, rewardCount, contact, landed);
        co_return;
    }
    // Taken before the wait, because the cell may be destroyed during the flight. After it, this
    // must not be touched until the reference has been tested.
    engine::Ref<engine::GameObject> cell(GetGameObject());
    engine::Transform* target = FlightTarget(rewardType);
    FlyObject* fly = GetComponent<FlyObject>();
    if (target && fly) {
        engine::Task<> flight = fly->FlytoTarget(*target, kFlyTime);
        co_await flight;
    } else {
        engine::Log::Format("RewardItemBase: {} has no flight to make; {} granted in place", GetName(),
                            EnumName(rewardType));
    }
    // Static and fed from the coroutine's own parameters, so it works with the cell gone. It has
    // to stay above the check below, or a destroyed cell would lose its reward.
    CreditWithRecord(rewardType, rewardCount, contact, landed);
    if (!cell) co_return;
    engine::Transform& t = cell->GetTransform();
    // Not awaited, so the cell can also go during the shrink; the callback tests its own reference
    // again.
    engine::Tweens::Scale(t, 0.0f, kShrinkTime).OnComplete([cell] {
        if (cell) cell->SetActive(false);
    });
}

void RewardItemBase::PassiveReceive(RewardType rewardType, int rewardCount, const std::string& contact) {
    RewardGrant::Grant(rewardType, rewardCount, contact);
}
