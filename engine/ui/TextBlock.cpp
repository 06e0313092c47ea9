/*
 * Turns a string into parsed text, then a layout, then quads, and caches the first two behind
 * dirty flags. Setters raise just the flags their value affects; Layout and GetPreferredSize parse
 * and measure when a flag or the fallback list asks for it. BuildMesh reads the last result as it
 * stands, so Layout must run before it for new settings to show.
 */
#include "engine/ui/TextBlock.h"

#include <cstdint>

#include "engine/text/FontLibrary.h"
#include "engine/ui/detail/AtlasTextures.h"

namespace engine {

namespace {
// An equal value leaves the field alone and returns false, so the setter raises no flag.
template <typename T>
bool Assign(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}
}  // namespace

bool TextBlock::SetText(std::string value) {
    if (!Assign(text, std::move(value))) return false;
    parsedDirty = layoutDirty = preferredDirty = true;
    return true;
}

bool TextBlock::SetFont(std::shared_ptr<Font> value) {
    if (!Assign(font, std::move(value))) return false;
    layoutDirty = preferredDirty = true;
    return true;
}

bool TextBlock::SetFontSize(float value) {
    if (!Assign(fontSize, value)) return false;
    layoutDirty = preferredDirty = true;
    return true;
}

bool TextBlock::SetAlignment(TextAlignH h, TextAlignV v) {
    if (h == alignH && v == alignV) return false;
    alignH = h;
    alignV = v;
    layoutDirty = true;
    return true;
}

bool TextBlock::SetWrap(bool value) {
    if (!Assign(wrap, value)) return false;
    // The preferred size stays valid: GetPreferredSize measures with wrapping and auto-size off.
    layoutDirty = true;
    return true;
}

bool TextBlock::SetAutoSize(bool value, float minValue, float maxValue) {
    if (value == autoSize && minValue == minSize && maxValue == maxSize) return false;
    autoSize = value;
    minSize = minValue;
    maxSize = maxValue;
    layoutDirty = true;
    return true;
}

bool TextBlock::SetLineSpacing(float value) {
    if (!Assign(lineSpacing, value)) return false;
    layoutDirty = preferredDirty = true;
    return true;
}

bool TextBlock::SetRichText(bool value) {
    if (!Assign(richText, value)) return false;
    parsedDirty = layoutDirty = preferredDirty = true;
    return true;
}

std::uint64_t TextBlock::FallbackSignature() const {
    // A language choice can add a fallback font at run time; texts laid out before it must look again.
    std::uint64_t h = 1469598103934665603ull;
    // Multiplying after each xor makes the order of the fonts count too; a null entry mixes in 0.
    for (const auto& f : FontLibrary::Fallbacks()) h = (h ^ (f ? f->Id() : 0)) * 1099511628211ull;
    return h;
}

TextLayoutSettings TextBlock::Settings(Vector2 box) const {
    TextLayoutSettings s;
    s.font = font;
    s.fontSize = fontSize;
    s.box = box;
    s.wrap = wrap;
    s.alignH = alignH;
    s.alignV = alignV;
    s.lineSpacing = lineSpacing;
    s.autoSize = autoSize;
    s.minSize = minSize;
    s.maxSize = maxSize;
    return s;
}

bool TextBlock::Layout(Vector2 box) {
    const std::uint64_t fallbacks = FallbackSignature();
    if (!layoutDirty && !parsedDirty && box == lastBox && fallbacks == lastFallbacks) return false;
    if (parsedDirty) {
        parsed = RichText::Parse(text, richText);
        parsedDirty = false;
    }
    // Must come before lastFallbacks is updated, or GetPreferredSize would see matching signatures
    // and return a size measured with the old fonts.
    if (fallbacks != lastFallbacks) preferredDirty = true;
    result = LayoutText(parsed, Settings(box));
    lastBox = box;
    lastFallbacks = fallbacks;
    layoutDirty = false;
    ++layoutCount;
    return true;
}

Vector2 TextBlock::GetPreferredSize() {
    if (parsedDirty) {
        parsed = RichText::Parse(text, richText);
        parsedDirty = false;
        // parsedDirty is now clear, so this flag is what still makes Layout run for the new text.
        layoutDirty = true;
    }
    // lastFallbacks is not updated here: Layout must still notice the change itself.
    if (FallbackSignature() != lastFallbacks) preferredDirty = true;
    if (!preferredDirty) return preferred;
    TextLayoutSettings s = Settings({0, 0});
    s.wrap = false;
    s.autoSize = false;
    preferred = LayoutText(parsed, s).size;
    preferredDirty = false;
    return preferred;
}

void TextBlock::BuildMesh(UiMesh& mesh, const Rect& rect, const Color& baseColor, const UiSdfParams& sdf,
                          const CharacterColorHook& hook, float unitsPerPixel) const {
    int page = -2;
    for (const TextGlyph& g : result.glyphs) {
        // A run opens at each change of page, so glyphs on pages 0, 1, 0 open three runs.
        if (g.page != page) {
            page = g.page;
            mesh.Begin(detail::AtlasTextures::Page(page), UiMaterial::SdfText, sdf);
        }
        Color c = baseColor;
        if (g.charIndex >= 0 && static_cast<std::size_t>(g.charIndex) < parsed.color.size() &&
            parsed.color[static_cast<std::size_t>(g.charIndex)]) {
            // A tag sets the colour; it never makes a fading text more opaque than the text itself.
            const Color tag = *parsed.color[static_cast<std::size_t>(g.charIndex)];
            // The lower alpha wins: a tag at 1 in a text at 0.3 gives 0.3, a tag at 0.5 in an
            // opaque text stays 0.5.
            c = tag.WithAlpha(tag.a < baseColor.a ? tag.a : baseColor.a);
        }
        // The hook runs last, so the alpha it returns is not capped.
        if (hook) c = hook(g.charIndex, c);
        // Layout y runs down from the top of the box; local y runs up.
        const Vector2 min{rect.x + g.min.x * unitsPerPixel, rect.YMax() - g.max.y * unitsPerPixel};
        const Vector2 max{rect.x + g.max.x * unitsPerPixel, rect.YMax() - g.min.y * unitsPerPixel};
        // The y flip makes g.max.y the bottom edge, so v is swapped too. With YMax 100 and scale
        // 1, glyph rows 10 to 30 land at 70 to 90, and the bottom takes uvMax.y.
        mesh.AddQuad(min, max, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, c);
    }
}

}  // namespace engine
