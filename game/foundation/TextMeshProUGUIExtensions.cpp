/*
 * Converts colours and writes outline settings into a text, then rebuilds its mesh so the change
 * shows. The hex variants parse their string and join the path of the engine::Color ones. Nothing
 * is remembered between calls.
 */
#include "game/foundation/TextMeshProUGUIExtensions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace {

// The sRGB decoding curve: a straight line near black, a power curve above it. 0.5 becomes about
// 0.214.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Clamping comes first, so out-of-range input ends at 0 or 1. 0.214 * 255 is 54.57, which gives 55
// / 255.
float To8Bit(float c) {
    // nearbyint rounds ties to even under the default rounding mode.
    return std::nearbyint(std::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

}  // namespace

engine::Color TextMeshProUGUIExtensions::OutlineChannels(const engine::Color& color) {
    // Alpha is not gamma-encoded, so it skips the curve.
    return {To8Bit(ToLinear(color.r)), To8Bit(ToLinear(color.g)), To8Bit(ToLinear(color.b)), To8Bit(color.a)};
}

void TextMeshProUGUIExtensions::SetOutline(engine::Text& text, std::string_view hexOutlineColor,
                                           float outlineSize) {
    SetOutline(text, HexToRGB(hexOutlineColor), outlineSize);
}

void TextMeshProUGUIExtensions::SetOutline(engine::Text& text, const engine::Color& color,
                                           float outlineSize) {
    text.SetOutlineColor(OutlineChannels(color));
    text.SetOutlineWidth(outlineSize);
    text.SetMaterialColor("_EmissionColor", color);
    text.ForceMeshUpdate();
}

void TextMeshProUGUIExtensions::SetOutlineSize(engine::Text& text, float outlineSize) {
    text.SetOutlineWidth(outlineSize);
    text.ForceMeshUpdate();
}

void TextMeshProUGUIExtensions::SetColor(engine::Text* text, const engine::Color& color) {
    if (text) text->SetColor(color);
}

void TextMeshProUGUIExtensions::SetColor(engine::Text* text, std::string_view hexColor) {
    // Without a text the string is not parsed, so a malformed one logs nothing.
    if (text) text->SetColor(HexToRGB(hexColor));
}

engine::Color TextMeshProUGUIExtensions::HexToRGB(std::string_view hex) {
    // The '#' is required before parsing: "7936cf" gives white.
    if (!hex.empty() && hex.front() == '#')
        if (auto color = engine::Color::ParseHtml(hex)) return *color;
    engine::Log::Write("Invalid hex color format: " + std::string(hex));
    return engine::Color::White();
}
