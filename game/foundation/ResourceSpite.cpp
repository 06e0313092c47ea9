/*
 * Awake claims the shared instance if there is none and fills an empty sprite list from the avatar
 * table; Start then indexes the list by name, so lookups find those names only afterwards.
 */
#include "game/foundation/ResourceSpite.h"

#include "game/foundation/UiSprites.h"

void ResourceSpite::Awake() {
    if (!instances) instances = this;
    if (!spites.empty()) return;
    for (std::size_t i = 0; i < UiSprites::Avatars.size(); ++i)
        spites.push_back({"avatar_" + std::to_string(i + 1), UiSprites::Get(UiSprites::Avatars[i])});
}

void ResourceSpite::Start() {
    // Entries without a sprite are skipped; of two with the same name, the later wins.
    for (const Named& named : spites)
        if (named.sprite) SpriteList[named.name] = named.sprite;
}

std::shared_ptr<engine::Sprite> ResourceSpite::GetSprite(const std::string& key) const {
    auto it = SpriteList.find(key);
    return it == SpriteList.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Sprite> ResourceSpite::Avatar(const std::string& id) {
    const ResourceSpite* registry = instances.Get();
    return registry ? registry->GetSprite("avatar_" + id) : nullptr;
}
