/*
 * Builds RGBA sheets of small square cells for break-up effects, and describes their layout as
 * JSON. Cut shrinks the whole thumbnail into the first cell and fills the other seven with random
 * polygons cut from it: three larger ones beside the head, four slim ones in the row below. One
 * generator, seeded from the type name, is passed through all the shards, so the same picture and
 * type give the same sheet, and changing the order or number of draws changes the shards that
 * follow. DefaultSparkles needs no picture: it computes four white shapes from formulas.
 */
#include "tools/thumbnails/PieceSheet.h"

#include <algorithm>
#include <cmath>

#include "tools/common/SplitMix.h"

using engine::Image;

namespace {

constexpr float Pi = 3.14159265f;

using tools::SplitMix;

// Xors in each byte, then multiplies, wrapping modulo 2^64. Reading the characters as unsigned
// keeps bytes above 127 from being sign-extended, which would change the seed between platforms.
std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// No bounds check: callers must keep x and y inside the image.
std::uint8_t* Px(Image& img, int x, int y) {
    return &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
}
const std::uint8_t* Px(const Image& img, int x, int y) {
    return &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
}

struct Pt {
    float x, y;
};

// Even-odd rule: counts the edges crossed by a ray to the right, and an odd count means inside.
// The first test passes only when the edge's ends lie on different sides of y, which also skips
// level edges and so keeps the division from meeting a zero.
bool Inside(const std::vector<Pt>& poly, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

// Copies the thumbnail under a random polygon of the given span into one cell; returns the share of the
// cell that came out opaque.
float DrawShard(const Image& src, Image& sheet, int cellX, int cellY, SplitMix& rng, float span,
                float squash) {
    // A centre on the object: try pixels until one is opaque.
    float cx = src.width * 0.5f, cy = src.height * 0.5f;
    // Stays in the middle 70 % of each axis. If 200 tries find nothing solid enough, the picture's
    // centre is used.
    for (int tries = 0; tries < 200; ++tries) {
        int x = static_cast<int>(rng.Range(0.15f, 0.85f) * src.width);
        int y = static_cast<int>(rng.Range(0.15f, 0.85f) * src.height);
        if (Px(src, x, y)[3] > 200) {
            cx = static_cast<float>(x), cy = static_cast<float>(y);
            break;
        }
    }
    std::vector<Pt> poly;
    int corners = 5 + static_cast<int>(rng.Next() % 3);
    float turn = rng.Range(0, 2 * Pi);
    for (int k = 0; k < corners; ++k) {
        // Five to seven corners go round in order. The jitter is at most 0.3 of a step each way,
        // so neighbours stay at least 0.4 of a step apart and the outline cannot cross itself:
        // with six corners the step is 60 degrees and the smallest gap 24.
        float a = 2 * Pi * (static_cast<float>(k) + rng.Range(-0.3f, 0.3f)) / static_cast<float>(corners);
        // At most half a cell, so the shard fits its cell at any turn. The squash comes before the
        // turn, so flat shards lie at random angles.
        float r = rng.Range(0.55f, 1.0f) * 0.5f * PieceSheet::Cell;
        float px = r * std::cos(a), py = r * std::sin(a) * squash;
        poly.push_back(
            {px * std::cos(turn) - py * std::sin(turn), px * std::sin(turn) + py * std::cos(turn)});
    }
    // Source pixels per cell pixel: a full cell covers span pixels of the thumbnail.
    const float scale = span / PieceSheet::Cell;
    int opaque = 0;
    for (int y = 0; y < PieceSheet::Cell; ++y)
        for (int x = 0; x < PieceSheet::Cell; ++x) {
            float dx = x + 0.5f - PieceSheet::Cell * 0.5f, dy = y + 0.5f - PieceSheet::Cell * 0.5f;
            std::uint8_t* out = Px(sheet, cellX + x, cellY + y);
            if (!Inside(poly, dx, dy)) continue;
            int sx = static_cast<int>(cx + dx * scale), sy = static_cast<int>(cy + dy * scale);
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
            const std::uint8_t* in = Px(src, sx, sy);
            std::copy(in, in + 4, out);
            if (in[3] > 128) ++opaque;
        }
    // The share is of the whole cell, not of the polygon, so a slim shard scores lower even on
    // solid picture.
    return static_cast<float>(opaque) / (PieceSheet::Cell * PieceSheet::Cell);
}

void ClearCell(Image& sheet, int cellX, int cellY) {
    for (int y = 0; y < PieceSheet::Cell; ++y)
        std::fill_n(Px(sheet, cellX, cellY + y), PieceSheet::Cell * 4, 0);
}

}  // namespace

PieceSheet PieceSheet::Cut(const Image& thumbnail, const std::string& type) {
    PieceSheet out;
    out.sheet.width = Cell * 4;
    out.sheet.height = Cell * 2;
    out.sheet.rgba.assign(static_cast<std::size_t>(out.sheet.width) * out.sheet.height * 4, 0);

    // Head: the whole picture, box-filtered down with alpha weighting so edges keep their colour.
    const int step = std::max(1, thumbnail.width / Cell);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int v = 0; v < step; ++v)
                for (int u = 0; u < step; ++u) {
                    int sx = std::min(thumbnail.width - 1, x * step + u),
                        sy = std::min(thumbnail.height - 1, y * step + v);
                    const std::uint8_t* p = Px(thumbnail, sx, sy);
                    // Colour is weighted by alpha, so clear pixels add none. In a 2 x 2 block with
                    // one opaque pixel of red 255, the sum 65025 / 255 gives red 255 again, while
                    // alpha becomes 255 / 4 = 63.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                }
            std::uint8_t* o = Px(out.sheet, x, y);
            for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(sum[3] ? sum[c] / sum[3] : 0);
            o[3] = static_cast<std::uint8_t>(sum[3] / (step * step));
        }
    out.head = {0, 0};

