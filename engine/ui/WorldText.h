#pragma once
// The same signed-distance-field text placed in the 3D scene: laid out in a box on the object's local x-y
// plane around its position, seen by the cameras and hidden behind what stands in front of it. Sizes are
// in world units; the font size is too, so 1 is a line about one unit tall. A component of a GameObject.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/TextMaterialColors.h"

namespace engine {

class WorldText final : public Component {
  public:
    static const RenderList<WorldText>& All();

    const std::string& GetText() const { return block.GetText(); }
    void SetText(std::string value) { dirty |= block.SetText(std::move(value)); }
    float GetFontSize() const { return fontSize; }
    void SetFontSize(float size);
    void SetFont(std::shared_ptr<Font> font) { dirty |= block.SetFont(std::move(font)); }
    void SetAlignment(TextAlignH h, TextAlignV v) { dirty |= block.SetAlignment(h, v); }
    void SetWordWrapping(bool value) { dirty |= block.SetWrap(value); }
    void SetRichText(bool value) { dirty |= block.SetRichText(value); }
    Color GetColor() const { return color; }
    void SetColor(const Color& c);
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { SetColor(color.WithAlpha(a)); }
    Color GetOutlineColor() const { return sdf.outlineColor; }
    void SetOutlineColor(const Color& c);
    float GetOutlineWidth() const { return sdf.outlineWidth; }
    void SetOutlineWidth(float width);
    void SetMaterialColor(std::string_view property, const Color& value);
    Color GetMaterialColor(std::string_view property) const;
    // Width and height of the box in world units, centred on the object; 0 is unbounded.
    Vector2 GetSize() const { return size; }
    void SetSize(Vector2 value);
    void SetCharacterColorHook(CharacterColorHook hook) {
        colorHook = std::move(hook);
        dirty = true;
    }
    // Drawn after opaque things, the higher order later.
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    void ForceMeshUpdate();
    const TextLayoutResult& GetLayout() const { return block.GetResult(); }

    // World-space triangles, rebuilt when stale. True when they changed.
    bool UpdateWorldMesh();
    const UiMesh& GetWorldMesh() const { return worldMesh; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The layout runs at this many pixels per world unit; glyphs are scaled back down.
    static constexpr float PixelsPerUnit = 48;

    TextBlock block;
    float fontSize = 1;
    Color color = Color::White();
    UiSdfParams sdf;
    Vector2 size{0, 0};
    int sortingOrder = 0;
    CharacterColorHook colorHook;
    TextMaterialColors materialColors;
    bool dirty = true;
    std::uint64_t transformVersion = 0;
    UiMesh localMesh, worldMesh;
    RenderSlot slot;
};

}  // namespace engine
