#pragma once
// The pace of simulated race opponents: per range of levels (counted from 0), how many seconds each level
// takes, and the prize lists of the first three places. Plain records; the tables are our content.
#include <vector>

#include "game/foundation/RewardItemData.h"

struct ProcessRangeData {
    int minCountProcess = 0;  // first level of the range, inclusive
    int maxCountProcess = 0;  // last level, inclusive
    int startRange = 0;       // seconds, inclusive
    int endRange = 0;         // seconds, exclusive

    bool IsInRange(int countProcess) const {
        return minCountProcess <= countProcess && countProcess <= maxCountProcess;
    }
    int GetEndRange(bool isLow, int multiplier) const { return isLow ? endRange * multiplier : endRange; }
};

struct ProcessRangeConfig {
    std::vector<ProcessRangeData> processRanges;
    std::vector<RewardItemData> rewardItemDataRank1;
    std::vector<RewardItemData> rewardItemDataRank2;
    std::vector<RewardItemData> rewardItemDataRank3;

    // Our three tables: for targets of 1 to 5 levels, 6 to 10, and longer races.
    static ProcessRangeConfig Small();
    static ProcessRangeConfig Medium();
    static ProcessRangeConfig Large();
    // The table a target takes: 1 to 5 Small, 6 to 10 Medium, anything else Large.
    static ProcessRangeConfig ForTarget(int target);
};
