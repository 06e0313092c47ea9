#pragma once
// One quest of a chapter: the level whose win earns its item, where the item goes in the chapter scene and
// how the delivery plays. A plain value read from the chapter data.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/story/CharacterState.h"
#include "game/story/Conversation.h"
#include "game/story/ToolType.h"

struct Quest {
    // The object type of the item: the level's quest goal and the heroine's skin stage of that name.
    std::string questItemName;
    int level = 0;  // 1-based level whose win earns the item
    bool isUpdateSkinFirst = false;
    std::string focusPart;  // name of the story object that receives the item
    std::vector<Conversation> conversation_end;
    float timeDelayShowConversation = 0;  // seconds before the closing conversation; whole seconds count
    ToolType toolType = ToolType::None;
    std::string tool_animation_name;
    CharacterState startState = CharacterState::Sad;
    CharacterState poseState = CharacterState::Pose_Normal;
    CharacterState reciveState = CharacterState::Sad_Happy;
    CharacterState endState = CharacterState::Sad;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Quest, questItemName, level, isUpdateSkinFirst, focusPart,
                                                conversation_end, timeDelayShowConversation, toolType,
                                                tool_animation_name, startState, poseState, reciveState,
                                                endState)
