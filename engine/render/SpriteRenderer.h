#pragma once
// Draws a Sprite in the world, in its Transform's xy plane, tinted by a colour whose alpha fades it.
// Blended and sorted back to front with the other transparent things. A component of a GameObject.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    static const RenderList<SpriteRenderer>& All();

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    bool GetFlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool GetFlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }
    // Among sprites at the same distance, higher orders draw later (on top).
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    // Additive blending for glows; alpha blending otherwise.
    bool IsAdditive() const { return additive; }
    void SetAdditive(bool value) { additive = value; }

    // The world box around the sprite's quad; a zero box at the position without a sprite.
    Bounds GetBounds() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    bool additive = false;
    int sortingOrder = 0;
    RenderSlot slot;
};

}  // namespace engine