    SplitMix rng{Fnv1a(type)};
    // Shards that catch mostly background are redrawn: a piece should read as part of the object.
    auto shard = [&](int cellX, int cellY, float span, float squash) {
        // The cell is cleared before each try, or pieces of the rejected shard would show around
        // the new one. After twelve tries the last shard stays, whatever its share.
        for (int tries = 0; tries < 12; ++tries) {
            ClearCell(out.sheet, cellX, cellY);
            if (DrawShard(thumbnail, out.sheet, cellX, cellY, rng, span, squash) > 0.3f) return;
        }
    };
    // Spans follow the thumbnail's width: at 500 pixels a middle cell covers 210 and a small one
    // 100, so small shards show the picture at a larger scale.
    const float middleSpan = thumbnail.width * 0.42f, smallSpan = thumbnail.width * 0.2f;
    // Starts at 1 because cell 0 of this row holds the head.
    for (int i = 1; i < 4; ++i) {
        shard(i * Cell, 0, middleSpan, 0.85f);
        out.middles.push_back({i * Cell, 0});
    }
    for (int i = 0; i < 4; ++i) {
        shard(i * Cell, Cell, smallSpan, 0.45f);
        out.smalls.push_back({i * Cell, Cell});
    }
    return out;
}

Image PieceSheet::DefaultSparkles() {
    Image img;
    img.width = Cell * 4;
    img.height = Cell;
    img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
    for (int cell = 0; cell < 4; ++cell)
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x) {
                // Pixel centres mapped to -1..1 across the cell, with y pointing down.
                float dx = (x + 0.5f) / Cell * 2 - 1, dy = (y + 0.5f) / Cell * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy), a = 0;
                switch (cell) {
                    case 0:  // soft glow
                        a = std::max(0.0f, 1 - r) * std::max(0.0f, 1 - r);
                        break;
                    case 1: {  // four-point sparkle: two thin crossed streaks and a hot centre
                        // Each streak is thin across its axis, down to about 0.17 at 0.1 from it,
                        // and fades linearly to nothing at the cell's edge.
                        float streak = std::max(std::exp(-std::abs(dx) * 18) * (1 - std::abs(dy)),
                                                std::exp(-std::abs(dy) * 18) * (1 - std::abs(dx)));
                        a = std::min(1.0f, streak + std::exp(-r * r * 30));
                        break;
                    }
                    case 2:  // ring
                        // Brightest at radius 0.7 and down to about 0.3 at 0.1 to either side.
                        a = std::exp(-(r - 0.7f) * (r - 0.7f) * 120);
                        break;
                    default: {  // five-point star
                        // The quarter turn makes the angle 0 straight up, so one point faces
                        // upwards. The absolute cosine of 2.5 times the angle peaks five times a
                        // turn and meets itself where atan2 jumps, moving the edge between 0.45
                        // and 0.9.
                        float ang = std::atan2(dy, dx) + Pi / 2;
                        float edge = 0.45f + 0.45f * std::pow(std::abs(std::cos(ang * 2.5f)), 3.0f);
                        // Alpha climbs from 0 to 1 over a twelfth of the half cell, which smooths
                        // the outline.
                        a = std::clamp((edge - r) * 12, 0.0f, 1.0f);
                        break;
                    }
                }
                std::uint8_t* o = Px(img, cell * Cell + x, y);
                // White even where alpha is 0, so filtering at the edges brings in no dark fringe;
                // the shape lives in alpha alone.
                o[0] = o[1] = o[2] = 255;
                o[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
            }
    return img;
}

nlohmann::ordered_json PieceSheet::Describe(const std::string& sheetAddress) const {
    auto rect = [](const CellRect& r) {
        return nlohmann::ordered_json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    };
    nlohmann::ordered_json j;
    j["sheet"] = sheetAddress;
    j["head"] = rect(head);
    // Set to an array first so that an empty list is written as [] and not null.
    j["middles"] = nlohmann::ordered_json::array();
    for (const CellRect& r : middles) j["middles"].push_back(rect(r));
    j["smalls"] = nlohmann::ordered_json::array();
    for (const CellRect& r : smalls) j["smalls"].push_back(rect(r));
    return j;
}
