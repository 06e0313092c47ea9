/*
 * Turns a reward's type name into a sprite in two steps: a linear search of a fixed name table,
 * then a fetch of the sprite found there.
 */
#include "game/events/RewardIcons.h"

#include <utility>

#include "game/foundation/UiSprites.h"

namespace {

const UiSprite* SpriteOf(const std::string& type) {
    static const std::pair<const char*, const UiSprite*> table[] = {
        {"Gold", &UiSprites::Coin},
        {"Boost_Magnet", &UiSprites::Magnet},
        {"Boost_Undo", &UiSprites::Undo},
        {"Boost_Freeze", &UiSprites::Freeze},
        {"Boost_Fan", &UiSprites::Fan},
        {"Boost_Airplane", &UiSprites::Bomb},
        {"Boost_MegaClock", &UiSprites::MegaClock},
        {"InfinityLifeTime", &UiSprites::Heart},
        {"Life", &UiSprites::Heart},
        {"X2_Crown", &UiSprites::CrownBlue}};
    // The match is exact, letter case included, so "gold" finds nothing while "Gold" finds the
    // coin.
    for (const auto& [name, sprite] : table)
        if (type == name) return sprite;
    return nullptr;
}

}  // namespace

engine::Task<std::shared_ptr<engine::Sprite>> RewardIcons::GetRewardIconByName(std::string rewardType) {
    const UiSprite* sprite = SpriteOf(rewardType);
    // An unlisted name skips the fetch and completes with null.
    co_return sprite ? UiSprites::Get(*sprite) : nullptr;
}
