#include "game/foundation/LocalDataManager.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {

RewardThresholdNode Step(int id, int required, std::vector<RewardItemData> rewards) {
    return {id, required, std::move(rewards)};
}

RewardItemData Seconds(const char* type, int seconds) {
    RewardItemData d(type, seconds);
    d.contact.push_back('s');  // a one-letter literal assignment trips g++ 12's false -Wrestrict at -O3
    return d;
}

}  // namespace

void LocalDataManager::Awake() {
    if (!instance) instance = this;
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

// Stars come one to three a level, so a star chest step is a few levels of good play; later steps ask more
// and pay more.
IRewardThreshold LocalDataManager::BuiltInStarChest() {
    return {{Step(0, 20, {{"Gold", 100}, {"Boost_Magnet", 1}}),
             Step(1, 30, {{"Gold", 150}, {"Boost_Undo", 1}, {"Boost_Fan", 1}}),
             Step(2, 40, {{"Gold", 200}, {"Boost_Freeze", 1}, Seconds("InfinityLifeTime", 900)}),
             Step(3, 50, {{"Gold", 300}, {"Boost_Airplane", 1}, {"Boost_MegaClock", 1}})}};
}

// One point per won level.
IRewardThreshold LocalDataManager::BuiltInLevelChest() {
    return {{Step(0, 5, {{"Gold", 50}, {"Boost_Undo", 1}}),
             Step(1, 8, {{"Gold", 100}, {"Boost_Magnet", 1}, {"Life", 1}}),
             Step(2, 10, {{"Gold", 150}, {"Boost_Fan", 1}, Seconds("InfinityLifeTime", 1800)}),
             Step(3, 12, {{"Gold", 200}, {"Boost_Freeze", 1}, {"Boost_Airplane", 1}})}};
}

// Crown tracks' step ids equal their indices, so a step's saved key and the index-based reset agree.
std::vector<IRewardThreshold> LocalDataManager::BuiltInCrownTracks() {
    std::vector<IRewardThreshold> tracks;
    const char* boosters[] = {"Boost_Magnet", "Boost_Undo", "Boost_Fan", "Boost_Freeze"};
    for (int season = 0; season < 4; ++season) {
        IRewardThreshold track;
        for (int i = 0; i < 6; ++i) {
            std::vector<RewardItemData> pay{{"Gold", 50 + 25 * i}};
            if (i % 2 == 1) pay.emplace_back(boosters[(season + i) % 4], 1);
            if (i == 5) pay.push_back(Seconds("X2_Crown", 600));
            track.rewardThresholdNode.push_back(Step(i, 5 + 5 * i, std::move(pay)));
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}
