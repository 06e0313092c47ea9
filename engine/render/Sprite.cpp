/*
 * Builds sprites whose rectangle lies within their texture at creation. The short Create fills in
 * a rectangle covering the whole texture and passes it to the long one, which puts the white
 * texture in place of a null one, so the UV getters of a sprite made here can divide by the
 * texture's size unchecked.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
    Rect r{0, 0, texture ? static_cast<float>(texture->GetWidth()) : 1.0f,
           texture ? static_cast<float>(texture->GetHeight()) : 1.0f};
    return Create(std::move(texture), r, {0.5f, 0.5f}, 100.0f, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (!texture) {
        Log::Format("Sprite '{}': no texture; using white", name);
        texture = Texture::White();
    }
    const float w = static_cast<float>(texture->GetWidth()), h = static_cast<float>(texture->GetHeight());
    Rect clamped{std::clamp(rect.x, 0.0f, w), std::clamp(rect.y, 0.0f, h), 0, 0};
    // The size is limited to what remains beyond the clamped corner: on a texture 64 pixels wide,
    // x 50 and width 20 give width 14.
    clamped.width = std::clamp(rect.width, 0.0f, w - clamped.x);
    clamped.height = std::clamp(rect.height, 0.0f, h - clamped.y);
    if (clamped.x != rect.x || clamped.y != rect.y || clamped.width != rect.width ||
        clamped.height != rect.height)
        Log::Format("Sprite '{}': rect lies outside its {}x{} texture; clamped", name, w, h);
    s->texture = std::move(texture);
    s->rect = clamped;
    s->pivot = pivot;
    // GetSize divides by this, so zero or a negative value falls back to 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->name = std::move(name);
    return s;
}

Vector2 Sprite::GetUvMin() const {
    return {rect.x / static_cast<float>(texture->GetWidth()),
            rect.y / static_cast<float>(texture->GetHeight())};
}

Vector2 Sprite::GetUvMax() const {
    return {(rect.x + rect.width) / static_cast<float>(texture->GetWidth()),
            (rect.y + rect.height) / static_cast<float>(texture->GetHeight())};
}

}  // namespace engine
