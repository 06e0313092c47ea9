#pragma once
// The authored layout of one chapter scene (built-in resource "Stories/Scenes/<nn>"): its colours and one
// story object per quest, with the look that changes when the quest is earned, and the heroine. A plain
// value.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/chapter/CharacterSkinController.h"

struct StorySpotLayout {
    std::string name;      // the quest's focusPart
    std::string look;      // "Fade" or "Normal"
    int objectType = 1;    // ObjectType
    std::string picture;   // address of the earned look's picture
    float x = 0, y = 0;    // world units
    float cameraSize = 5;  // the delivery's zoom
};

struct BubbleSpot {
    int level = 0;
    float x = 0, y = 0;  // local to the heroine, world units
};

// The heroine: where she stands, her skeleton, her looks by stage and her moods; no skeleton, no heroine.
struct HeroineLayout {
    std::string skeleton;
    float x = 0, y = 0;
    float scale = 0.01f;  // world units per skeleton unit
    std::vector<CharacterSkin> characterSkins;
    std::vector<CharacterAnim> characterAnims;
    std::vector<BubbleSpot> levelPos;
};

// The background skeleton, which plays the background quests' animations; no skeleton, no background.
struct BackgroundLayout {
    std::string skeleton;
    float x = 0, y = 0;
    float scale = 0.01f;        // world units per skeleton unit
    bool knockTheDoor = false;  // the door knocks as the levels go on
};

// The tool skeleton, which plays the tool quests' animations; no skeleton, no tool.
struct ToolLayout {
    std::string skeleton;
    float x = 0, y = 0;
    float scale = 0.01f;  // world units per skeleton unit
};

struct ChapterSceneLayout {
    std::string id;
    std::array<float, 3> sky{1, 1, 1};
    std::array<float, 3> ground{1, 1, 1};
    std::vector<StorySpotLayout> objects;
    HeroineLayout heroine;
    BackgroundLayout background;
    ToolLayout tool;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StorySpotLayout, name, look, objectType, picture, x, y,
                                                cameraSize)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BubbleSpot, level, x, y)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(HeroineLayout, skeleton, x, y, scale, characterSkins,
                                                characterAnims, levelPos)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BackgroundLayout, skeleton, x, y, scale, knockTheDoor)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ToolLayout, skeleton, x, y, scale)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ChapterSceneLayout, id, sky, ground, objects, heroine,
                                                background, tool)
