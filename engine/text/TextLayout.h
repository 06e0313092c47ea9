#pragma once
// Lays out a text into positioned glyph quads: picks a font per character from the text's font and the
// fallback list, orders right-to-left runs, shapes each run, wraps lines, aligns and optionally shrinks to
// fit. Coordinates are pixels in the text's box: origin at its top-left corner, x right, y down.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/text/RichText.h"

namespace engine {

class Font;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutSettings {
    std::shared_ptr<Font> font;  // null: FontLibrary::DefaultFont()
    float fontSize = 36;         // pixels
    Vector2 box{0, 0};           // width and height; 0 means unbounded on that axis
    bool wrap = true;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    float lineSpacing = 0;  // extra pixels between lines
    bool autoSize = false;  // the largest size in [minSize, maxSize] that fits the box
    float minSize = 10;
    float maxSize = 72;
    Color color = Color::White();
};

struct TextGlyph {
    Vector2 min, max;      // quad corners, spread included
    Vector2 uvMin, uvMax;  // in the atlas page
    int page = 0;
    Color color;        // the text's colour or its colour tag's
    int charIndex = 0;  // the code point it draws, in logical order of the visible text
};

struct TextLayoutResult {
    std::vector<TextGlyph> glyphs;
    float fontSize = 0;  // the size used (differs from the setting under autoSize)
    Vector2 size;        // extent of the laid-out lines
    int lineCount = 0;
    int missingGlyphs = 0;   // characters no font could draw
    float spreadPixels = 0;  // distance-field spread at the used size
};

TextLayoutResult LayoutText(const RichText& text, const TextLayoutSettings& settings);

}  // namespace engine
