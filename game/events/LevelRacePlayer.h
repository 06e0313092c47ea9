#pragma once
// One participant of the level race: the player or a simulated opponent whose pace is a list of cumulative
// seconds, one per level, so its progress follows the clock while the game is closed. The record is stored
// with the race as JSON; name, progress, avatar and the progress last shown live in preference keys under
// the record's id. A plain record; main thread only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/ProcessRangeData.h"

struct LevelRacePlayer {
    int id = 0;
    std::string playerNameInspector;   // cached "PlayerName_" + id
    int currentProgressInspector = 0;  // cached "Progress_" + id, capped at the target
    bool IsPlayer = false;
    std::string processLevelPath;    // ",s1,s2,..." cumulative seconds of each level; empty for the player
    std::vector<int> ListLevelPath;  // processLevelPath as numbers

    std::string PlayerName() const;
    void SetPlayerName(const std::string& name);
    int CurrentProgress() const;
    // Stores the value as it is and caches it capped at target.
    void SetCurrentProgress(int value, int target);
    std::string Avatar() const;
    void SetAvatar(const std::string& key);
    int LastOpenProgress() const;
    void SetLastOpenProgress(int value);
    bool IsComplete(int target) const { return CurrentProgress() >= target; }
    void LoadInspectorVariable(int target);

    // Draws a pace of maxProgress levels from the ranges; a level no range covers ends the pace there,
    // with a warning. The slow opponent (isLow) may take up to twice a range's end.
    void RandomProcessPath(int maxProgress, bool isLow, const std::vector<ProcessRangeData>& ranges);
    // The number of pace entries that have passed after the seconds; unchanged when none has.
    void UpdateCurrentProgress(double seconds, int target);
};

struct LevelRacePlayerListWrapper {
    std::vector<LevelRacePlayer> Players;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LevelRacePlayer, id, playerNameInspector, currentProgressInspector,
                                   IsPlayer, processLevelPath, ListLevelPath)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LevelRacePlayerListWrapper, Players)
