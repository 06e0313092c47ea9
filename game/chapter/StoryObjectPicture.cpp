/*
 * Start launches a load that nobody awaits, and the loaded sprite is shared by the listed
 * renderers, each scaled to one world width. The single load reference is held in picture until
 * OnDestroy.
 */
#include "game/chapter/StoryObjectPicture.h"

#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/foundation/AddressablesManager.h"

void StoryObjectPicture::Start() {
    Load().Forget();
}

engine::Task<void> StoryObjectPicture::Load() {
    engine::Ref<StoryObjectPicture> self(this);
    std::shared_ptr<engine::Sprite> loaded;
    try {
        loaded = co_await AddressablesManager::Load<engine::Sprite>(address);
    } catch (const std::exception&) {
        co_return;  // the loader logged the address; the spot stays without its picture
    }
    // OnDestroy has already run by now, so the reference must be given back here.
    if (!self) {
        AddressablesManager::ReleaseAsset(loaded);
        co_return;
    }
    picture = loaded;
    const float width = picture->GetSize().x;
    for (const engine::Ref<engine::SpriteRenderer>& r : renderers) {
        engine::SpriteRenderer* renderer = r.Get();
        if (!renderer) continue;
        renderer->SetSprite(picture);
        if (width > 0) {
            // A width of 260 with worldWidth 1.3 gives 0.005 on both axes, which keeps the
            // proportions.
            const float s = worldWidth / width;
            renderer->GetTransform().SetLocalScale({s, s, 1});
        }
    }
}

void StoryObjectPicture::OnDestroy() {
    AddressablesManager::ReleaseAsset(picture);
    picture.reset();
}
