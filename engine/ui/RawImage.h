#pragma once
// A whole texture on the canvas, such as a render texture a camera or a video draws into, with the part of
// it to show (uvRect, 0..1). A component on a UI object.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage final : public Graphic {
  public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value);
    Rect GetUvRect() const { return uvRect; }
    void SetUvRect(const Rect& value);
    // The texture's pixel size.
    void SetNativeSize();
    Vector2 GetPreferredSize() override;

  protected:
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

  private:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
