/*
 * Takes in raw vertex and index arrays, repairs or drops what doesn't fit, and derives normals and
 * bounds from the result. The arrays are checked as locals and moved into the mesh afterwards, so
 * the later steps can index positions without range checks.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t nextMeshId = 1;
}

Mesh::Mesh(std::string name_) : name(std::move(name_)), id(nextMeshId++) {}

void Mesh::SetData(std::vector<Vector3> pos, std::vector<Vector3> nrm, std::vector<Vector2> uv,
                   std::vector<Color> col, std::vector<std::uint32_t> idx) {
    const std::size_t n = pos.size();
    if (!nrm.empty() && nrm.size() != n) {
        Log::Format("Mesh '{}': {} normals for {} vertices; recomputing them", name, nrm.size(), n);
        nrm.clear();
    }
    if (uv.size() != n) uv.assign(n, Vector2{});
    if (col.size() != n) col.assign(n, Color::White());
    if (idx.size() % 3 != 0) {
        Log::Format("Mesh '{}': {} indices is not whole triangles; the tail is dropped", name, idx.size());
        idx.resize(idx.size() - idx.size() % 3);
    }
    // Compacts in place: kept never passes t, so no unread index is overwritten. With 4 vertices,
    // 0 1 2, 0 1 9, 2 1 3 becomes 0 1 2, 2 1 3 and one triangle is reported.
    std::size_t kept = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (idx[t] >= n || idx[t + 1] >= n || idx[t + 2] >= n) continue;
        idx[kept++] = idx[t];
        idx[kept++] = idx[t + 1];
        idx[kept++] = idx[t + 2];
    }
    if (kept != idx.size()) {
        Log::Format("Mesh '{}': dropped {} triangles with indices past {} vertices", name,
                    (idx.size() - kept) / 3, n);
        idx.resize(kept);
    }
    positions = std::move(pos);
    normals = std::move(nrm);
    uvs = std::move(uv);
    colors = std::move(col);
    indices = std::move(idx);
    // Also reached when a wrong count cleared the normals above. Needs the new positions and
    // filtered indices in place.
    if (normals.empty()) RecalculateNormals();

    if (positions.empty()) {
        bounds = Bounds();
    } else {
        // Inverted start, so the first vertex sets both corners.
        constexpr float inf = std::numeric_limits<float>::infinity();
        Vector3 mn{inf, inf, inf}, mx{-inf, -inf, -inf};
        for (const Vector3& p : positions) {
            mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
            mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
        }
        bounds = Bounds::FromMinMax(mn, mx);
    }
    // The id stays the same across calls; only the version tells new arrays from old.
    ++version;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3{});
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3& a = positions[indices[t]];
        const Vector3& b = positions[indices[t + 1]];
        const Vector3& c = positions[indices[t + 2]];
        // Clockwise front faces in a left-handed world: (b - a) x (c - a) points out.
        Vector3 n = Vector3::Cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so larger triangles weigh more
        // in a shared vertex's normal.
        for (int k = 0; k < 3; ++k) normals[indices[t + k]] += n;
    }
    for (Vector3& n : normals) n = n.Normalized();
}

}  // namespace engine
