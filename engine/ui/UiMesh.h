#pragma once
// The triangles one graphic draws, cut into runs that share a texture and a material. Graphics fill it in
// their local space (the rectangle's, y up); the canvas update moves a copy into world space.
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

struct UiSubMesh {
    std::shared_ptr<Texture> texture;
    UiMaterial material = UiMaterial::Image;
    UiSdfParams sdf;
    int firstVertex = 0;
    int vertexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<UiSubMesh> subMeshes;

    void Clear() {
        vertices.clear();
        subMeshes.clear();
    }
    // Starts a run; following Add* calls append to it.
    void Begin(std::shared_ptr<Texture> texture, UiMaterial material = UiMaterial::Image,
               UiSdfParams sdf = {}) {
        subMeshes.push_back({std::move(texture), material, sdf, static_cast<int>(vertices.size()), 0});
    }
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        subMeshes.back().vertexCount += 3;
    }
    // This mesh moved by m into out (its runs copied; out keeps its capacity).
    void TransformInto(const Matrix4x4& m, UiMesh& out) const {
        out.subMeshes = subMeshes;
        out.vertices.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            out.vertices[i] = vertices[i];
            out.vertices[i].position = m.MultiplyPoint3x4(vertices[i].position);
        }
    }
    // An axis-aligned quad from min to max with its texture coordinates.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color) {
        UiVertex bl{{min.x, min.y, 0}, uvMin, color};
        UiVertex tl{{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color};
        UiVertex tr{{max.x, max.y, 0}, uvMax, color};
        UiVertex br{{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color};
        AddTriangle(bl, tl, tr);
        AddTriangle(tr, br, bl);
    }
};

}  // namespace engine
