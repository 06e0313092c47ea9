#pragma once
// What a frame draws, gathered per camera: mesh items, their batches and the per-instance data the
// instanced shaders read, plus the lit programs that draw them. Plain data and functions shared by the GL
// renderer's passes.
#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GlGpuCache.h"
#include "engine/render/detail/GlObjects.h"
#include "engine/render/detail/GlQueueLimit.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
}  // namespace engine

namespace engine::detail {

inline constexpr int MeshVertexFloats = 15;      // position 3, normal 3, uv 2, colour 4, welded normal 3
inline constexpr int InstanceFloats = 36;        // model 16, normal matrix 3 x vec4, colour 4, emission 4
inline constexpr int ShadowInstanceFloats = 16;  // model

inline float ToLinear(float c) {
    return std::pow(std::max(c, 0.0f), 2.2f);
}
inline Color ToLinear(const Color& c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}

// One opaque or transparent mesh draw: a run of instances in the frame's instance buffer.
struct MeshBatch {
    GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    int firstInstance = 0;
    int instanceCount = 0;
    int triangles = 0;
    float nearest = 0;  // view depth of its nearest instance
};

struct MeshItem {
    MeshRenderer* renderer;
    Mesh* mesh;
    GpuMesh* gpu;
    const Material* material;
    Matrix4x4 model;
    Bounds bounds;  // world box
    float depth;    // view depth of the box centre, for the current camera
};

struct Program {
    GlProgram id;
    GLint viewProj = -1, lightViewProj = -1, tex = -1, texDecode = -1, lit = -1, shadow = -1, shadowOn = -1,
          shadowTexel = -1, shadowStrength = -1, shadowBias = -1, lightDir = -1, lightColor = -1, sky = -1,
          ground = -1, cameraPos = -1, viewport = -1, width = -1;
    void Locate();
};

// The lighting a lit program needs beside the camera.
struct LitLighting {
    GLuint shadowTexture = 0;
    bool shadowOn = false;
    int shadowMapSize = 0;
    Matrix4x4 lightViewProj;
};

// A vertex buffer refilled every frame.
struct StreamBuffer {
    GlBuffer buffer = GlBuffer::Create();
    GLsizeiptr capacity = 0;
    // Copies the data, orphaning last frame's storage so the driver need not wait for draws that read it.
    void Upload(const void* data, GLsizeiptr bytes);
};

// The scene's mesh renderers and each camera's batches of them. Cleared every frame, never shrunk.
struct FrameBatches {
    std::vector<MeshItem> items, transparentMeshes;  // opaque and blended, all cameras
    std::vector<MeshItem*> visible;
    std::vector<const MeshItem*> visibleTransparent;
    std::vector<float> instances;
    std::vector<MeshBatch> opaqueBatches, outlineBatches, transparentMeshBatches;
    std::vector<float> outlineWidths;
    StreamBuffer instanceBuffer;

    // Gathers every mesh renderer, uploading meshes and textures as needed.
    void Collect(GpuCache& gpu);
    // Drops what lies outside the camera's view, orders the opaque rest by batch and within a batch front to
    // back (llvmpipe and tiled GPUs then skip shading hidden fragments), and writes all instances in one
    // upload.
    void BuildForCamera(GpuCache& gpu, const Camera& cam, const Matrix4x4& viewProj);
};

void WriteInstance(std::vector<float>& out, const Matrix4x4& model, const Color& color, const Color& emission,
                   bool receiveShadows);
inline int InstanceCount(const std::vector<float>& instances) {
    return static_cast<int>(instances.size() / InstanceFloats);
}
// Points the per-instance attributes at a run of the instance buffer: full instances, or model matrices only.
void SetInstanceAttributes(GLuint instanceVbo, int firstInstance);
void SetModelAttributes(GLuint vbo, int firstInstance);

// The six planes of a view-projection matrix, pointing inwards (x*n + d >= 0 inside).
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp);
    bool Intersects(const Bounds& b) const;
};

// Binds the texture's GPU copy (white when it has none) on unit 0 and tells the program whether to decode it.
void BindMainTexture(GpuCache& gpu, const Program& p, const Texture* tex);

// The two lit programs: lit[1] samples the main texture, lit[0] has none.
struct LitPrograms {
    Program lit[2];
    GLuint bound = 0;
    GlQueueLimit queue;  // every mesh draw of a frame goes through it
    // Sets the camera's and the light's uniforms on both; they keep them until the next camera.
    void Use(const Camera& cam, const Matrix4x4& viewProj, const LitLighting& lighting);
    void DrawBatch(GpuCache& gpu, GLuint instanceVbo, const MeshBatch& b, RenderStats& stats);
};

}  // namespace engine::detail
