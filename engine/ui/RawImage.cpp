/*
 * Draws one texture as a single quad and marks the mesh dirty when the texture or the shown part
 * changes. Setting an equal value returns early, which spares a rebuild.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> value) {
    if (value == texture) return;
    texture = std::move(value);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& value) {
    if (value == uvRect) return;
    uvRect = value;
    SetVerticesDirty();
}

Vector2 RawImage::GetPreferredSize() {
    if (!texture) return {0, 0};
    return {static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
}

void RawImage::SetNativeSize() {
    Vector2 size = GetPreferredSize();
    // Without a texture the size is zero, so the rectangle keeps its current size instead of
    // collapsing.
    if (size.x <= 0) return;
    GetRectTransform().SetSizeWithCurrentAnchors(0, size.x);
    GetRectTransform().SetSizeWithCurrentAnchors(1, size.y);
}

void RawImage::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
    mesh.Begin(texture);
    mesh.AddQuad(rect.Min(), rect.Max(), uvRect.Min(), uvRect.Max(), GetDrawColor());
}

}  // namespace engine
