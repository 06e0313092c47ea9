#pragma once
// How a chapter opens or closes: the cinematic kind and the lines of the intro conversation. A plain value.
#include <vector>

#include <nlohmann/json.hpp>

#include "game/story/ChapterTransitionType.h"
#include "game/story/Conversation.h"

struct ChapterTransition {
    ChapterTransitionType chapterTransitionType = ChapterTransitionType::None;
    std::vector<Conversation> conversations;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ChapterTransition, chapterTransitionType, conversations)
