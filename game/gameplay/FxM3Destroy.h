#pragma once
// The pieces one object type bursts into when it merges in the broken-pieces style: a head piece, middle
// pieces and small splinters, each a sprite. Loaded by address from a JSON file naming the sprites'
// addresses: { "head": "...png", "middles": ["...png", ...], "smalls": ["...png", ...] }. Shared through
// std::shared_ptr; the effect manager that loaded it gives it back.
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
