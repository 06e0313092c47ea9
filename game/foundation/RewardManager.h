#pragma once
// The double-crown time, the reward icons by type name and the prefix of the crown track's claimed flags.
// It keeps no state of its own (only two preference keys and the asset loader), so it is a static class
// that the home and level scenes share. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/task/Task.h"

class RewardManager {
  public:
    // "node_key" + step index: the crown track's claimed flags.
    static constexpr const char* NODE_KEY = "node_key";
    static constexpr const char* kFreeTimeKey = "FreeTimeX2Crown";
    static constexpr const char* kStampKey = "UnixTimeAddFreeX2Crown";

    // The icon of a reward type, matched to a RewardType name with case ignored. A name that is no reward
    // type fails with std::invalid_argument (logged) before any address is formed; a failed load fails with
    // the loader's error.
    static engine::Task<std::shared_ptr<engine::Sprite>> GetRewardIconByName(std::string _rewardType);
    // "Assets/ZorvResources/RewardItem/Thumb/<canonical name>.png"; throws std::invalid_argument for a name
    // that is no reward type.
    static std::string RewardIconAddress(const std::string& rewardType);

    // Adds seconds to the double-crown time; what is left of a running period carries over.
    static void AddFreeX2Crown(int time);
    // Seconds of double-crown time left, 0 when none; the first read after it ran out clears both keys.
    static int GetCurrentFreeTimeX2Crown();
    // Epoch seconds (local clock) of the last grant; 0 when none.
    static std::int64_t UnixTimeAddFree();
};
