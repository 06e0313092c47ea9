/*
 * Colours a picture by testing 16 sample points in each pixel against a signed distance to the
 * shape. Outline prepares the corner list once for triangles and stars, Distance picks the formula
 * for the kind, and Paint turns the sign into fill, outline or nothing. A glow skips the distance
 * and fades its alpha from the centre instead. Shape coordinates have their origin at the centre
 * with y up, while the pixel rows run from the top down.
 */
#include "tools/skeletons/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

struct P {
    float x, y;
};

float Length(P p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// Signed distance to a segment-bounded polygon: negative inside.
float PolygonDistance(const std::vector<P>& poly, P p) {
    float best = 1e9f;
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is measured too.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P a = poly[j], b = poly[i];
        const P e{b.x - a.x, b.y - a.y}, w{p.x - a.x, p.y - a.y};
        // Projects p onto the edge and clamps to its ends, so beyond a corner the distance is to
        // the corner itself.
        const float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        best = std::min(best, Length({w.x - e.x * t, w.y - e.y * t}));
        // Counts edges crossed by a ray towards +x; an odd count means inside. The uneven
        // comparison skips horizontal edges, which keeps the division away from zero, and counts a
        // shared corner once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

// Distance (pixels, negative inside) from p, measured from the picture's centre, y up.
float Distance(const Shape& s, P p, const std::vector<P>& poly) {
    const float hw = s.width * 0.5f - 1, hh = s.height * 0.5f - 1;  // one pixel of margin for the edge
    if (s.kind == "rect") {
        // Caps the radius at the half sides: a 40 by 20 rectangle with radius 50 gets 9 and
        // becomes a capsule.
        const float r = std::min({s.radius, hw, hh});
        const P q{std::fabs(p.x) - hw + r, std::fabs(p.y) - hh + r};
        // The first term measures outside the corner's inner box, the second inside it. At the
        // centre of a 40 by 20 rectangle with no radius, q is (-19, -9) and the result is -9.
        return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    if (s.kind == "ellipse") {
        const float k = Length({p.x / hw, p.y / hh});
        // Exact for a circle; in a long ellipse an outline comes out wider towards the ends of the
        // long axis.
        return (k - 1) * std::min(hw, hh);
    }
    return PolygonDistance(poly, p);
}

std::vector<P> Outline(const Shape& s) {
    const float hw = s.width * 0.5f - 1, hh = s.height * 0.5f - 1;
    if (s.kind == "triangle") return {{-hw, -hh}, {hw, -hh}, {0, hh}};
    if (s.kind != "star") return {};
    std::vector<P> poly;
    const int n = std::max(s.points, 3);
    for (int i = 0; i < 2 * n; ++i) {
        // Starts at the top and alternates tips with notches at 0.45 of the radius; five points
        // give ten corners 36 degrees apart.
        const float a = 3.14159265f * (0.5f + static_cast<float>(i) / n);
        const float r = i % 2 == 0 ? 1.0f : 0.45f;
        poly.push_back({std::cos(a) * hw * r, std::sin(a) * hh * r});
    }
    return poly;
}

}  // namespace

Picture ShapeRaster::Paint(const Shape& s) {
    static const char* kinds[] = {"rect", "ellipse", "triangle", "star", "glow"};
    // Without this check a misspelt kind would reach Distance with no corners and come out as a
    // blank picture.
    if (std::find(std::begin(kinds), std::end(kinds), s.kind) == std::end(kinds))
        throw std::invalid_argument("unknown shape kind '" + s.kind + "'");
    if (s.width < 2 || s.height < 2 || s.width > 1024 || s.height > 1024)
        throw std::invalid_argument("a shape is 2 to 1024 pixels on each side");
    Picture pic{s.width, s.height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(s.width) * s.height * 4)};
    const std::vector<P> poly = Outline(s);
    constexpr int Sub = 4;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int sy = 0; sy < Sub; ++sy) {
                for (int sx = 0; sx < Sub; ++sx) {
                    // Samples sit at the centres of the 4x4 cells, the first 0.125 pixel in from
                    // the pixel's edge.
                    const P p{x + (sx + 0.5f) / Sub - s.width * 0.5f,
                              s.height * 0.5f - (y + (sy + 0.5f) / Sub)};
                    const float down = std::clamp(0.5f - p.y / s.height, 0.0f, 1.0f);  // 0 top, 1 bottom
                    engine::Color c = engine::Color::LerpUnclamped(s.fill, s.fillBottom, down);
                    if (s.kind == "glow") {
                        const float k = Length({p.x / (s.width * 0.5f), p.y / (s.height * 0.5f)});
                        const float fall = std::clamp(1 - k, 0.0f, 1.0f);
                        c.a *= fall;
                    } else {
                        const float d = Distance(s, p, poly);
                        if (d > 0) continue;
                        // The outline takes the outermost pixels of the shape itself, so it never
                        // enlarges it.
                        if (s.outlineWidth > 0 && d > -s.outlineWidth) c = s.outline;
                    }
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
            // Leaves an uncovered pixel transparent black and avoids dividing by zero.
            if (a <= 0) continue;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            pic.rgba[i] = byte(r / a);
            pic.rgba[i + 1] = byte(g / a);
            pic.rgba[i + 2] = byte(b / a);
            // Colour is divided by the summed alpha but alpha by all 16 samples: 8 opaque red
            // samples give pure red with alpha 128, so edges don't darken.
            pic.rgba[i + 3] = byte(a / (Sub * Sub));
        }
    }
    return pic;
}
