/*
 * Keeps the double-crown time as a granted length plus the moment of the grant, and works out the
 * remainder on each read, so no timer has to run. Icon requests go through the reward type enum
 * first, so an address is built only from a known name in its canonical spelling.
 */
#include "game/foundation/RewardManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

std::string RewardManager::RewardIconAddress(const std::string& rewardType) {
    const RewardType type = TGlobal::ParseEnum<RewardType>(rewardType);
    return "Assets/ZorvResources/RewardItem/Thumb/" + std::string(EnumName(type)) + ".png";
}

engine::Task<std::shared_ptr<engine::Sprite>> RewardManager::GetRewardIconByName(std::string _rewardType) {
    std::string address;
    try {
        address = RewardIconAddress(_rewardType);
    } catch (const std::invalid_argument&) {
        engine::Log::Format("Reward icon refused: \"{}\" is no reward type", _rewardType);
        throw;
    }
    co_return co_await AddressablesManager::Load<engine::Sprite>(std::move(address));
}

std::int64_t RewardManager::UnixTimeAddFree() {
    return engine::Prefs::GetInt64(kStampKey, 0);
}

int RewardManager::GetCurrentFreeTimeX2Crown() {
    const std::int64_t elapsed = TGlobal::GetUnixTime() - UnixTimeAddFree();
    const std::int64_t granted = engine::Prefs::GetInt(kFreeTimeKey, 0);
    if (elapsed < granted) return static_cast<int>(granted - elapsed);
    // With nothing stored both values read 0, so this branch is also taken when no time was ever
    // granted.
    engine::Prefs::SetInt(kFreeTimeKey, 0);
    engine::Prefs::SetInt64(kStampKey, 0);
    return 0;
}

void RewardManager::AddFreeX2Crown(int time) {
    // Must be read before the stamp is renewed, as it depends on the old one. With 600 granted and
    // 200 gone, 400 are left; adding 300 stores 700 counted from now.
    const int left = GetCurrentFreeTimeX2Crown();
    engine::Prefs::SetInt(kFreeTimeKey, time + left);
    engine::Prefs::SetInt64(kStampKey, TGlobal::GetUnixTime());
}
