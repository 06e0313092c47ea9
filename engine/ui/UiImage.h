#pragma once
// A sprite on the canvas (engine::Image is a picture in RAM, hence the name): drawn whole, nine-sliced by
// its borders, or filled part-way horizontally, vertically or radially for bars and timers. Without a
// sprite it draws a plain rectangle of its colour. A component on a UI object.
//
// Slice borders are sprite pixels (left, bottom, right, top); a sprite at 100 pixels per unit maps one
// sprite pixel to one canvas unit.
#include <memory>

#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom,
// 1 right, 2 top, 3 left.

class UiImage final : public Graphic {
  public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);

    ImageType GetType() const { return type; }
    void SetType(ImageType value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    // 0..1, clamped.
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    int GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value);
    bool GetFillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);
    bool GetPreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);
    // Left, bottom, right, top in sprite pixels.
    Vector4 GetBorder() const { return border; }
    void SetBorder(const Vector4& value);
    bool GetFillCenter() const { return fillCenter; }
    void SetFillCenter(bool value);
    // Image (the default) or Grayscale; SdfText is for texts and is refused with a log line.
    UiMaterial GetMaterial() const { return material; }
    void SetMaterial(UiMaterial value);

    // Sizes the rectangle to the sprite's pixels (100 per unit = 1 canvas unit each).
    void SetNativeSize();
    Vector2 GetPreferredSize() override;

  protected:
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

  private:
    void Sliced(UiMesh& mesh, const Rect& rect, Vector2 uvMin, Vector2 uvMax);
    void Filled(UiMesh& mesh, const Rect& rect, Vector2 uvMin, Vector2 uvMax);
    Rect Fitted(const Rect& rect) const;

    std::shared_ptr<Sprite> sprite;
    UiMaterial material = UiMaterial::Image;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true;
    Vector4 border{0, 0, 0, 0};
};

}  // namespace engine
