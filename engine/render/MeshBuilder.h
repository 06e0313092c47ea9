#pragma once
// Composes one mesh from several parts, each placed by a matrix and tinted with its own colour (kept as
// vertex colours), so an object template of many primitives draws as one mesh in one call. Lives for one
// build; Build may be called once.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
  public:
    // Appends part under transform; its vertex colours are multiplied by color. A transform that mirrors
    // (negative determinant) has its triangles rewound so faces stay outward.
    MeshBuilder& Add(const Mesh& part, const Matrix4x4& transform, const Color& color = Color::White());

    int GetVertexCount() const { return static_cast<int>(positions.size()); }
    std::shared_ptr<Mesh> Build(std::string name);

  private:
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
};

}  // namespace engine
