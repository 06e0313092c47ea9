/*
 * Keeps face, outline and softness in one set of SDF parameters and marks the vertices dirty when
 * they change. A mesh rebuild lays the block out for the rectangle's size, then builds quads from
 * that layout. The setters here leave the cached layout alone.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetOutlineColor(const Color& c) {
    if (c == sdf.outlineColor) return;
    sdf.outlineColor = c;
    SetVerticesDirty();
}

void Text::SetOutlineWidth(float width) {
    width = width < 0 ? 0 : (width > 1 ? 1 : width);
    if (width == sdf.outlineWidth) return;
    sdf.outlineWidth = width;
    SetVerticesDirty();
}

void Text::SetSoftness(float value) {
    if (value == sdf.softness) return;
    sdf.softness = value;
    SetVerticesDirty();
}

void Text::SetMaterialColor(std::string_view property, const Color& value) {
    if (property == "_FaceColor") {
        sdf.faceColor = value;
        SetVerticesDirty();
    } else if (property == "_OutlineColor") {
        SetOutlineColor(value);
    }
    materialColors.Set(property, value);
}

Color Text::GetMaterialColor(std::string_view property) const {
    // Read from sdf, since SetOutlineColor changes it without touching materialColors.
    if (property == "_FaceColor") return sdf.faceColor;
    if (property == "_OutlineColor") return sdf.outlineColor;
    return materialColors.Get(property);
}

void Text::ForceMeshUpdate() {
    // Without this, Layout would return early for an unchanged box.
    block.Invalidate();
    SetVerticesDirty();
    UpdateWorldMesh();
}

void Text::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
    block.Layout(rect.Size());
    block.BuildMesh(mesh, rect, GetDrawColor(), sdf, colorHook);
}

}  // namespace engine
