#pragma once
// One line of a story conversation, as the chapter data carry it. A plain value.
#include <string>

#include <nlohmann/json.hpp>

#include "game/foundation/ZqLanguage.h"

struct Conversation {
    std::string character_name;    // shown as written, in every language
    std::string character_sprite;  // address of the speaker's picture
    std::string dialogue;          // the author's note of the line; never shown
    ZqLanguage languageDialogue;   // the shown text
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Conversation, character_name, character_sprite, dialogue,
                                                languageDialogue)
