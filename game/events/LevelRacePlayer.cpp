/*
 * Keeps a racer's name, progress and avatar in Prefs under keys ending in the racer's id, with the
 * record's fields as fallbacks for name and progress. An opponent's pace is drawn once, as a text
 * of rising times in seconds; its progress is later read off that text by counting the times
 * already passed.
 */
#include "game/events/LevelRacePlayer.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

namespace {

std::string Key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

}  // namespace

std::string LevelRacePlayer::PlayerName() const {
    return engine::Prefs::GetString(Key("PlayerName_", id), playerNameInspector);
}

void LevelRacePlayer::SetPlayerName(const std::string& name) {
    engine::Prefs::SetString(Key("PlayerName_", id), name);
}

int LevelRacePlayer::CurrentProgress() const {
    return engine::Prefs::GetInt(Key("Progress_", id), currentProgressInspector);
}

// The field is capped at the target while Prefs keeps the value as given, so callers of
// CurrentProgress compare with >= and not with ==.
void LevelRacePlayer::SetCurrentProgress(int value, int target) {
    currentProgressInspector = std::min(value, target);
    engine::Prefs::SetInt(Key("Progress_", id), value);
}

std::string LevelRacePlayer::Avatar() const {
    return engine::Prefs::GetString(Key("PlayerName_avatar", id), "1");
}

void LevelRacePlayer::SetAvatar(const std::string& key) {
    engine::Prefs::SetString(Key("PlayerName_avatar", id), key);
}

int LevelRacePlayer::LastOpenProgress() const {
    return engine::Prefs::GetInt(Key("LastProgress_", id), 0);
}

void LevelRacePlayer::SetLastOpenProgress(int value) {
    engine::Prefs::SetInt(Key("LastProgress_", id), value);
}

void LevelRacePlayer::LoadInspectorVariable(int target) {
    playerNameInspector = PlayerName();
    currentProgressInspector = std::min(CurrentProgress(), target);
}

// Steps of 20, 35 and 30 seconds become ",20,55,85": times since the start, not gaps. A step
// without a range ends the path there, which limits how far this opponent can get.
void LevelRacePlayer::RandomProcessPath(int maxProgress, bool isLow,
                                        const std::vector<ProcessRangeData>& ranges) {
    int sum = 0;
    processLevelPath.clear();
    for (int k = 0; k < maxProgress; ++k) {
        auto range = std::find_if(ranges.begin(), ranges.end(),
                                  [k](const ProcessRangeData& r) { return r.IsInRange(k); });
        if (range == ranges.end()) {
            engine::Log::Format("No ProcessRange found for countProcess: {}", k);
            return;
        }
        sum += engine::Random::Range(range->startRange, range->GetEndRange(isLow, 2));
        processLevelPath += "," + std::to_string(sum);
    }
}

void LevelRacePlayer::UpdateCurrentProgress(double seconds, int target) {
    ListLevelPath.clear();
    std::size_t start = 0;
    while (start < processLevelPath.size()) {
        std::size_t end = processLevelPath.find(',', start);
        if (end == std::string::npos) end = processLevelPath.size();
        int value = 0;
        // The leading comma yields an empty piece, which is skipped.
        if (end > start &&
            std::from_chars(processLevelPath.data() + start, processLevelPath.data() + end, value).ec ==
                std::errc())
            ListLevelPath.push_back(value);
        start = end + 1;
    }
    // Searching from the end finds the highest step passed: with 20, 55 and 85, 60 seconds give
    // progress 2. Before the first step nothing is written.
    for (int a = static_cast<int>(ListLevelPath.size()); a >= 1; --a)
        if (seconds >= ListLevelPath[static_cast<std::size_t>(a - 1)]) {
            SetCurrentProgress(a, target);
            return;
        }
}
