#pragma once
// The shared, read-only description of one skeleton: bones in their setup pose, slots in setup draw order,
// the atlas regions and attachments cut from them, skins and animations. Loaded once (SkeletonJson) and
// shared through std::shared_ptr by every Skeleton made from it. Indices are positions in these vectors.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skin.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // always before the bone itself
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    std::string attachment;  // empty: nothing shown in the setup pose
};

// A rectangle of the atlas image, in image pixels with the origin at the top-left (as drawing tools count).
struct AtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// A textured quad placed in its slot's bone space. Corners and texture coordinates are worked out at load.
struct RegionAttachment {
    std::string name;
    int region = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color = Color::White();
    float corners[8] = {};  // bone space: bottom-left, bottom-right, top-right, top-left (x, y each)
    float uvs[8] = {};      // texture space, origin bottom-left
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonData {
    SkeletonData() = default;
    // Skins point into attachments: a copy would point into the original.
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AtlasRegion> regions;
    std::vector<RegionAttachment> attachments;
    std::vector<Skin> skins;  // "default" first when present
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::string atlasImage;  // file name beside the skeleton file
    int atlasWidth = 1, atlasHeight = 1;
    std::shared_ptr<Texture> texture;  // null until the atlas image is loaded (headless tests may leave it)

    // -1 / null when absent. O(n) by name.
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const Skin* FindSkin(std::string_view skinName) const;
    const Skin* DefaultSkin() const;
    const Animation* FindAnimation(std::string_view animationName) const;
    int FindEvent(std::string_view eventName) const;
};

}  // namespace engine
