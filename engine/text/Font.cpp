/*
 * Opens a face with FreeType, fixes it at the base size and pairs it with a HarfBuzz font, so
 * shaping and rasterising use the same face. A failed load returns null; after that the destructor
 * releases both handles.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Log.h"
#include "engine/text/detail/FreeTypeLibrary.h"

namespace engine {

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    static std::uint32_t nextId = 1;
    FT_Face face = nullptr;
    if (FT_New_Face(detail::FreeTypeLibrary(), path.c_str(), faceIndex, &face) != 0) {
        Log::Format("Font: cannot load '{}' (face {})", path, faceIndex);
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, BaseSize) != 0) {
        Log::Format("Font: '{}' has no scalable outlines", path);
        FT_Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->path = path;
    font->family = face->family_name ? face->family_name : "";
    // Taken only once loading has succeeded; the atlas builds its glyph keys from it.
    font->id = nextId++;
    font->face = face;
    // Takes its own reference on the face, so the destructor has two releases to make.
    font->hbFont = hb_ft_font_create_referenced(face);
    // FreeType gives these in 26.6 fixed point: 2880 means 45 pixels.
    font->ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    font->descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
    font->lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    return font;
}

Font::~Font() {
    if (hbFont) hb_font_destroy(static_cast<hb_font_t*>(hbFont));
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
}

bool Font::HasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(static_cast<FT_Face>(face), codePoint) != 0;
}

}  // namespace engine
