#pragma once
// Signed-distance-field glyph pages, filled on demand as texts need glyphs. Each page is one 8-bit channel;
// 128 is the glyph's edge, larger is inside. The renderer uploads a page whenever its version moves on.
// One per process (Shared()); main thread only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Font;

struct AtlasGlyph {
    int page = -1;         // -1: an empty glyph (a space): advance only, nothing drawn
    Vector2 uvMin, uvMax;  // in 0..1 of the page, v down
    Vector2 offset;        // top-left of the bitmap from the pen position at Font::BaseSize, y down
    Vector2 size;          // bitmap size in pixels at Font::BaseSize, spread included
};

class GlyphAtlas {
  public:
    static constexpr int PageSize = 1024;

    static GlyphAtlas& Shared();

    // The glyph's place in the atlas, rasterising it on first use.
    const AtlasGlyph& Get(const Font& font, std::uint32_t glyphIndex);

    int PageCount() const { return static_cast<int>(pages.size()); }
    const std::vector<std::uint8_t>& PagePixels(int page) const {
        return pages[static_cast<size_t>(page)].pixels;
    }
    std::uint64_t PageVersion(int page) const { return pages[static_cast<size_t>(page)].version; }
    // Distance-field spread in pixels at Font::BaseSize; shaders need it to turn outline widths into
    // thresholds.
    static float Spread();

  private:
    struct Page {
        std::vector<std::uint8_t> pixels;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        std::uint64_t version = 1;
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    std::vector<Page> pages;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
};

}  // namespace engine
