#pragma once
// Outline and colour helpers of UI texts: the outline colour goes to the text in linear 8-bit channels and,
// as given, to the material's "_EmissionColor" that the glow of the check-in days and the road map's hard
// marks reads. Static; main thread only.
#include <string_view>

#include "engine/math/Color.h"

namespace engine {
class Text;
}

class TextMeshProUGUIExtensions {
  public:
    static void SetOutline(engine::Text& text, std::string_view hexOutlineColor, float outlineSize);
    static void SetOutline(engine::Text& text, const engine::Color& color, float outlineSize);
    static void SetOutlineSize(engine::Text& text, float outlineSize);
    // A missing text is ignored.
    static void SetColor(engine::Text* text, const engine::Color& color);
    static void SetColor(engine::Text* text, std::string_view hexColor);
    // "#7936cf" and the other HTML hex forms; anything else logs "Invalid hex color format: " + hex and
    // gives opaque white.
    static engine::Color HexToRGB(std::string_view hex);
    // The outline colour a text gets from a given colour: red, green and blue from sRGB to linear, each
    // channel rounded to 8 bits (ties to even).
    static engine::Color OutlineChannels(const engine::Color& color);
};
