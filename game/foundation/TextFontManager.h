#pragma once
// Adds and removes the Chinese fallback font of the text renderer, whose list lives for the whole run.
// A Singleton, not kept across scenes. Main thread only.
#include <memory>

#include "engine/text/Font.h"
#include "game/foundation/Singleton.h"

class TextFontManager : public Singleton<TextFontManager> {
  public:
    static constexpr const char* FontName = "NotoSansSC-Bold SDF";
    static constexpr const char* FontResource = "Fonts/NotoSansSC-Bold SDF";

    // Appends the Chinese font to the fallback list unless it is there.
    void LoadNotoSanFallBackFont();
    // Removes it from the fallback list.
    void RemoveNotoSanFallBackFont();

    // The font the built-in resource names; null (logged) when it is absent or names no installed font.
    static std::shared_ptr<engine::Font> LoadChineseFont();
};
