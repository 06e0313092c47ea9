/*
 * Generates the basic shapes as indexed meshes and caches them for sharing. Each shape function
 * fills a Builder, often through Grid, which maps a rectangle of u and v onto a curved surface,
 * with Disc closing flat ends; Done then turns the arrays into a Mesh. Triangle settles the
 * winding from the vertex normals, so normals must point outward and vertices must be added before
 * the triangles that use them. The Create functions build a new mesh on every call, while the
 * Shared functions keep what they build for the rest of the run.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Entries at the same position in pos, nrm and uv describe one vertex. Done moves the arrays out,
// so a Builder makes one mesh.
struct Builder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        pos.push_back(p);
        nrm.push_back(n.Normalized());
        uv.push_back(t);
        return static_cast<std::uint32_t>(pos.size() - 1);
    }
    // Winds each triangle so its face normal agrees with its vertex normals; generators then need not track
    // handedness, and a degenerate triangle keeps the order it was given.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 face = Vector3::Cross(pos[b] - pos[a], pos[c] - pos[a]);
        Vector3 avg = nrm[a] + nrm[b] + nrm[c];
        if (Vector3::Dot(face, avg) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Corners go round the edge in either direction; the quad is split along a to c.
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of (cols + 1) x (rows + 1) vertices from f(u, v) -> position, normal.
    template <typename F>
    void Grid(int cols, int rows, F f) {
        const auto base = static_cast<std::uint32_t>(pos.size());
        // Both ends are included, so on a closed shape the last column repeats the first in place
        // but has u of 1, which keeps the texture from running backwards across the seam. cols and
        // rows must be at least 1.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
                auto [p, n] = f(u, v);
                Vertex(p, n, {u, v});
            }
        const auto stride = static_cast<std::uint32_t>(cols + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Vertices lie row by row: with 24 cols the stride is 25, so the quad at row 1,
                // col 2 starts at base + 27.
                std::uint32_t i0 = base + r * stride + c;
                QuadFace(i0, i0 + 1, i0 + stride + 1, i0 + stride);
            }
    }
    // A flat disc at height y facing dir (+1 up, -1 down).
    void Disc(float y, float radius, int segments, float dir) {
        // The disc has vertices of its own, because sharing the side's would blend the normals and
        // round off the edge.
        std::uint32_t centre = Vertex({0, y, 0}, {0, dir, 0}, {0.5f, 0.5f});
        std::uint32_t first = static_cast<std::uint32_t>(pos.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * s / segments;
            Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, dir, 0},
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s) Triangle(centre, first + s, first + s + 1);
    }
    std::shared_ptr<Mesh> Done(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetData(std::move(pos), std::move(nrm), std::move(uv), {}, std::move(idx));
        return mesh;
    }
};

std::pair<Vector3, Vector3> Ring(float angle, float radius, float y, const Vector3& normal) {
    return {{std::cos(angle) * radius, y, std::sin(angle) * radius}, normal};
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box() {
    Builder b;
    const std::array<Vector3, 6> normals{Vector3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                         {0, -1, 0},       {0, 0, 1},  {0, 0, -1}};
    // Faces share no vertices, since each corner needs three different normals: 6 x 4 gives 24
    // vertices.
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // u must not be parallel to n, or this cross product is zero; the top and bottom faces
        // therefore use x and the others y.
        Vector3 v = Vector3::Cross(n, u);
        Vector3 c = n * 0.5f;
        std::uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        std::uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        std::uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        std::uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.QuadFace(i0, i1, i2, i3);
    }
    return b.Done("Box");
}

std::shared_ptr<Mesh> Primitives::Sphere(int segments, int rings) {
    Builder b;
    b.Grid(segments, rings, [](float u, float v) {
        // phi climbs from the bottom pole to the top: v of 0, 0.5 and 1 gives y of -0.5, 0 and
        // 0.5. At each pole a whole row falls on one point, so half the triangles there have next
        // to no area.
        float theta = u * 2 * Mathf::PI, phi = v * Mathf::PI;
        Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return std::pair{n * 0.5f, n};
    });
    return b.Done("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments) {
    Builder b;
    b.Grid(segments, 1, [](float u, float v) {
        float a = u * 2 * Mathf::PI;
        // Radius 0.5 with y from -1 to 1, so the height is 2.
        return Ring(a, 0.5f, v * 2 - 1, {std::cos(a), 0, std::sin(a)});
    });
    b.Disc(1, 0.5f, segments, 1);
    b.Disc(-1, 0.5f, segments, -1);
    return b.Done("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Cone(int segments) {
    Builder b;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    const float ny = 0.5f;
    b.Grid(segments, 1, [ny](float u, float v) {
        float a = u * 2 * Mathf::PI;
        // The top row shrinks to the apex, yet each column keeps its own normal there, so shading
        // stays smooth round the side.
        return Ring(a, 0.5f * (1 - v), v - 0.5f, Vector3{std::cos(a), ny, std::sin(a)}.Normalized());
    });
    b.Disc(-0.5f, 0.5f, segments, -1);
    return b.Done("Cone");
}

std::shared_ptr<Mesh> Primitives::Capsule(int segments, int capRings) {
    Builder b;
    // One grid from the bottom pole to the top: the lower cap, the straight side, the upper cap.
    const int rows = capRings * 2 + 1;
    // With 8 cap rings there are 17 rows of quads: vertex rows 0 to 8 form the lower cap and 9 to
    // 17 the upper. Rows 8 and 9 are the equators of the two caps, at y -0.5 and 0.5, and the
    // quads between them make the straight side.
    b.Grid(segments, rows, [capRings, rows](float u, float v) {
        float theta = u * 2 * Mathf::PI;
        // Rounding matters because v * rows may come out just under the whole row number.
        int row = static_cast<int>(std::lround(v * rows));
        float phi;     // polar angle of the cap sphere, 0 at the bottom pole
        float offset;  // centre of the cap sphere in use
        if (row <= capRings) {
            phi = Mathf::PI * 0.5f * row / capRings;
            offset = -0.5f;
        } else {
            phi = Mathf::PI * 0.5f * (1 + static_cast<float>(row - capRings - 1) / capRings);
            offset = 0.5f;
        }
        Vector3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return std::pair{n * 0.5f + Vector3{0, offset, 0}, n};
    });
    return b.Done("Capsule");
}

std::shared_ptr<Mesh> Primitives::Torus(int segments, int sides) {
    Builder b;
    // major reaches the middle of the tube, so the outer radius is 0.7 and the height 0.4.
    const float major = 0.5f, minor = 0.2f;
    b.Grid(segments, sides, [=](float u, float v) {
        float a = u * 2 * Mathf::PI, t = v * 2 * Mathf::PI;
        Vector3 ringDir{std::cos(a), 0, std::sin(a)};
        Vector3 n = ringDir * std::cos(t) + Vector3{0, std::sin(t), 0};
        return std::pair{ringDir * major + n * minor, n};
    });
    return b.Done("Torus");
}

std::shared_ptr<Mesh> Primitives::Quad() {
    Builder b;
    const Vector3 n{0, 0, -1};
    std::uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    std::uint32_t i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    std::uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    std::uint32_t i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.QuadFace(i0, i1, i2, i3);
    return b.Done("Quad");
}

std::shared_ptr<Mesh> Primitives::Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cone:
            return Cone();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Torus:
            return Torus();
        case PrimitiveType::Quad:
            return Quad();
    }
    // Reached by a value the switch does not name.
    return Box();
}

std::shared_ptr<Mesh> Primitives::Create(PrimitiveType type, int segments) {
    // In the defaults' proportions: 24 segments go with 16 sphere rings, 8 capsule cap rings, and a torus of
    // 32 around by 12 across. Even ring counts and multiples of four keep a vertex at each extreme, so
    // every count has the same bounds.
    const int n = std::max(3, segments);
    auto roundUp = [](int v, int step) { return (v + step - 1) / step * step; };
    switch (type) {
        case PrimitiveType::Sphere:
            return Sphere(n, std::max(4, roundUp(n * 2 / 3, 2)));
        case PrimitiveType::Cylinder:
            return Cylinder(n);
        case PrimitiveType::Cone:
            return Cone(n);
        case PrimitiveType::Capsule:
            return Capsule(n, std::max(2, n / 3));
        case PrimitiveType::Torus:
            // For n of 10, 40 / 3 is 13, rounded up to 16 around, and 5 is rounded up to 8 across.
            return Torus(roundUp(n * 4 / 3, 4), std::max(8, roundUp(n / 2, 4)));
        case PrimitiveType::Box:
        case PrimitiveType::Quad:
            break;
    }
    return Create(type);
}

// Box and Quad ignore segments, and the default count goes to the other cache, so those meshes are
// not built a second time here.
const std::shared_ptr<Mesh>& Primitives::Shared(PrimitiveType type, int segments) {
    if (type == PrimitiveType::Box || type == PrimitiveType::Quad || segments == DefaultSegments)
        return Shared(type);
    static std::map<std::pair<PrimitiveType, int>, std::shared_ptr<Mesh>> cache;
    // Map nodes do not move when others are added, so references returned earlier stay valid. An
    // empty slot means not built yet.
    std::shared_ptr<Mesh>& slot = cache[{type, segments}];
    if (!slot) slot = Create(type, segments);
    return slot;
}

int Primitives::SegmentsForRadius(float pixels) {
    // Written this way round so NaN also takes the minimum.
    if (!(pixels > 0)) return MinSegments;
    // A side of an n-sided polygon in a circle of radius r misses the arc by about r * pi^2 / (2 *
    // n^2); n near pi * sqrt(r) makes that half a pixel. Halving, rounding up and doubling keeps n
    // even: a radius of 16 gives 6.28, then 7, then 14 before the clamp.
    const int n = static_cast<int>(std::ceil(Mathf::PI * std::sqrt(pixels) / 2)) * 2;
    return std::clamp(n, MinSegments, DefaultSegments);
}

const std::shared_ptr<Mesh>& Primitives::Shared(PrimitiveType type) {
    // Indexed by the enum value, so values must stay within 0 to 6; a further type needs a larger
    // array.
    static std::array<std::shared_ptr<Mesh>, 7> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) slot = Create(type);
    return slot;
}

std::optional<PrimitiveType> Primitives::ParseType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, PrimitiveType>, 7> names{{
        {"box", PrimitiveType::Box},
        {"sphere", PrimitiveType::Sphere},
        {"cylinder", PrimitiveType::Cylinder},
        {"cone", PrimitiveType::Cone},
        {"capsule", PrimitiveType::Capsule},
        {"torus", PrimitiveType::Torus},
        {"quad", PrimitiveType::Quad},
    }};
    // The match is exact and case-sensitive: box is found, Box gives nullopt.
    for (const auto& [n, t] : names)
        if (n == name) return t;
    return std::nullopt;
}

}  // namespace engine
