#pragma once
// Base of the screens and data holders that load JSON texts and pictures by address. It keeps the textures
// its picture loads made and lets go of them with itself. A component; main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

class DynamicLoading : public engine::Component {
  public:
    // The text asset at the address as UTF-8 text; failures reach the caller.
    static engine::Task<std::string> LoadJsonAsync(std::string address);
    // The sprite asset at the address, unchanged and not cached: the caller owns it. Null on failure.
    engine::Task<std::shared_ptr<engine::Sprite>> LoadLocalSpriteAsync(std::string address);

    // --- the texture cache, oldest first
    // Appends unless null or already cached.
    void Add(std::shared_ptr<engine::Texture> texture);
    // Drops the oldest texture while more than one is cached.
    void ClearFirstTextTure();
    void ClearAllCacheTexture();
    const std::vector<std::shared_ptr<engine::Texture>>& TempObjects() const { return tempObjects; }

    engine::Vector2 pivot{0.5f, 0.5f};  // of the sprites made from loaded pictures

  protected:
    void OnDestroy() override;

    std::optional<engine::CancellationTokenSource>
        cancellationTokenSource;  // of the picture load started last
    std::vector<std::shared_ptr<engine::Texture>> tempObjects;
};
