#pragma once
// Makes the level records along the difficulty curve: few kinds of objects, no filler and generous time at
// first; then more kinds, filler objects ("trash"), tighter countdowns and, late on, fewer slots; a hard
// level every tenth level (and every fifth from level 55). A story level adds its quest item as a goal. Each
// record depends only on its index (its own seeded generator), so regenerating gives the same bytes and
// changing one level's rule moves no other.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class LevelGenerator {
  public:
    static constexpr int LevelCount = 201;
    // The content variant: the folder under "Assets/ZorvResources/Levels/".
    static constexpr const char* Variant = "Normal";

    // The object types in the order levels introduce them; each has a template of that name.
    static const std::vector<std::string>& ObjectTypes();

    // The record of the level at 0-based index, fields in the record's declaration order.
    static nlohmann::ordered_json Make(int index);
    // "Level <index + 1>.asset"
    static std::string FileName(int index);
    // The record as written: two-space JSON and a final newline.
    static std::string Text(int index);

    static bool IsHard(int index);
    // The story's quest item earned by winning this level (tools/story), or "".
    static std::string QuestItem(int index);
};
