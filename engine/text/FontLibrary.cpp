/*
 * Resolves family names to loaded fonts and holds the fallback list, both in one process-wide
 * state. A lookup goes to the cache first, then to fontconfig, and the answer is stored whether or
 * not a font was found. The fallback list is filled on first use, so the functions that edit it
 * make sure it exists before they touch it.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct LibraryState {
    std::map<std::string, std::shared_ptr<Font>> byFamily;
    std::vector<std::shared_ptr<Font>> fallbacks;
    bool fallbacksSet = false;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

// The fontconfig set-up, freed at exit so leak checks stay quiet.
struct FontConfig {
    // Loaded at the first family lookup, because the owning object is a local static in Match.
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~FontConfig() {
        FcConfigDestroy(config);
        FcFini();
    }
};

std::shared_ptr<Font> Match(const std::string& family) {
    static FontConfig fc;
    FcConfig* config = fc.config;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
    // configuration and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::shared_ptr<Font> font;
    if (match) {
        // These strings belong to the match pattern, so the font is loaded before the pattern is
        // destroyed.
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // fontconfig always answers with something; only accept the family asked for.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(matchedFamily)) == family)
            font = Font::Load(reinterpret_cast<char*>(file), index);
        FcPatternDestroy(match);
    }
    return font;
}

}  // namespace

std::shared_ptr<Font> FontLibrary::FindFamily(const std::string& family) {
    auto& cache = State().byFamily;
    if (auto it = cache.find(family); it != cache.end()) return it->second;
    std::shared_ptr<Font> font = Match(family);
    if (!font) Log::Format("FontLibrary: no installed font of family '{}'", family);
    // A null result is cached too, so a missing family is searched for and logged once.
    cache[family] = font;
    return font;
}

std::shared_ptr<Font> FontLibrary::DefaultFont() {
    return FindFamily("Noto Sans");
}

const std::vector<std::shared_ptr<Font>>& FontLibrary::Fallbacks() {
    if (!State().fallbacksSet) ResetFallbacks();
    return State().fallbacks;
}

void FontLibrary::AddFallback(std::shared_ptr<Font> font) {
    if (!font) return;
    // Called for its side effect: if the list were still unset, the next Fallbacks() would reset
    // it and drop the font added here.
    Fallbacks();
    auto& list = State().fallbacks;
    if (std::find(list.begin(), list.end(), font) == list.end()) list.push_back(std::move(font));
}

void FontLibrary::RemoveFallback(const std::shared_ptr<Font>& font) {
    Fallbacks();
    // With the defaults already filled in, a removed one stays out until ResetFallbacks.
    std::erase(State().fallbacks, font);
}

void FontLibrary::ResetFallbacks() {
    LibraryState& s = State();
    s.fallbacksSet = true;
    s.fallbacks.clear();
    // Order matters, since earlier fonts are tried first. Families that are not installed are left
    // out.
    for (const char* family : {"Noto Sans Arabic", "Noto Sans Thai", "Noto Sans CJK SC"})
        if (auto f = FindFamily(family)) s.fallbacks.push_back(f);
}

}  // namespace engine
