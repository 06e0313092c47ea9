#pragma once
// Text on the canvas in signed-distance-field glyphs: string, font (null: the default with the fallback
// list), size, colour, outline colour and width, alignment, wrapping, shrink-to-fit, colour tags (which can
// be turned off). It lays out again only when a setting that moves glyphs changed; a colour change rebuilds
// the quads alone. A per-character colour hook lets a typewriter or an effect recolour single characters.
// A component on a UI object.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/TextMaterialColors.h"

namespace engine {

class Text final : public Graphic {
  public:
    const std::string& GetText() const { return block.GetText(); }
    void SetText(std::string value) {
        if (block.SetText(std::move(value))) SetVerticesDirty();
    }
    const std::shared_ptr<Font>& GetFont() const { return block.GetFont(); }
    void SetFont(std::shared_ptr<Font> font) {
        if (block.SetFont(std::move(font))) SetVerticesDirty();
    }
    // Canvas units (pixels of the reference resolution).
    float GetFontSize() const { return block.GetFontSize(); }
    void SetFontSize(float size) {
        if (block.SetFontSize(size)) SetVerticesDirty();
    }
    TextAlignH GetAlignH() const { return block.GetAlignH(); }
    TextAlignV GetAlignV() const { return block.GetAlignV(); }
    void SetAlignment(TextAlignH h, TextAlignV v) {
        if (block.SetAlignment(h, v)) SetVerticesDirty();
    }
    bool GetWordWrapping() const { return block.GetWrap(); }
    void SetWordWrapping(bool value) {
        if (block.SetWrap(value)) SetVerticesDirty();
    }
    bool GetAutoSizing() const { return block.GetAutoSize(); }
    void SetAutoSizing(bool value, float minSize = 10, float maxSize = 72) {
        if (block.SetAutoSize(value, minSize, maxSize)) SetVerticesDirty();
    }
    void SetLineSpacing(float pixels) {
        if (block.SetLineSpacing(pixels)) SetVerticesDirty();
    }
    bool GetRichText() const { return block.GetRichText(); }
    void SetRichText(bool value) {
        if (block.SetRichText(value)) SetVerticesDirty();
    }

    // --- face and outline; width in 0..1 of the distance field's reach, as artists set text outlines
    Color GetOutlineColor() const { return sdf.outlineColor; }
    void SetOutlineColor(const Color& c);
    float GetOutlineWidth() const { return sdf.outlineWidth; }
    void SetOutlineWidth(float width);
    float GetSoftness() const { return sdf.softness; }
    void SetSoftness(float value);
    // Named colour properties of the text's material ("_FaceColor" tints the face, "_OutlineColor" is the
    // outline colour; others, such as "_EmissionColor", are kept for whoever reads them).
    void SetMaterialColor(std::string_view property, const Color& value);
    Color GetMaterialColor(std::string_view property) const;

    void SetCharacterColorHook(CharacterColorHook hook) {
        colorHook = std::move(hook);
        SetVerticesDirty();
    }
    // Lays out and rebuilds now, even when nothing seems to have changed.
    void ForceMeshUpdate();

    // The last layout: lines, glyphs, missing glyphs, the size used under shrink-to-fit.
    const TextLayoutResult& GetLayout() const { return block.GetResult(); }
    int GetLayoutCount() const { return block.GetLayoutCount(); }
    Vector2 GetPreferredSize() override { return block.GetPreferredSize(); }

  protected:
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

  private:
    TextBlock block;
    UiSdfParams sdf;
    CharacterColorHook colorHook;
    TextMaterialColors materialColors;
};

}  // namespace engine
