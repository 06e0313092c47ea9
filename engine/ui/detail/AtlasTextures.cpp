/*
 * Keeps one texture per glyph atlas page in a process-wide list indexed by page number. Page
 * creates a texture on demand and returns an existing one as it is; Refresh brings changed pages
 * up to date, so it has to run after glyphs are added and before they are drawn.
 */
#include "engine/ui/detail/AtlasTextures.h"

#include <cstdint>

#include "engine/text/GlyphAtlas.h"

namespace engine::detail {

namespace {
struct PageTexture {
    std::shared_ptr<Texture> texture;
    std::uint64_t version = 0;
};
std::vector<PageTexture>& Pages() {
    static std::vector<PageTexture> pages;
    return pages;
}

std::vector<std::uint8_t> Field(int page) {
    return GlyphAtlas::Shared().PagePixels(page);
}

void Copy(int page, PageTexture& out) {
    if (!out.texture) {
        out.texture = std::make_shared<Texture>(GlyphAtlas::PageSize, GlyphAtlas::PageSize, Field(page),
                                                TextureFormat::R8);
        // The bytes are distances, not colours: sRGB decoding would bend them and shift the glyph
        // edges.
        out.texture->SetSrgb(false);
    } else {
        out.texture->SetPixels(GlyphAtlas::PageSize, GlyphAtlas::PageSize, Field(page));
    }
    // The atlas keeps the page: the copy need not stay in RAM once uploaded.
    out.texture->SetPixelSource([page] { return Field(page); });
    out.version = GlyphAtlas::Shared().PageVersion(page);
}
}  // namespace

std::shared_ptr<Texture> AtlasTextures::Page(int page) {
    if (page < 0 || page >= GlyphAtlas::Shared().PageCount()) return nullptr;
    auto& pages = Pages();
    // Asking for page 3 first makes four entries, three of them without a texture; Refresh skips
    // those.
    if (pages.size() <= static_cast<std::size_t>(page)) pages.resize(static_cast<std::size_t>(page) + 1);
    PageTexture& p = pages[static_cast<std::size_t>(page)];
    if (!p.texture) Copy(page, p);
    return p.texture;
}

void AtlasTextures::Refresh() {
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    auto& pages = Pages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].texture && pages[i].version != atlas.PageVersion(static_cast<int>(i)))
            Copy(static_cast<int>(i), pages[i]);
}

}  // namespace engine::detail
