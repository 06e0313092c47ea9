#include "game/events/ProcessRangeData.h"

namespace {

RewardItemData Boost(const char* type, int count) {
    return {type, count};
}

}  // namespace

// A player needs two to three minutes a level; the quick opponents keep that pace, so the default race
// of ten levels in thirty minutes is close. Later levels are longer.
ProcessRangeConfig ProcessRangeConfig::Small() {
    return {{{0, 1, 60, 150}, {2, 4, 90, 210}},
            {{"Gold", 150}, Boost("Boost_Magnet", 1)},
            {{"Gold", 100}},
            {{"Gold", 50}}};
}

ProcessRangeConfig ProcessRangeConfig::Medium() {
    return {{{0, 2, 70, 160}, {3, 6, 110, 230}, {7, 9, 150, 290}},
            {{"Gold", 300}, Boost("Boost_Magnet", 2), Boost("Boost_Undo", 1)},
            {{"Gold", 200}, Boost("Boost_Fan", 1)},
            {{"Gold", 100}}};
}

ProcessRangeConfig ProcessRangeConfig::Large() {
    return {{{0, 3, 80, 170}, {4, 9, 120, 250}, {10, 199, 160, 320}},
            {{"Gold", 500}, Boost("Boost_Magnet", 2), Boost("Boost_Freeze", 2)},
            {{"Gold", 300}, Boost("Boost_Undo", 1)},
            {{"Gold", 150}}};
}

ProcessRangeConfig ProcessRangeConfig::ForTarget(int target) {
    if (target >= 1 && target <= 5) return Small();
    if (target >= 6 && target <= 10) return Medium();
    return Large();
}
