#include "game/foundation/TextFontManager.h"

#include <algorithm>
#include <exception>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"

// The font resource is a small JSON record naming an installed family, {"family": "Noto Sans CJK SC"}: the
// glyphs come from the system's Noto fonts through fontconfig, so no font file is copied into the game.
std::shared_ptr<engine::Font> TextFontManager::LoadChineseFont() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    std::shared_ptr<nlohmann::json> record =
        assets ? assets->LoadResource<nlohmann::json>(FontResource) : nullptr;
    if (!record || !record->is_object() || !record->contains("family") || !(*record)["family"].is_string())
        return nullptr;
    return engine::FontLibrary::FindFamily((*record)["family"].get<std::string>());
}

namespace {

bool IsListed(const std::shared_ptr<engine::Font>& font) {
    const auto& list = engine::FontLibrary::Fallbacks();
    return font && std::find(list.begin(), list.end(), font) != list.end();
}

}  // namespace

void TextFontManager::LoadNotoSanFallBackFont() {
    std::shared_ptr<engine::Font> font = LoadChineseFont();
    if (IsListed(font)) {
        engine::Log::Write("NotoSansSC-Bold SDF already in fallback font list");
        return;
    }
    if (!font) {
        engine::Log::Write("NotoSansSC-Bold SDF not found in Resources/Fonts");
        return;
    }
    engine::FontLibrary::AddFallback(font);
}

void TextFontManager::RemoveNotoSanFallBackFont() {
    std::shared_ptr<engine::Font> font = LoadChineseFont();
    if (!IsListed(font)) {
        engine::Log::Write("NotoSansSC-Bold SDF not found in fallback font list");
        return;
    }
    engine::FontLibrary::RemoveFallback(font);
}
