#pragma once
// What one sorting canvas draws, in order: triangles (three vertices each, no index buffer) cut into batches
// that share a texture, a material and a clip rectangle. Built by the UiSystem from the canvas's graphics
// only when one of them changed; the renderer's UI pass reads it. Valid until the next canvas update.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

struct UiVertex {
    Vector3 position;  // world space; under an overlay canvas world space is screen pixels
    Vector2 uv;
    Color color;
};

enum class UiMaterial : std::uint8_t {
    Image,      // texture colour times vertex colour
    SdfText,    // texture red channel is a distance field: 0.5 the edge, larger inside
    Grayscale,  // as Image, with the texture's colour turned to its luminance (locked or unearned art)
};

// Distance-field face and outline, in units of the field's spread (0..1, as artists set text outlines).
struct UiSdfParams {
    Color outlineColor = Color::Black();
    float outlineWidth = 0;  // 0: no outline
    float softness = 0;      // extra blur of the edge
    Color faceColor = Color::White();
    bool operator==(const UiSdfParams&) const = default;
};

struct UiDrawBatch {
    std::shared_ptr<Texture> texture;  // null draws white
    UiMaterial material = UiMaterial::Image;
    UiSdfParams sdf;
    bool clipped = false;
    Rect clip;  // pixels of the target, bottom-left origin; only when clipped
    int firstVertex = 0;
    int vertexCount = 0;
};

struct UiDrawList {
    bool overlay = true;       // drawn over everything with a pixel projection
    Matrix4x4 viewProjection;  // the camera's, for camera canvases
    std::uint64_t cameraId = 0;
    std::vector<UiVertex> vertices;
    std::vector<UiDrawBatch> batches;
    std::uint64_t version = 0;  // grows at each rebuild
};

}  // namespace engine
