/*
 * Resolves a sprite constant to a loaded sprite through one cache keyed by path, which Apply
 * reaches by way of Get, and which is emptied when the current asset system changes.
 */
#include "game/foundation/UiSprites.h"

#include <map>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/ui/UiImage.h"

namespace UiSprites {

namespace {

struct Cache {
    const engine::AssetSystem* owner = nullptr;  // a new runtime (a test's) starts a fresh cache
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites;
};

}  // namespace

std::shared_ptr<engine::Sprite> Get(const UiSprite& sprite) {
    static Cache cache;
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return nullptr;
    if (cache.owner != assets) {
        cache.sprites.clear();
        cache.owner = assets;
    }
    auto it = cache.sprites.find(sprite.path);
    // A null result is stored as well, so a missing sprite is asked for once and later calls
    // return the cached null.
    if (it == cache.sprites.end())
        it = cache.sprites.emplace(sprite.path, assets->LoadResource<engine::Sprite>(sprite.path)).first;
    return it->second;
}

void Apply(engine::UiImage& image, const UiSprite& sprite) {
    std::shared_ptr<engine::Sprite> s = Get(sprite);
    if (!s) return;
    image.SetSprite(std::move(s));
    const engine::Vector4& b = sprite.border;
    // The ribbon's border {100, 0, 100, 0} sums to 200 and is sliced; an icon's sums to 0.
    if (b.x + b.y + b.z + b.w > 0) {
        image.SetType(engine::ImageType::Sliced);
        image.SetBorder(b);
    }
}

}  // namespace UiSprites
