#pragma once
// The authored data asset of one chapter: a file "Stories/Chapters/<nn>.json" among the built-in resources,
// read in file-name order as the story's order.
#include <nlohmann/json.hpp>

#include "game/story/Chapter.h"

struct IChapter {
    Chapter chapter;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(IChapter, chapter)
