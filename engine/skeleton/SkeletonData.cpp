/*
 * Finds parts of a loaded skeleton by name with linear scans, giving an index or a pointer into
 * its vectors. A returned pointer holds as long as the vector it points into is not changed or
 * destroyed.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
template <typename T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

int SkeletonData::FindBone(std::string_view boneName) const {
    return IndexByName(bones, boneName);
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    return IndexByName(slots, slotName);
}

int SkeletonData::FindEvent(std::string_view eventName) const {
    return IndexByName(events, eventName);
}

const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const Skin& s : skins)
        if (s.GetName() == skinName) return &s;
    return nullptr;
}

const Skin* SkeletonData::DefaultSkin() const {
    return FindSkin("default");
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    const int i = IndexByName(animations, animationName);
    // The test for -1 comes before the cast, which would turn it into a huge index.
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

}  // namespace engine
