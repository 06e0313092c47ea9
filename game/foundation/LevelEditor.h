#pragma once
// The level record as authored (JSON at "Assets/ZorvResources/Levels/<variant>/Level N.asset") and its
// object and reward entries. A plain value: the level session and the level window each keep their own
// copies, and a copy's counts change during play while the loaded record stays as loaded.
//
// An entry names its type by the name of its icon ("icon": "apple"); the picture itself is loaded by
// whoever shows it, from the thumbnail folder of that name.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBytes.h"
#include "game/foundation/RewardItemData.h"

struct MatchObjectData {
    std::string icon;  // object type; empty when the entry has no icon
    int count = 0;     // authored count; rounded to a multiple of three where the level is played
    bool IsQuestObject = false;

    const std::string& typeOfObject() const { return icon; }
};

struct LevelEditor {
    int levelIndex = 0;
    bool isHard = false;
    int countdownTime = 0;  // seconds
    int secTwoStar = 20;    // percent of countdownTime
    int secThreeStar = 50;  // percent of countdownTime
    int totalPlaneBox = 7;  // slots of the bar, 3..7
    std::vector<MatchObjectData> targetObject;
    std::vector<MatchObjectData> trashObjects;
    std::vector<MatchObjectData> specialObjects;
    std::vector<RewardItemData> rewardItems;

    // The most objects a record may put on the board, counted as the level spawns them (goal and trash
    // counts rounded up to threes, 0 as 9): about three times the fullest shipped level (205), and far
    // below what one frame can spawn. Bounds each entry's count as well.
    static constexpr int MaxBoardObjects = 600;

    // Makes ".asset" level records loadable by address as LevelEditor (AddressablesManager::Load).
    static void RegisterLoader();
    // Throws engine::AssetException naming the address when the bytes are no level record, or when an
    // entry's count or the board's total goes beyond MaxBoardObjects (whatever the count's size in JSON).
    static std::shared_ptr<LevelEditor> Decode(const engine::AssetBytes& bytes);
};

// A loaded level and the type of the quest item it delivers.
struct CharacterItemInLevel {
    int levelIndex = 0;
    std::string questItemName;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MatchObjectData, icon, count, IsQuestObject)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelEditor, levelIndex, isHard, countdownTime, secTwoStar,
                                                secThreeStar, totalPlaneBox, targetObject, trashObjects,
                                                specialObjects, rewardItems)
