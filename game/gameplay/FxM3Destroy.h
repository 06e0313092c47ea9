#pragma once
// The pieces one object type bursts into when it merges in the broken-pieces style: a head piece, middle
// pieces and small splinters, each a sprite cut from one sheet. Read by the effect manager from a JSON file:
// { "sheet": "<png address>", "head": {x, y, w, h}, "middles": [...], "smalls": [...] }, rectangles in pixels
// from the sheet's top-left corner. Shared through std::shared_ptr; lives with the level scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

struct FxM3Destroy {
    std::string name;  // the object type; the file's name
    std::shared_ptr<engine::Sprite> head;
    std::vector<std::shared_ptr<engine::Sprite>> middles;
    std::vector<std::shared_ptr<engine::Sprite>> smalls;
};
