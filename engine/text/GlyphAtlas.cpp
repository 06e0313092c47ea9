/*
 * Turns glyphs into distance-field bitmaps on demand and packs them into fixed-size pages. Get
 * looks a glyph up by font and index; on a miss it renders with FreeType, asks Place for a free
 * spot, copies the pixels in and raises the page's version so that the change can be noticed.
 */
#include "engine/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/detail/FreeTypeLibrary.h"

namespace engine {

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

float GlyphAtlas::Spread() {
    return static_cast<float>(detail::SdfSpread);
}

// Packs glyphs left to right on shelves as tall as their tallest glyph, on the last page only. On
// an empty page a 60x40 glyph lands at (0, 0), the next one starts at x = 61, and the following
// shelf at y = 41 if nothing taller joins the first.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    constexpr int pad = 1;
    if (w + pad > PageSize || h + pad > PageSize) return false;
    if (pages.empty()) pages.push_back({std::vector<std::uint8_t>(PageSize * PageSize, 0)});
    Page* p = &pages.back();
    if (p->shelfX + w + pad > PageSize) {  // next shelf
        p->shelfY += p->shelfHeight + pad;
        p->shelfX = 0;
        p->shelfHeight = 0;
    }
    if (p->shelfY + h + pad > PageSize) {  // next page
        pages.push_back({std::vector<std::uint8_t>(PageSize * PageSize, 0)});
        // Fetched again because push_back may have moved the pages.
        p = &pages.back();
    }
    page = static_cast<int>(pages.size()) - 1;
    x = p->shelfX;
    y = p->shelfY;
    p->shelfX += w + pad;
    if (h > p->shelfHeight) p->shelfHeight = h;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, std::uint32_t glyphIndex) {
    // Font id in the high half, glyph index in the low half: font 2, glyph 5 gives 0x200000005.
    std::uint64_t key = (static_cast<std::uint64_t>(font.Id()) << 32) | glyphIndex;
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    // Inserted before anything can fail, so an empty or failed glyph is remembered with page -1
    // and not tried again. References to unordered_map elements survive later inserts.
    AtlasGlyph& g = glyphs[key];
    FT_Face face = static_cast<FT_Face>(font.FaceHandle());
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) {
        Log::Format("GlyphAtlas: cannot load glyph {} of '{}'", glyphIndex, font.FamilyName());
        return g;
    }
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) return g;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) {
        Log::Format("GlyphAtlas: cannot render glyph {} of '{}'", glyphIndex, font.FamilyName());
        return g;
    }
    const FT_Bitmap& bmp = face->glyph->bitmap;
    int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    if (w == 0 || h == 0) return g;
    int page = 0, x = 0, y = 0;
    if (!Place(w, h, page, x, y)) {
        Log::Format("GlyphAtlas: glyph {} of '{}' is too large for a page", glyphIndex, font.FamilyName());
        return g;
    }
    Page& p = pages[static_cast<size_t>(page)];
    // Copied row by row, since the bitmap's pitch and the page's width differ.
    for (int row = 0; row < h; ++row)
        std::memcpy(&p.pixels[static_cast<size_t>((y + row) * PageSize + x)], bmp.buffer + row * bmp.pitch,
                    static_cast<size_t>(w));
    ++p.version;
    g.page = page;
    g.uvMin = {static_cast<float>(x) / PageSize, static_cast<float>(y) / PageSize};
    g.uvMax = {static_cast<float>(x + w) / PageSize, static_cast<float>(y + h) / PageSize};
    // FreeType measures bitmap_top upwards from the baseline; the atlas uses y down, hence the
    // sign.
    g.offset = {static_cast<float>(face->glyph->bitmap_left), -static_cast<float>(face->glyph->bitmap_top)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    return g;
}

}  // namespace engine
