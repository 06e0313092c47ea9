/*
 * Gathers transformed copies of several meshes into one set of arrays and hands them over as a
 * single Mesh. Add appends a part, growing the four per-vertex arrays in step so one index reads
 * them all; Build then moves the arrays into the new mesh.
 */
#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

// Normals go through the inverse transpose; the cofactor matrix is that up to a positive scale when the
// determinant is positive, which normalising removes.
Vector3 TransformNormal(const Matrix4x4& m, const Vector3& n, float detSign) {
    auto a = [&](int r, int c) { return m.At(r, c); };
    Vector3 out{
        (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) * n.x + (a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) * n.y +
            (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) * n.z,
        (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * n.x + (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * n.y +
            (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * n.z,
        (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * n.x + (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * n.y +
            (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * n.z};
    // Cofactors equal the inverse transpose times the determinant, so a mirroring matrix would
    // turn the normal round; the sign undoes that.
    return (out * detSign).Normalized();
}

float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

}  // namespace

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4x4& transform, const Color& color) {
    // The part's indices count from its own first vertex; base shifts them past the vertices
    // already here.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // A negative determinant means the transform mirrors; it corrects both normals and winding
    // below, so the two stay in agreement.
    const float det = Determinant3(transform);
    const float sign = det < 0 ? -1.0f : 1.0f;
    const auto& p = part.GetVertices();
    for (std::size_t i = 0; i < p.size(); ++i) {
        positions.push_back(transform.MultiplyPoint3x4(p[i]));
        normals.push_back(TransformNormal(transform, part.GetNormals()[i], sign));
        uvs.push_back(part.GetUvs()[i]);
        colors.push_back(part.GetColors()[i] * color);
    }
    const auto& idx = part.GetIndices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        indices.push_back(base + idx[t]);
        // Swapping the last two corners reverses the winding: with base 4, triangle 0 1 2 becomes
        // 4 6 5 under a mirror.
        indices.push_back(base + (det < 0 ? idx[t + 2] : idx[t + 1]));
        indices.push_back(base + (det < 0 ? idx[t + 1] : idx[t + 2]));
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(colors),
                  std::move(indices));
    // A moved-from vector has unspecified contents; clear makes it empty for certain.
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    return mesh;
}

}  // namespace engine
