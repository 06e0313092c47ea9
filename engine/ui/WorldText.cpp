/*
 * Keeps a text's settings and turns them into world-space triangles in two stages: a layout into a
 * local mesh, then a transform into the world mesh. Setters mark the text dirty and leave the work
 * to UpdateWorldMesh. Between OnEnable and OnDisable the object sits in a shared list, which All
 * exposes for reading.
 */
#include "engine/ui/WorldText.h"

#include "engine/scene/Transform.h"

namespace engine {

namespace {
RenderList<WorldText> worldTexts;
}

const RenderList<WorldText>& WorldText::All() {
    return worldTexts;
}

void WorldText::OnEnable() {
    worldTexts.Add(this, slot);
}
void WorldText::OnDisable() {
    worldTexts.Remove(slot);
}

void WorldText::SetFontSize(float value) {
    if (value == fontSize) return;
    fontSize = value;
    dirty = true;
}

void WorldText::SetColor(const Color& c) {
    if (c == color) return;
    color = c;
    dirty = true;
}

void WorldText::SetOutlineColor(const Color& c) {
    if (c == sdf.outlineColor) return;
    sdf.outlineColor = c;
    dirty = true;
}

void WorldText::SetOutlineWidth(float width) {
    // Clamped before the compare, so 1.5 on a width already at 1 causes no rebuild.
    width = width < 0 ? 0 : (width > 1 ? 1 : width);
    if (width == sdf.outlineWidth) return;
    sdf.outlineWidth = width;
    dirty = true;
}

void WorldText::SetMaterialColor(std::string_view property, const Color& value) {
    if (property == "_FaceColor") {
        sdf.faceColor = value;
        dirty = true;
    } else if (property == "_OutlineColor") {
        SetOutlineColor(value);
    }
    materialColors.Set(property, value);
}

Color WorldText::GetMaterialColor(std::string_view property) const {
    // Face and outline colours come from sdf, the values the mesh is built with, so a colour set
    // through SetOutlineColor shows here too.
    if (property == "_FaceColor") return sdf.faceColor;
    if (property == "_OutlineColor") return sdf.outlineColor;
    return materialColors.Get(property);
}

void WorldText::SetSize(Vector2 value) {
    if (value == size) return;
    size = value;
    dirty = true;
}

void WorldText::ForceMeshUpdate() {
    block.Invalidate();
    dirty = true;
    UpdateWorldMesh();
}

bool WorldText::UpdateWorldMesh() {
    const Transform& t = GetTransform();
    bool rebuilt = false;
    if (dirty) {
        block.SetFontSize(fontSize * PixelsPerUnit);
        block.Layout(size * PixelsPerUnit);
        // A side of 0 takes the laid-out text's own extent: 96 pixels wide gives 96 / 48 = 2
        // units, and the box then starts at x = -1 to stay centred on the object.
        const Vector2 extent = {size.x > 0 ? size.x : block.GetResult().size.x / PixelsPerUnit,
                                size.y > 0 ? size.y : block.GetResult().size.y / PixelsPerUnit};
        localMesh.Clear();
        block.BuildMesh(localMesh, {-extent.x * 0.5f, -extent.y * 0.5f, extent.x, extent.y}, color, sdf,
                        colorHook, 1.0f / PixelsPerUnit);
        dirty = false;
        rebuilt = true;
    }
    // An object that only moved skips the layout: its local mesh still holds and just gets the new
    // matrix.
    if (!rebuilt && t.GetVersion() == transformVersion) return false;
    const Matrix4x4& m = t.LocalToWorldMatrix();
    transformVersion = t.GetVersion();
    localMesh.TransformInto(m, worldMesh);
    return true;
}

}  // namespace engine
