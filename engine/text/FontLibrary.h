#pragma once
// Finds fonts by family through fontconfig and keeps the fallback list every text falls back on, in order,
// when its own font lacks a glyph. The list can change at run time (a language choice adds a font).
// One per process; main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

class FontLibrary {
  public:
    // The font fontconfig matches for a family ("Noto Sans Arabic"), loaded once and cached; null when no
    // installed font has that family.
    static std::shared_ptr<Font> FindFamily(const std::string& family);

    // The default face of texts: "Noto Sans", then the fallbacks below.
    static std::shared_ptr<Font> DefaultFont();
    static const std::vector<std::shared_ptr<Font>>& Fallbacks();
    static void AddFallback(std::shared_ptr<Font> font);
    static void RemoveFallback(const std::shared_ptr<Font>& font);
    // Restores Noto Sans Arabic, Noto Sans Thai and Noto Sans CJK SC as the fallbacks.
    static void ResetFallbacks();
};

}  // namespace engine
