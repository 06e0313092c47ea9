#pragma once
// Triangle geometry in RAM: positions, normals, texture coordinates, vertex colours and indices. Front faces
// wind clockwise as seen from outside (left-handed world). The renderer uploads it on first use and again
// after a change. Shared between renderers through std::shared_ptr; shared meshes draw instanced.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
  public:
    explicit Mesh(std::string name = {});
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& GetName() const { return name; }

    // Replaces every array. normals, uvs and colours may be empty (computed normals, zero uvs, white);
    // otherwise they match positions in length. Out-of-range indices are dropped with a log line.
    void SetData(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
                 std::vector<Color> colors, std::vector<std::uint32_t> indices);

    const std::vector<Vector3>& GetVertices() const { return positions; }
    const std::vector<Vector3>& GetNormals() const { return normals; }
    const std::vector<Vector2>& GetUvs() const { return uvs; }
    const std::vector<Color>& GetColors() const { return colors; }
    const std::vector<std::uint32_t>& GetIndices() const { return indices; }
    int GetTriangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Local bounds, kept up to date by SetData.
    const Bounds& GetBounds() const { return bounds; }

    std::uint64_t GetId() const { return id; }
    std::uint64_t GetVersion() const { return version; }

  private:
    void RecalculateNormals();

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    std::uint64_t id;
    std::uint64_t version = 1;
};

}  // namespace engine
