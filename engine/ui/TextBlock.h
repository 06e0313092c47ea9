#pragma once
// The settings, cached layout and mesh building shared by UI text and world text. Lays the text out again
// only when something that moves glyphs changed (text, font, size, alignment, wrapping, box, the fallback
// list); colours, the outline and the per-character hook only rebuild the quads. Owned by its text
// component.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Font;

// Gives the colour of one character from the colour it would have (its tag's or the text's); charIndex
// counts code points of the visible text in logical order.
using CharacterColorHook = std::function<Color(int charIndex, const Color& color)>;

class TextBlock {
  public:
    // Each setter returns true when the value changed.
    bool SetText(std::string value);
    bool SetFont(std::shared_ptr<Font> value);
    bool SetFontSize(float value);
    bool SetAlignment(TextAlignH h, TextAlignV v);
    bool SetWrap(bool value);
    bool SetAutoSize(bool value, float minSize, float maxSize);
    bool SetLineSpacing(float value);
    bool SetRichText(bool value);

    const std::string& GetText() const { return text; }
    const std::shared_ptr<Font>& GetFont() const { return font; }
    float GetFontSize() const { return fontSize; }
    TextAlignH GetAlignH() const { return alignH; }
    TextAlignV GetAlignV() const { return alignV; }
    bool GetWrap() const { return wrap; }
    bool GetAutoSize() const { return autoSize; }
    float GetMinSize() const { return minSize; }
    float GetMaxSize() const { return maxSize; }
    float GetLineSpacing() const { return lineSpacing; }
    bool GetRichText() const { return richText; }
    const RichText& GetParsed() const { return parsed; }

    // Lays out in a box of this size (pixels) unless nothing changed; true when it laid out.
    bool Layout(Vector2 box);
    // Forgets the cached layout: the next Layout runs.
    void Invalidate() { layoutDirty = true; }
    const TextLayoutResult& GetResult() const { return result; }
    // The size of the text on one line per paragraph, unbounded (cached).
    Vector2 GetPreferredSize();
    // How many times it has laid out; tests read it to see the cache work.
    int GetLayoutCount() const { return layoutCount; }

    // Quads of the last layout placed in rect (local units: pixels * unitsPerPixel, y up), one run per
    // atlas page.
    void BuildMesh(UiMesh& mesh, const Rect& rect, const Color& baseColor, const UiSdfParams& sdf,
                   const CharacterColorHook& hook, float unitsPerPixel = 1) const;

  private:
    TextLayoutSettings Settings(Vector2 box) const;
    std::uint64_t FallbackSignature() const;

    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 36;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;
    bool autoSize = false;
    float minSize = 10, maxSize = 72;
    float lineSpacing = 0;
    bool richText = true;

    RichText parsed;
    bool parsedDirty = true;
    bool layoutDirty = true;
    bool preferredDirty = true;
    Vector2 lastBox{-1, -1};
    std::uint64_t lastFallbacks = 0;
    TextLayoutResult result;
    Vector2 preferred;
    int layoutCount = 0;
};

}  // namespace engine
