#pragma once
// The process's FreeType library, created on first use with the SDF spread the atlas expects.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::detail {

// Pixels of distance field around each glyph at Font::BaseSize.
inline constexpr int SdfSpread = 6;

FT_Library FreeTypeLibrary();

}  // namespace engine::detail
