/*
 * Settles the start-up tables by preferring remote JSON that passes its check and falling back to
 * local data. The Init methods look up the remote and local sources on each call and work without
 * either, so what counts is whether the remote strings have arrived by then. Results stay in the
 * public members for others to read.
 */
#include "game/foundation/DataController.h"

#include <stdexcept>
#include <string>

#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/LocalDataManager.h"

namespace {

const FirebaseController* Remote() {
    return FirebaseController::instance.Get();
}

// Replaces the track's steps only after the whole JSON has parsed, so a rejected remote value
// never leaves a half-filled track.
void FillTrack(RewardThreshold& track, const std::string& json, const char* key,
               const IRewardThreshold& local) {
    if (!json.empty())
        if (auto steps = RewardThreshold::ParseChecked(json, key)) {
            track.rewardThresholdNode = std::move(*steps);
            return;
        }
    track.InitRewardThreshold("", local);
}

}  // namespace

void DataController::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    Instance = this;
    // The root is kept rather than this object, since persistence across scene loads works on root
    // objects; everything else under that root survives too.
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

void DataController::Start() {
    screenAspect = static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
}

void DataController::InitBoostData() {
    const FirebaseController* remote = Remote();
    // Cleared first, so a repeated call with no valid remote table does not keep the earlier one.
    // The event is raised in either case, and listeners must accept an empty table.
    boost.reset();
    if (remote && !remote->boostData.empty()) boost = BoostData::ParseChecked(remote->boostData);
    onBoostDataReady.Invoke();
}

void DataController::InitRewardThreshold() {
    const FirebaseController* remote = Remote();
    const LocalDataManager* local = LocalDataManager::instance.Get();
    const IRewardThreshold star =
        local ? local->rewardThresholdStarChest : LocalDataManager::BuiltInStarChest();
    const IRewardThreshold level =
        local ? local->rewardThresholdLevelChest : LocalDataManager::BuiltInLevelChest();
    FillTrack(rewardThresholdStarChest, remote ? remote->starChestData : "", "star_chest", star);
    FillTrack(rewardThresholdLevelChest, remote ? remote->levelChestData : "", "level_chest", level);
}

void DataController::InitCrownChallengeData(int index) {
    const LocalDataManager* local = LocalDataManager::instance.Get();
    // Built only when there is no local data manager. It has to be a named variable because the
    // reference below may point to it until the steps are copied.
    const std::vector<IRewardThreshold> builtIn =
        local ? std::vector<IRewardThreshold>{} : LocalDataManager::BuiltInCrownTracks();
    const std::vector<IRewardThreshold>& tracks = local ? local->rewardThresholdCrownChallenge : builtIn;
    // Checked before anything is assigned, so a bad index leaves the previous season's track in
    // place.
    if (index < 0 || index >= static_cast<int>(tracks.size()))
        throw std::out_of_range("no crown track " + std::to_string(index));
    rewardThresholdCrownChallenge.rewardThresholdNode =
        tracks[static_cast<std::size_t>(index)].rewardThresholdNode;
}
