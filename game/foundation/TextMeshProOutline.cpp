/*
 * Looks up the text beside the component and passes its outline colour and width to
 * TextMeshProUGUIExtensions, at start and again on a recolour.
 */
#include "game/foundation/TextMeshProOutline.h"

#include "engine/core/Log.h"
#include "game/foundation/TextMeshProUGUIExtensions.h"

void TextMeshProOutline::Start() {
    textMeshPro = GetComponent<engine::Text>();
    if (!textMeshPro) {
        engine::Log::Format("TextMeshProOutline on {}: the text component is missing", GetName());
        return;
    }
    // The width scales with the font size: 30 points give 30 * 0.6 / 60 = 0.3.
    TextMeshProUGUIExtensions::SetOutline(*textMeshPro, outlineColor,
                                          textMeshPro->GetFontSize() * 0.6f / 60.0f);
}

void TextMeshProOutline::ChangerColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    outlineColor = engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    // A recolour may arrive before Start has looked the text up.
    if (!textMeshPro) textMeshPro = GetComponent<engine::Text>();
    if (textMeshPro) TextMeshProUGUIExtensions::SetOutline(*textMeshPro, outlineColor, outlineSize);
}
