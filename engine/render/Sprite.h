#pragma once
// A rectangle of a texture with a pivot and a pixels-per-unit scale: world sprites, particle sheet frames,
// UI images. Immutable once made; shared through std::shared_ptr, keeping its texture alive.
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
  public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;  // texture pixels, origin bottom-left
    };

    // The whole texture, pivot in the middle, 100 pixels per unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});
    // pivot in 0..1 of the rect; a rect outside the texture is clamped to it with a log line.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, std::string name = {});

    const std::string& GetName() const { return name; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const Rect& GetRect() const { return rect; }
    Vector2 GetPivot() const { return pivot; }
    float GetPixelsPerUnit() const { return pixelsPerUnit; }
    // World size at scale 1 (rect / pixels per unit).
    Vector2 GetSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinates of the rect's corners: min (bottom-left) and max (top-right).
    Vector2 GetUvMin() const;
    Vector2 GetUvMax() const;

  private:
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;
};

}  // namespace engine
