/*
 * Converts between three pixel forms: librsvg draws a document into a cairo surface, the surface's
 * words are unpacked into straight RGBA bytes, and such pictures can then be blended onto one
 * opaque sheet. The library handles sit in unique_ptrs with small deleters, so each early return
 * releases what was acquired up to then. The two public methods share no state.
 */
#include "tools/uiart/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>

namespace {

struct GObjectDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

// Fails in three places: loading, sizing and drawing. Each sets error, prefixed with the path,
// before returning empty.
std::optional<engine::Image> SvgRaster::Render(const std::filesystem::path& svg, std::string& error) {
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(rsvg_handle_new_from_file(svg.c_str(), &gerror));
    if (!handle) {
        error = svg.string() + ": " + (gerror ? gerror->message : "unreadable");
        // A GError belongs to the caller, so it is freed once its message has been copied into
        // error.
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    gdouble width = 0, height = 0;
    // A size below 1 would truncate to a surface with no pixels.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width < 1 || height < 1) {
        error = svg.string() + ": needs a width and height in pixels";
        return std::nullopt;
    }
    // Fractions are dropped here while the viewport keeps them, so a width of 160.5 draws unscaled
    // and loses its last half pixel.
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // A new image surface starts fully transparent, so areas the document leaves unpainted end
    // with alpha 0.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
        error = svg.string() + ": " + (gerror ? gerror->message : "does not render");
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied native-endian ARGB words; sprites want straight RGBA bytes.
    engine::Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The stride is in bytes and may exceed w * 4, so rows are stepped by it rather than by the
    // width.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128.
            // Alpha 0 is handled apart to avoid dividing by zero.
            auto unpremultiply = [a](unsigned c) {
                return a ? static_cast<std::uint8_t>((c * 255 + a / 2) / a) : 0;
            };
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            out[0] = unpremultiply((p >> 16) & 0xff);
            out[1] = unpremultiply((p >> 8) & 0xff);
            out[2] = unpremultiply(p & 0xff);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

// Needs columns of at least 1, since it divides by it, and a cell larger than the 8 pixels kept
// free as margin.
engine::Image SvgRaster::ContactSheet(const std::vector<engine::Image>& pictures, int columns, int cell) {
    const int count = static_cast<int>(pictures.size());
    // Rounds up, so 17 pictures in 6 columns take 22 / 6 = 3 rows; an empty list still gives one
    // row of checker.
    const int rows = std::max(1, (count + columns - 1) / columns);
    engine::Image sheet{columns * cell, rows * cell, {}};
    sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 4);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const std::uint8_t shade = ((x / 16 + y / 16) % 2) ? 236 : 250;
            std::uint8_t* p = &sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4];
            p[0] = p[1] = p[2] = shade;
            p[3] = 255;
        }
    for (int i = 0; i < count; ++i) {
        const engine::Image& pic = pictures[i];
        // Larger pictures are shrunk to fit their cell by nearest sampling; the sheet is for looking at.
        const float scale = std::min(1.0f, static_cast<float>(cell - 8) / std::max(pic.width, pic.height));
        // With a cell of 176, a 336 x 168 picture gets scale 0.5, becomes 168 x 84 and starts 4
        // pixels right of and 46 below its cell's corner.
        const int w = static_cast<int>(pic.width * scale), h = static_cast<int>(pic.height * scale);
        const int ox = (i % columns) * cell + (cell - w) / 2, oy = (i / columns) * cell + (cell - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The clamp keeps float rounding in the division from reading past the last column
                // or row.
                const int sx = std::min(pic.width - 1, static_cast<int>(x / scale));
                const int sy = std::min(pic.height - 1, static_cast<int>(y / scale));
                const std::uint8_t* s = &pic.rgba[(static_cast<std::size_t>(sy) * pic.width + sx) * 4];
                std::uint8_t* d = &sheet.rgba[(static_cast<std::size_t>(oy + y) * sheet.width + ox + x) * 4];
                // Blends over the checker with rounding: alpha 0 leaves it unchanged and 255
                // replaces it. The sheet's own alpha stays 255.
                const unsigned a = s[3];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            }
    }
    return sheet;
}
