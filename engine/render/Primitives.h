#pragma once
// Unit primitive meshes generated in code, in the sizes object templates assume: box 1x1x1, sphere of
// radius 0.5, cylinder and capsule of radius 0.5 and height 2, cone of radius 0.5 and height 1, torus of
// radii 0.5 and 0.2 around y, quad 1x1 in the xy plane facing -z. All centred on the origin, white, smooth
// shaded except at hard edges. Each call builds a new mesh; Shared() caches one per kind.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Cone, Capsule, Torus, Quad };

class Primitives {
  public:
    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Cone(int segments = 24);
    static std::shared_ptr<Mesh> Capsule(int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> Torus(int segments = 32, int sides = 12);
    static std::shared_ptr<Mesh> Quad();

    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    // The kind with `segments` around its round axis (the others in proportion; box and quad have none).
    static std::shared_ptr<Mesh> Create(PrimitiveType type, int segments);
    // One mesh per kind for the whole process, so every user of it batches together.
    static const std::shared_ptr<Mesh>& Shared(PrimitiveType type);
    // One mesh per kind and segment count. Main thread only.
    static const std::shared_ptr<Mesh>& Shared(PrimitiveType type, int segments);

    // Segments around a circle of this radius on screen, in pixels, for an outline within half a pixel of
    // the true circle: a chord of n segments falls r(1 - cos(pi/n)) ~ r pi^2 / 2n^2 inside it, so
    // n = pi sqrt(r). Even, from MinSegments (a small part still reads round) to DefaultSegments.
    static int SegmentsForRadius(float pixels);
    static constexpr int MinSegments = 8;
    static constexpr int DefaultSegments = 24;
    // "box", "sphere", ... as object templates name them; empty for anything else.
    static std::optional<PrimitiveType> ParseType(std::string_view name);
};

}  // namespace engine
