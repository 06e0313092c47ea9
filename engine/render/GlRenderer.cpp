#include "engine/render/GlRenderer.h"

// Rejected alternatives, for the record:
// - An sRGB framebuffer for the gamma step: ES 3.0 cannot switch the encoding off, so blits and render
//   textures would encode twice on a phone. Shaders encode instead, and blending happens on encoded values.
// - Per-object draws: 300 objects of one template would be 300 calls. Opaque meshes batch by
//   (queue, shading, texture, sidedness, mesh) and draw instanced; colour and emission ride per instance.
// - Back-to-front sorting of opaque objects in transparent queues: depth-written surfaces need no order, and
//   sorting would break their batches. Only blended things sort.
#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr int MeshVertexFloats = 15;      // position 3, normal 3, uv 2, colour 4, welded normal 3
constexpr int InstanceFloats = 36;        // model 16, normal matrix 3 x vec4, colour 4, emission 4
constexpr int ShadowInstanceFloats = 16;  // model
constexpr int DynamicVertexFloats = 9;    // position 3, uv 2, colour 4

float ToLinear(float c) {
    return std::pow(std::max(c, 0.0f), 2.2f);
}
Color ToLinear(const Color& c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}

GLuint Compile(GLenum type, const char* body, const char* defines, std::string& error) {
    const char* sources[4] = {detail::GlslHeader, defines,
                              type == GL_VERTEX_SHADER ? detail::MeshVertexInputs : "", body};
    // The unlit and restore vertex shaders declare their own inputs.
    int count = 4;
    if (type == GL_VERTEX_SHADER && (body == detail::UnlitVertex || body == detail::RestoreVertex))
        sources[2] = "";
    GLuint s = glCreateShader(type);
    glShaderSource(s, count, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = fmt::format("shader compile failed: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* defines, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, defines, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = fmt::format("shader link failed: {}", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    std::uint64_t id = 0;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    GLuint texture = 0;
    GLuint fbo = 0, depth = 0;  // render textures only
    int width = 0, height = 0;
    int storageWidth = 0, storageHeight = 0;  // render textures: the size their storage was made at
};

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

// A blended thing of a camera pass, drawn in order.
struct TransparentItem {
    enum Kind { MeshKind, DynamicKind } kind;
    int queue;
    float distance;
    int order;
    MeshBatch mesh;       // MeshKind
    int firstVertex = 0;  // DynamicKind: a run of the dynamic vertex buffer
    int vertexCount = 0;
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::AlphaBlend;
    int sequence = 0;  // order of collection, the last sort key
};

struct Program {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, tex = -1, texDecode = -1, lit = -1, shadow = -1, shadowOn = -1,
          shadowTexel = -1, shadowStrength = -1, shadowBias = -1, lightDir = -1, lightColor = -1, sky = -1,
          ground = -1, cameraPos = -1, viewport = -1, width = -1;
    void Locate() {
        viewProj = glGetUniformLocation(id, "uViewProj");
        lightViewProj = glGetUniformLocation(id, "uLightViewProj");
        tex = glGetUniformLocation(id, "uTex");
        texDecode = glGetUniformLocation(id, "uTexDecode");
        lit = glGetUniformLocation(id, "uLit");
        shadow = glGetUniformLocation(id, "uShadow");
        shadowOn = glGetUniformLocation(id, "uShadowOn");
        shadowTexel = glGetUniformLocation(id, "uShadowTexel");
        shadowStrength = glGetUniformLocation(id, "uShadowStrength");
        shadowBias = glGetUniformLocation(id, "uShadowBias");
        lightDir = glGetUniformLocation(id, "uLightDir");
        lightColor = glGetUniformLocation(id, "uLightColor");
        sky = glGetUniformLocation(id, "uSky");
        ground = glGetUniformLocation(id, "uGround");
        cameraPos = glGetUniformLocation(id, "uCameraPos");
        viewport = glGetUniformLocation(id, "uViewport");
        width = glGetUniformLocation(id, "uWidth");
    }
};

}  // namespace

struct GlRenderer::State {
    GlRendererDef def;
    Program lit[2], depth, outline, unlit, restore;  // lit[1] samples the main texture, lit[0] has none
    GLuint boundLit = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    GLuint whiteTexture = 0;
    GLuint instanceVbo = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0;
    GLsizeiptr dynamicCapacity = 0;

    // The multisampled scene target and the single-sampled copy the window and screenshots read.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    int targetWidth = 0, targetHeight = 0;
    bool frameDrawn = false;

    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint shadowInstanceVbo = 0;
    GLsizeiptr shadowInstanceCapacity = 0;
    Matrix4x4 lightViewProj;
    bool shadowOn = false;
    // What the shadow map holds: redrawn only when a caster, its mesh or the light's box changes.
    bool shadowMapValid = false;
    Matrix4x4 shadowMapViewProj;
    std::vector<float> shadowMapInstances;    // model matrices, by batch
    std::vector<std::uint64_t> shadowMapKey;  // mesh id and version of each batch
    int shadowMapDraws = 0;                   // counts redraws, so pictures lit by an older map are stale

    // The opaque picture of the screen camera, single-sampled (ES 3.0 cannot blit into a multisampled
    // target): put back with a full-screen pass while everything that shapes it stays the same. Captured
    // only once the key has held for a frame, so a moving board pays no copy.
    GLuint cacheFbo = 0, cacheColor = 0, cacheDepth = 0, restoreVao = 0;
    std::vector<std::uint32_t> opaqueKey, opaqueCacheKey;  // this frame's and the last drawn frame's
    bool opaqueCaptured = false;                           // the cache holds opaqueCacheKey's picture
    bool opaqueCacheTaken = false;                         // this frame; one camera per frame uses it

    // Per-frame scratch; cleared, never shrunk.
    std::vector<MeshItem> items;
    std::vector<MeshItem*> visible;
    std::vector<const MeshItem*> visibleTransparent, casters;
    std::vector<float> instances, shadowInstances;
    std::vector<std::uint64_t> shadowKey;
    std::vector<MeshBatch> opaqueBatches, shadowBatches, outlineBatches;
    std::vector<float> outlineWidths;
    std::vector<MeshItem> transparentMeshes;
    std::vector<MeshBatch> transparentMeshBatches;
    std::vector<TransparentItem> transparent;
    std::vector<float> dynamicVertices;
    std::vector<Camera*> cameras;
    std::vector<int> particleOrder;
    std::int64_t frameCounter = 0;
};

std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, const GlRendererDef& def, std::string& error) {
    if (epoxy_gl_version() < 33 && !epoxy_is_desktop_gl()) {
        error = "OpenGL 3.3 core is needed";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(window, def));
    State& s = *r->state;
    struct {
        Program& p;
        const char* vs;
        const char* fs;
        const char* defines;
    } programs[] = {{s.lit[0], detail::LitVertex, detail::LitFragment, ""},
                    {s.lit[1], detail::LitVertex, detail::LitFragment, detail::TexturedDefine},
                    {s.depth, detail::DepthVertex, detail::DepthFragment, ""},
                    {s.outline, detail::OutlineVertex, detail::ColorFragment, ""},
                    {s.unlit, detail::UnlitVertex, detail::UnlitFragment, ""},
                    {s.restore, detail::RestoreVertex, detail::RestoreFragment, ""}};
    for (auto& entry : programs) {
        entry.p.id = Link(entry.vs, entry.fs, entry.defines, error);
        if (!entry.p.id) return nullptr;
        entry.p.Locate();
    }
    // The restore pass reads its copies on units of its own: 0 is for uploads, 1 for the shadow map.
    glUseProgram(s.restore.id);
    glUniform1i(glGetUniformLocation(s.restore.id, "uColor"), 2);
    glUniform1i(glGetUniformLocation(s.restore.id, "uDepth"), 3);
    glUseProgram(0);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.def.msaaSamples = std::clamp(def.msaaSamples, 1, std::max(1, static_cast<int>(maxSamples)));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &s.instanceVbo);
    glGenBuffers(1, &s.shadowInstanceVbo);
    glGenVertexArrays(1, &s.restoreVao);
    glGenVertexArrays(1, &s.dynamicVao);
    glGenBuffers(1, &s.dynamicVbo);
    glBindVertexArray(s.dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo);
    const GLsizei stride = DynamicVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // The shadow map: a depth texture read through the hardware compare, bilinear filtered.
    glGenTextures(1, &s.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s.def.shadowMapSize, s.def.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Log::Format("GlRenderer: {}x MSAA, {} shadow map", s.def.msaaSamples, s.def.shadowMapSize);
    return r;
}

GlRenderer::GlRenderer(Window& w, const GlRendererDef& def) : window(w), state(std::make_unique<State>()) {
    state->def = def;
}

GlRenderer::~GlRenderer() {
    State& s = *state;
    for (auto& [id, m] : s.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : s.textures) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    for (Program* p : {&s.lit[0], &s.lit[1], &s.depth, &s.outline, &s.unlit, &s.restore})
        glDeleteProgram(p->id);
    glDeleteTextures(1, &s.whiteTexture);
    glDeleteTextures(1, &s.shadowTexture);
    glDeleteFramebuffers(1, &s.shadowFbo);
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.shadowInstanceVbo);
    glDeleteBuffers(1, &s.dynamicVbo);
    glDeleteVertexArrays(1, &s.dynamicVao);
    glDeleteFramebuffers(1, &s.msaaFbo);
    glDeleteRenderbuffers(1, &s.msaaColor);
    glDeleteRenderbuffers(1, &s.msaaDepth);
    glDeleteFramebuffers(1, &s.resolveFbo);
    glDeleteRenderbuffers(1, &s.resolveColor);
    glDeleteFramebuffers(1, &s.cacheFbo);
    glDeleteTextures(1, &s.cacheColor);
    glDeleteTextures(1, &s.cacheDepth);
    glDeleteVertexArrays(1, &s.restoreVao);
}

namespace {

// Averages the normals of vertices at the same position, so an outline hull of a hard-edged mesh stays
// closed at its corners.
std::vector<Vector3> WeldedNormals(const Mesh& mesh) {
    const auto& pos = mesh.GetVertices();
    const auto& nrm = mesh.GetNormals();
    std::unordered_map<std::uint64_t, Vector3> sums;
    sums.reserve(pos.size());
    auto key = [](const Vector3& p) {
        auto q = [](float v) {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 4096.0f)) & 0x1FFFFF);
        };
        return q(p.x) | (q(p.y) << 21) | (q(p.z) << 42);
    };
    for (std::size_t i = 0; i < pos.size(); ++i) sums[key(pos[i])] += nrm[i];
    std::vector<Vector3> out(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) out[i] = sums[key(pos[i])].Normalized();
    return out;
}

void SetInstanceAttributes(GLuint instanceVbo, int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = InstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (int i = 0; i < 9; ++i) {
        GLuint loc = 5 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
}

// The shadow pass reads the model matrix alone, from a buffer of nothing else.
void SetModelAttributes(GLuint vbo, int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = ShadowInstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (int i = 0; i < 4; ++i) {
        GLuint loc = 5 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    for (GLuint loc = 9; loc < 14; ++loc) glDisableVertexAttribArray(loc);
}

void WriteInstance(std::vector<float>& out, const Matrix4x4& model, const Color& color, const Color& emission,
                   bool receiveShadows) {
    out.insert(out.end(), model.m.begin(), model.m.end());
    // Cofactors of the upper 3x3: the inverse transpose up to scale, which the shader's normalise removes.
    auto a = [&](int r, int c) { return model.At(r, c); };
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
          c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2), c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0),
          c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
          c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    float sign = det < 0 ? -1.0f : 1.0f;
    // Columns of the normal matrix N where N[row][col] = cofactor(row, col).
    const float cols[12] = {c00 * sign, c10 * sign, c20 * sign, 0,          c01 * sign, c11 * sign,
                            c21 * sign, 0,          c02 * sign, c12 * sign, c22 * sign, 0};
    out.insert(out.end(), cols, cols + 12);
    out.insert(out.end(), {color.r, color.g, color.b, color.a});
    out.insert(out.end(), {emission.r, emission.g, emission.b, receiveShadows ? 1.0f : 0.0f});
}

// Particles without a sheet or texture are soft round dots rather than squares.
const std::shared_ptr<Texture>& SoftDotTexture() {
    static std::shared_ptr<Texture> tex = [] {
        constexpr int n = 64;
        std::vector<std::uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                px[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(255 * a * a * (3 - 2 * a)));
            }
        return std::make_shared<Texture>(n, n, std::move(px));
    }();
    return tex;
}

// Order of opaque batches: by queue, then whatever switches state least.
bool OpaqueLess(const MeshItem& a, const MeshItem& b) {
    const Material& ma = *a.material;
    const Material& mb = *b.material;
    if (ma.GetRenderQueue() != mb.GetRenderQueue()) return ma.GetRenderQueue() < mb.GetRenderQueue();
    if (ma.GetShading() != mb.GetShading()) return ma.GetShading() < mb.GetShading();
    auto ta = ma.GetMainTexture() ? ma.GetMainTexture()->GetId() : 0;
    auto tb = mb.GetMainTexture() ? mb.GetMainTexture()->GetId() : 0;
    if (ta != tb) return ta < tb;
    if (ma.IsDoubleSided() != mb.IsDoubleSided()) return mb.IsDoubleSided();
    return a.mesh->GetId() < b.mesh->GetId();
}

bool SameBatch(const MeshItem& a, const MeshItem& b) {
    return !OpaqueLess(a, b) && !OpaqueLess(b, a);
}

}  // namespace

// --- GPU resources --------------------------------------------------------------------------------------

static GpuMesh* UploadMesh(GlRenderer::State& s, const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = s.meshes[mesh->GetId()];
    if (g.vao && g.version == mesh->GetVersion()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.id = mesh->GetId();
    g.version = mesh->GetVersion();
    const auto& pos = mesh->GetVertices();
    const auto& nrm = mesh->GetNormals();
    const auto& uv = mesh->GetUvs();
    const auto& col = mesh->GetColors();
    std::vector<Vector3> welded = WeldedNormals(*mesh);
    std::vector<float> data;
    data.reserve(pos.size() * MeshVertexFloats);
    for (std::size_t i = 0; i < pos.size(); ++i) {
        Color c = ToLinear(col[i]);
        data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, nrm[i].x, nrm[i].y, nrm[i].z, uv[i].x, uv[i].y,
                                 c.r, c.g, c.b, c.a, welded[i].x, welded[i].y, welded[i].z});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = MeshVertexFloats * sizeof(float);
    const int sizes[5] = {3, 3, 2, 4, 3};
    std::size_t offset = 0;
    for (GLuint loc = 0; loc < 5; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, sizes[loc], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[loc]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const auto& idx = mesh->GetIndices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(idx.size());
    glBindVertexArray(0);
    return &g;
}

static GpuTexture* UploadTexture(GlRenderer::State& s, const std::shared_ptr<Texture>& tex);

static GpuTexture* TextureFor(GlRenderer::State& s, const Texture* tex) {
    if (!tex) return nullptr;
    auto it = s.textures.find(tex->GetId());
    return it == s.textures.end() ? nullptr : &it->second;
}

static GpuTexture* UploadTexture(GlRenderer::State& s, const std::shared_ptr<Texture>& tex) {
    if (!tex) return nullptr;
    GpuTexture& g = s.textures[tex->GetId()];
    if (g.texture && g.version == tex->GetVersion() && g.width == tex->GetWidth() &&
        g.height == tex->GetHeight())
        return &g;
    if (!g.texture) glGenTextures(1, &g.texture);
    g.owner = tex;
    g.version = tex->GetVersion();
    g.width = tex->GetWidth();
    g.height = tex->GetHeight();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    const bool mips = tex->GetFilter() == TextureFilter::Trilinear && !tex->IsRenderTexture();
    const bool sameStorage = g.fbo && g.storageWidth == g.width && g.storageHeight == g.height;
    if (tex->IsRenderTexture() && sameStorage) {
        // Only new pixels (a video frame): storage, framebuffer and sampling stay as they are.
        if (tex->GetPixels().size() == static_cast<std::size_t>(g.width) * g.height * 4) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            tex->GetPixels().data());
        }
        return &g;
    }
    if (tex->IsRenderTexture()) {
        const bool hasPixels = tex->GetPixels().size() == static_cast<std::size_t>(g.width) * g.height * 4;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     hasPixels ? tex->GetPixels().data() : nullptr);
        g.storageWidth = g.width;
        g.storageHeight = g.height;
        if (!g.fbo) {
            glGenFramebuffers(1, &g.fbo);
            glGenRenderbuffers(1, &g.depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g.width, g.height);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, tex->IsSrgb() ? GL_SRGB8_ALPHA8 : GL_RGBA8, g.width, g.height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, tex->GetPixels().data());
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    }
    GLint mag = tex->GetFilter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
    GLint wrap = tex->GetWrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return &g;
}

// Frees GPU copies whose mesh or texture nobody holds any more; every couple of seconds is enough.
static void CollectGarbage(GlRenderer::State& s) {
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = s.meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = s.textures.begin(); it != s.textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            it = s.textures.erase(it);
        } else {
            ++it;
        }
    }
}

static void EnsureTargets(GlRenderer::State& s, int w, int h) {
    if (s.msaaFbo && s.targetWidth == w && s.targetHeight == h) return;
    if (!s.msaaFbo) {
        glGenFramebuffers(1, &s.msaaFbo);
        glGenRenderbuffers(1, &s.msaaColor);
        glGenRenderbuffers(1, &s.msaaDepth);
        glGenFramebuffers(1, &s.resolveFbo);
        glGenRenderbuffers(1, &s.resolveColor);
        glGenFramebuffers(1, &s.cacheFbo);
        glGenTextures(1, &s.cacheColor);
        glGenTextures(1, &s.cacheDepth);
    }
    s.targetWidth = w;
    s.targetHeight = h;
    const int samples = s.def.msaaSamples > 1 ? s.def.msaaSamples : 0;
    glBindRenderbuffer(GL_RENDERBUFFER, s.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, s.msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Format("GlRenderer: the {}x{} scene target is incomplete", w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, s.resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.resolveColor);
    // The depth copy has the scene target's format: a resolving blit needs them equal.
    glBindTexture(GL_TEXTURE_2D, s.cacheColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, s.cacheDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    for (GLuint t : {s.cacheColor, s.cacheDepth}) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.cacheFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.cacheColor, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, s.cacheDepth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Format("GlRenderer: the {}x{} opaque picture cache is incomplete", w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.frameDrawn = false;
    s.opaqueCaptured = false;
}

// --- frame -----------------------------------------------------------------------------------------------

static void CollectMeshes(GlRenderer::State& s) {
    s.items.clear();
    s.transparentMeshes.clear();
    for (MeshRenderer* r : MeshRenderer::All().Items()) {
        if (!r->GetMesh() || r->GetMesh()->GetTriangleCount() == 0) continue;
        GpuMesh* gpu = UploadMesh(s, r->GetMesh());
        const Material* m = r->GetSharedMaterial().get();
        if (m->GetMainTexture()) UploadTexture(s, m->GetMainTexture());
        const Matrix4x4& model = r->GetTransform().LocalToWorldMatrix();
        MeshItem item{r, r->GetMesh().get(), gpu, m, model, r->GetMesh()->GetBounds().Transformed(model), 0};
        (m->IsTransparent() ? s.transparentMeshes : s.items).push_back(item);
    }
}

static void AppendInstance(GlRenderer::State& s, const MeshItem& item) {
    const Material& m = *item.material;
    Color emission = m.IsEmissionEnabled() && m.GetShading() == ShadingModel::Lit
                         ? ToLinear(m.GetEmissionColor())
                         : Color::Clear();
    WriteInstance(s.instances, item.model, ToLinear(m.GetColor()), emission,
                  item.renderer->IsReceivingShadows());
}

static int InstanceCount(const std::vector<float>& instances) {
    return static_cast<int>(instances.size() / InstanceFloats);
}

// Copies the instances to a buffer, orphaning last frame's storage so the driver need not wait for the draws
// that still read it.
static void UploadInstances(GLuint vbo, GLsizeiptr& capacity, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
    if (bytes > capacity) capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
}

// The six planes of a view-projection matrix, pointing inwards (x*n + d >= 0 inside).
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& vp) {
        auto row = [&](int r) { return Vector4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
        const Vector4 w = row(3);
        for (int i = 0; i < 3; ++i) {
            const Vector4 r = row(i);
            planes[2 * i] = {w.x + r.x, w.y + r.y, w.z + r.z, w.w + r.w};
            planes[2 * i + 1] = {w.x - r.x, w.y - r.y, w.z - r.z, w.w - r.w};
        }
    }
    bool Intersects(const Bounds& b) const {
        for (const Vector4& p : planes) {
            float reach =
                std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
        }
        return true;
    }
};

// Per camera: drops what lies outside its view, orders the opaque rest by batch and within a batch front to
// back (llvmpipe and tiled GPUs then skip shading hidden fragments), and writes all instances in one upload.
static void BuildCameraBatches(GlRenderer::State& s, const Camera& cam, const Matrix4x4& viewProj) {
    const Frustum frustum(viewProj);
    const Matrix4x4 view = cam.GetWorldToCameraMatrix();
    s.visible.clear();
    for (MeshItem& it : s.items) {
        if (!frustum.Intersects(it.bounds)) continue;
        it.depth = -view.MultiplyPoint3x4(it.bounds.center).z;
        s.visible.push_back(&it);
    }
    std::sort(s.visible.begin(), s.visible.end(), [](const MeshItem* a, const MeshItem* b) {
        if (OpaqueLess(*a, *b)) return true;
        if (OpaqueLess(*b, *a)) return false;
        return a->depth < b->depth;
    });
    s.instances.clear();
    s.opaqueBatches.clear();
    s.outlineBatches.clear();
    s.outlineWidths.clear();
    s.transparentMeshBatches.clear();
    s.visibleTransparent.clear();
    for (std::size_t i = 0; i < s.visible.size(); ++i) {
        const MeshItem& it = *s.visible[i];
        if (s.opaqueBatches.empty() || !SameBatch(*s.visible[i - 1], it))
            s.opaqueBatches.push_back({it.gpu, it.material, InstanceCount(s.instances), 0, 0, it.depth});
        AppendInstance(s, it);
        s.opaqueBatches.back().instanceCount++;
        s.opaqueBatches.back().triangles += it.mesh->GetTriangleCount();
    }
    // Within a queue, batches whose nearest object is nearer go first: the floor, behind everything, last.
    // std::sort with full keys throughout: std::stable_sort allocates a buffer on every call.
    std::sort(s.opaqueBatches.begin(), s.opaqueBatches.end(), [](const MeshBatch& a, const MeshBatch& b) {
        const int qa = a.material->GetRenderQueue(), qb = b.material->GetRenderQueue();
        if (qa != qb) return qa < qb;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.firstInstance < b.firstInstance;
    });
    for (Outline* o : Outline::All().Items()) {
        MeshRenderer* r = o->GetComponent<MeshRenderer>();
        if (!r || !r->IsActiveAndEnabled() || !r->GetMesh() || o->GetOutlineWidth() <= 0) continue;
        GpuMesh* gpu = UploadMesh(s, r->GetMesh());
        s.outlineBatches.push_back({gpu, nullptr, InstanceCount(s.instances), 1, 0, 0});
        s.outlineWidths.push_back(o->GetOutlineWidth());
        WriteInstance(s.instances, r->GetTransform().LocalToWorldMatrix(), ToLinear(o->GetOutlineColor()),
                      Color::Clear(), false);
    }
    for (const MeshItem& it : s.transparentMeshes) {
        if (!frustum.Intersects(it.bounds)) continue;
        s.visibleTransparent.push_back(&it);
        s.transparentMeshBatches.push_back(
            {it.gpu, it.material, InstanceCount(s.instances), 1, it.mesh->GetTriangleCount(), 0});
        AppendInstance(s, it);
    }
    UploadInstances(s.instanceVbo, s.instanceCapacity, s.instances);
}

static bool WithinShadowReach(const Bounds& b, const Camera* main) {
    if (!main) return true;
    const Vector3 eye = main->GetTransform().GetPosition();
    return Vector3::Distance(b.center, eye) - b.extents.Magnitude() <= RenderSettings::shadowDistance;
}

static void FitShadow(GlRenderer::State& s, const Light& light, const Camera* main) {
    // Fit the light's box to everything drawn near the camera: the board is small, so one cascade suffices.
    bool any = false;
    Bounds box;
    for (const std::vector<MeshItem>* list : {&s.items, &s.transparentMeshes})
        for (const MeshItem& it : *list) {
            if (!WithinShadowReach(it.bounds, main)) continue;
            if (!any)
                box = it.bounds;
            else
                box.Encapsulate(it.bounds);
            any = true;
        }
    if (!any) {
        s.shadowOn = false;
        return;
    }
    Vector3 dir = light.GetDirection().Normalized();
    Quaternion rot =
        Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    Matrix4x4 view = Matrix4x4::TRS(box.center, rot, Vector3::One()).Inverse();
    Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vector3 c =
            box.center + Vector3{(i & 1 ? 1.f : -1.f) * box.extents.x, (i & 2 ? 1.f : -1.f) * box.extents.y,
                                 (i & 4 ? 1.f : -1.f) * box.extents.z};
        Vector3 v = view.MultiplyPoint3x4(c);
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
    }
    const float pad = 0.5f;
    s.lightViewProj =
        Matrix4x4::Ortho(mn.x - pad, mx.x + pad, mn.y - pad, mx.y + pad, mn.z - pad, mx.z + pad) * view;
}

// Gathers the casters in reach, grouped by mesh (the depth pass ignores materials), into the shadow instance
// list. True when they or the light's box differ from those the map holds, so the map must be redrawn.
static bool BuildShadowCasters(GlRenderer::State& s, const Camera* main) {
    s.casters.clear();
    for (const std::vector<MeshItem>* list : {&s.items, &s.transparentMeshes})
        for (const MeshItem& it : *list)
            if (it.renderer->IsCastingShadows() && WithinShadowReach(it.bounds, main))
                s.casters.push_back(&it);
    std::sort(s.casters.begin(), s.casters.end(), [](const MeshItem* a, const MeshItem* b) {
        if (a->mesh->GetId() != b->mesh->GetId()) return a->mesh->GetId() < b->mesh->GetId();
        return std::less<>()(a->renderer, b->renderer);
    });
    s.shadowInstances.clear();
    s.shadowBatches.clear();
    s.shadowKey.clear();
    for (const MeshItem* it : s.casters) {
        if (s.shadowBatches.empty() || s.shadowBatches.back().mesh != it->gpu) {
            const int first = static_cast<int>(s.shadowInstances.size() / ShadowInstanceFloats);
            s.shadowBatches.push_back({it->gpu, it->material, first, 0, 0, 0});
            s.shadowKey.push_back(it->mesh->GetId());
            s.shadowKey.push_back(it->mesh->GetVersion());
        }
        s.shadowInstances.insert(s.shadowInstances.end(), it->model.m.begin(), it->model.m.end());
        s.shadowBatches.back().instanceCount++;
    }
    const bool same = s.shadowMapValid && s.lightViewProj.m == s.shadowMapViewProj.m &&
                      s.shadowKey == s.shadowMapKey && s.shadowInstances == s.shadowMapInstances;
    if (same) return false;
    std::swap(s.shadowKey, s.shadowMapKey);
    std::swap(s.shadowInstances, s.shadowMapInstances);
    s.shadowMapViewProj = s.lightViewProj;
    return true;
}

static void DrawShadowPass(GlRenderer::State& s, RenderStats& stats) {
    UploadInstances(s.shadowInstanceVbo, s.shadowInstanceCapacity, s.shadowMapInstances);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glViewport(0, 0, s.def.shadowMapSize, s.def.shadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces cast: thin and open parts of composed meshes must still shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(s.depth.id);
    glUniformMatrix4fv(s.depth.viewProj, 1, GL_FALSE, s.shadowMapViewProj.m.data());
    for (const MeshBatch& b : s.shadowBatches) {
        glBindVertexArray(b.mesh->vao);
        SetModelAttributes(s.shadowInstanceVbo, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    s.shadowMapValid = true;
    ++s.shadowMapDraws;
}

static void BindTexture(GlRenderer::State& s, const Program& p, const Texture* tex) {
    glActiveTexture(GL_TEXTURE0);
    GpuTexture* g = TextureFor(s, tex);
    glBindTexture(GL_TEXTURE_2D, g ? g->texture : s.whiteTexture);
    glUniform1i(p.texDecode, g && tex->IsRenderTexture() ? 1 : 0);
}

static void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Sets the camera's and the light's uniforms on both lit programs; they keep them until the next camera.
static void SetLitUniforms(GlRenderer::State& s, const Program& p, const Camera& cam,
                           const Matrix4x4& viewProj) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m.data());
    glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, s.lightViewProj.m.data());
    glUniform1i(p.tex, 0);
    glUniform1i(p.shadow, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    // Uploads bind on the active unit: leave unit 1 to the shadow map.
    glActiveTexture(GL_TEXTURE0);
    const Light* light = Light::Main();
    glUniform1i(p.shadowOn, s.shadowOn ? 1 : 0);
    const float texel = 1.0f / static_cast<float>(s.def.shadowMapSize);
    const bool soft = light && light->GetShadows() == LightShadows::Soft;
    glUniform2f(p.shadowTexel, soft ? texel * 1.5f : texel * 0.5f, soft ? texel * 1.5f : texel * 0.5f);
    glUniform1f(p.shadowStrength, light ? Mathf::Clamp01(light->GetShadowStrength()) : 0.0f);
    glUniform1f(p.shadowBias, 0.0015f + (light ? light->GetShadowBias() * 0.01f : 0.0f));
    Vector3 dir = light ? light->GetDirection().Normalized() : Vector3{0, -1, 0};
    Color lc = light ? ToLinear(light->GetColor()) * light->GetIntensity() : Color::Black();
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
    Color sky = ToLinear(RenderSettings::ambientSkyColor) * RenderSettings::ambientIntensity;
    Color ground = ToLinear(RenderSettings::ambientGroundColor) * RenderSettings::ambientIntensity;
    glUniform3f(p.sky, sky.r, sky.g, sky.b);
    glUniform3f(p.ground, ground.r, ground.g, ground.b);
    Vector3 eye = cam.GetTransform().GetPosition();
    glUniform3f(p.cameraPos, eye.x, eye.y, eye.z);
}

static void UseLit(GlRenderer::State& s, const Camera& cam, const Matrix4x4& viewProj) {
    SetLitUniforms(s, s.lit[1], cam, viewProj);
    SetLitUniforms(s, s.lit[0], cam, viewProj);
    s.boundLit = s.lit[0].id;
}

static void DrawMeshBatch(GlRenderer::State& s, const MeshBatch& b, RenderStats& stats) {
    const Material& m = *b.material;
    const Program& p = s.lit[m.GetMainTexture() ? 1 : 0];
    if (s.boundLit != p.id) {
        glUseProgram(p.id);
        s.boundLit = p.id;
    }
    if (m.GetMainTexture()) BindTexture(s, p, m.GetMainTexture().get());
    glUniform1i(p.lit, m.GetShading() == ShadingModel::Lit ? 1 : 0);
    if (m.IsDoubleSided())
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glBindVertexArray(b.mesh->vao);
    SetInstanceAttributes(s.instanceVbo, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
    ++stats.drawCalls;
    stats.instances += b.instanceCount;
    stats.triangles += b.triangles;
}

static void PushVertex(std::vector<float>& v, const Vector3& p, float u, float t, const Color& c) {
    v.insert(v.end(), {p.x, p.y, p.z, u, t, c.r, c.g, c.b, c.a});
}

static void PushQuad(std::vector<float>& v, const Vector3 corners[4], Vector2 uvMin, Vector2 uvMax,
                     const Color& c) {
    // Corners: bottom-left, bottom-right, top-right, top-left. Drawn without culling.
    const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) PushVertex(v, corners[i], uv[i].x, uv[i].y, c);
}

static void CollectTransparent(GlRenderer::State& s, const Camera& cam) {
    s.transparent.clear();
    s.dynamicVertices.clear();
    const Matrix4x4 view = cam.GetWorldToCameraMatrix();
    const Transform& camT = cam.GetTransform();
    const Vector3 camRight = camT.Right(), camUp = camT.Up(), camFwd = camT.Forward();
    auto depthOf = [&](const Vector3& p) { return view.MultiplyPoint3x4(p).z; };
    auto firstVertex = [&] { return static_cast<int>(s.dynamicVertices.size() / DynamicVertexFloats); };

    for (std::size_t i = 0; i < s.visibleTransparent.size(); ++i) {
        const MeshItem& it = *s.visibleTransparent[i];
        TransparentItem t{TransparentItem::MeshKind, it.material->GetRenderQueue(),
                          depthOf(it.model.GetPosition()), 0, s.transparentMeshBatches[i]};
        t.blend = it.material->GetBlendMode();
        s.transparent.push_back(t);
    }
    for (SpriteRenderer* sr : SpriteRenderer::All().Items()) {
        const auto& sprite = sr->GetSprite();
        if (!sprite) continue;
        UploadTexture(s, sprite->GetTexture());
        const Matrix4x4& m = sr->GetTransform().LocalToWorldMatrix();
        Vector2 size = sprite->GetSize(), pivot = sprite->GetPivot();
        float x0 = -pivot.x * size.x, x1 = x0 + size.x, y0 = -pivot.y * size.y, y1 = y0 + size.y;
        if (sr->GetFlipX()) std::swap(x0, x1);
        if (sr->GetFlipY()) std::swap(y0, y1);
        Vector3 corners[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                              m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
        TransparentItem t{TransparentItem::DynamicKind,
                          Material::QueueTransparent,
                          depthOf(m.GetPosition()),
                          sr->GetSortingOrder(),
                          {}};
        t.firstVertex = firstVertex();
        PushQuad(s.dynamicVertices, corners, sprite->GetUvMin(), sprite->GetUvMax(),
                 ToLinear(sr->GetColor()));
        t.vertexCount = 6;
        t.texture = sprite->GetTexture().get();
        t.blend = sr->IsAdditive() ? BlendMode::Additive : BlendMode::AlphaBlend;
        s.transparent.push_back(t);
    }
    for (SpriteMeshRenderer* mr : SpriteMeshRenderer::All().Items()) {
        const auto& verts = mr->Vertices();
        if (verts.size() < 3) continue;
        const Matrix4x4& m = mr->GetTransform().LocalToWorldMatrix();
        const auto& tex = mr->GetTexture() ? mr->GetTexture() : Texture::White();
        UploadTexture(s, tex);
        TransparentItem t{TransparentItem::DynamicKind,
                          Material::QueueTransparent,
                          depthOf(m.GetPosition()),
                          mr->GetSortingOrder(),
                          {}};
        t.firstVertex = firstVertex();
        const std::size_t count = verts.size() - verts.size() % 3;
        for (std::size_t i = 0; i < count; ++i)
            PushVertex(s.dynamicVertices, m.MultiplyPoint3x4(verts[i].position), verts[i].uv.x, verts[i].uv.y,
                       ToLinear(verts[i].color));
        t.vertexCount = static_cast<int>(count);
        t.texture = tex.get();
        t.blend = BlendMode::AlphaBlend;
        s.transparent.push_back(t);
    }
    for (TrailRenderer* tr : TrailRenderer::All().Items()) {
        const auto& pts = tr->GetPoints();
        if (pts.empty()) continue;
        const Material& mat = *tr->GetMaterial();
        if (mat.GetMainTexture()) UploadTexture(s, mat.GetMainTexture());
        const double now = Time::TimeSinceStart();
        const Vector3 head = tr->GetTransform().GetPosition();
        const std::size_t n = pts.size() + 1;  // the recorded points, then the head
        auto pointAt = [&](std::size_t i) { return i < pts.size() ? pts[i].position : head; };
        auto ageAt = [&](std::size_t i) {
            if (i >= pts.size() || tr->time <= 0) return 0.0f;
            return Mathf::Clamp01(static_cast<float>((now - pts[i].birth) / tr->time));
        };
        if (n < 2) continue;
        TransparentItem t{TransparentItem::DynamicKind, mat.GetRenderQueue(), depthOf(head), 0, {}};
        t.firstVertex = firstVertex();
        const Color tint = ToLinear(mat.GetColor());
        Vector3 prevL, prevR;
        Color prevC;
        for (std::size_t i = 0; i < n; ++i) {
            Vector3 p = pointAt(i);
            Vector3 tangent = pointAt(std::min(i + 1, n - 1)) - pointAt(i > 0 ? i - 1 : 0);
            Vector3 side = Vector3::Cross(tangent, camFwd).Normalized();
            float age = ageAt(i);  // 0 at the head, 1 at the tail
            float width = Mathf::LerpUnclamped(tr->startWidth, tr->endWidth, age);
            Color c = ToLinear(Color::LerpUnclamped(tr->startColor, tr->endColor, age)) * tint;
            Vector3 l = p - side * (width * 0.5f), r = p + side * (width * 0.5f);
            if (i > 0) {
                const float u0 = static_cast<float>(i - 1) / (n - 1), u1 = static_cast<float>(i) / (n - 1);
                PushVertex(s.dynamicVertices, prevL, u0, 0, prevC);
                PushVertex(s.dynamicVertices, prevR, u0, 1, prevC);
                PushVertex(s.dynamicVertices, r, u1, 1, c);
                PushVertex(s.dynamicVertices, prevL, u0, 0, prevC);
                PushVertex(s.dynamicVertices, r, u1, 1, c);
                PushVertex(s.dynamicVertices, l, u1, 0, c);
            }
            prevL = l;
            prevR = r;
            prevC = c;
        }
        t.vertexCount = firstVertex() - t.firstVertex;
        t.texture = mat.GetMainTexture().get();
        t.blend = mat.GetBlendMode() == BlendMode::Opaque ? BlendMode::AlphaBlend : mat.GetBlendMode();
        s.transparent.push_back(t);
    }
    for (ParticleSystem* ps : ParticleSystem::All().Items()) {
        const auto& particles = ps->GetParticles();
        if (particles.empty()) continue;
        const Material& mat = *ps->GetMaterial();
        const ParticleTextureSheet& sheet = ps->GetTextureSheet();
        const int frames = sheet.GetSpriteCount();
        const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
        const Matrix4x4& m = ps->GetTransform().LocalToWorldMatrix();
        const float scale = local ? ps->GetTransform().GetLossyScale().x : 1.0f;
        const Color tint = ToLinear(mat.GetColor());
        const Color start = ToLinear(ps->startColor), end = ps->endColor;
        // One run per texture: sheet frames on one atlas draw together.
        const Texture* runTexture = nullptr;
        TransparentItem t{
            TransparentItem::DynamicKind, mat.GetRenderQueue(), depthOf(m.GetPosition()), 0, {}};
        t.blend = mat.GetBlendMode() == BlendMode::Opaque ? BlendMode::Additive : mat.GetBlendMode();
        auto closeRun = [&] {
            t.vertexCount = firstVertex() - t.firstVertex;
            if (t.vertexCount > 0) s.transparent.push_back(t);
        };
        s.particleOrder.clear();
        for (int i = 0; i < static_cast<int>(particles.size()); ++i) s.particleOrder.push_back(i);
        auto textureOf = [&](int i) -> const Texture* {
            if (frames == 0)
                return mat.GetMainTexture() ? mat.GetMainTexture().get() : SoftDotTexture().get();
            return sheet.GetSprite(std::clamp(particles[i].frame, 0, frames - 1))->GetTexture().get();
        };
        if (frames > 1)
            std::sort(s.particleOrder.begin(), s.particleOrder.end(), [&](int a, int b) {
                const Texture *ta = textureOf(a), *tb = textureOf(b);
                return ta != tb ? std::less<>()(ta, tb) : a < b;
            });
        t.firstVertex = firstVertex();
        bool first = true;
        for (int i : s.particleOrder) {
            const Particle& p = particles[static_cast<std::size_t>(i)];
            const Texture* tex = textureOf(i);
            if (first || tex != runTexture) {
                if (!first) closeRun();
                t.firstVertex = firstVertex();
                t.texture = tex;
                runTexture = tex;
                first = false;
            }
            Vector2 uvMin{0, 0}, uvMax{1, 1};
            if (frames > 0) {
                const auto& spr = sheet.GetSprite(std::clamp(p.frame, 0, frames - 1));
                UploadTexture(s, spr->GetTexture());
                uvMin = spr->GetUvMin();
                uvMax = spr->GetUvMax();
            } else {
                UploadTexture(s, mat.GetMainTexture() ? mat.GetMainTexture() : SoftDotTexture());
            }
            float life = Mathf::Clamp01(p.age / p.lifetime);
            Color c = Color::LerpUnclamped(start, start * end, life) * tint;
            c.a = Mathf::Clamp01(c.a);
            float size = p.size * Mathf::LerpUnclamped(1, ps->endSizeMultiplier, life) * scale * 0.5f;
            Vector3 centre = local ? m.MultiplyPoint3x4(p.position) : p.position;
            float rad = p.rotation * Mathf::Deg2Rad, cs = std::cos(rad) * size, sn = std::sin(rad) * size;
            Vector3 ax = camRight * cs + camUp * sn, ay = camUp * cs - camRight * sn;
            Vector3 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
            PushQuad(s.dynamicVertices, corners, uvMin, uvMax, c);
        }
        closeRun();
    }
    // Back to front within each queue; sorting order breaks ties between sprites.
    for (std::size_t i = 0; i < s.transparent.size(); ++i) s.transparent[i].sequence = static_cast<int>(i);
    std::sort(s.transparent.begin(), s.transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) {
                  if (a.queue != b.queue) return a.queue < b.queue;
                  if (a.distance != b.distance) return a.distance > b.distance;
                  if (a.order != b.order) return a.order < b.order;
                  return a.sequence < b.sequence;
              });
}

static void PushKey(std::vector<std::uint32_t>& k, float v) {
    k.push_back(std::bit_cast<std::uint32_t>(v));
}
static void PushKey(std::vector<std::uint32_t>& k, std::uint64_t v) {
    k.push_back(static_cast<std::uint32_t>(v));
    k.push_back(static_cast<std::uint32_t>(v >> 32));
}

// Everything the camera's opaque pass reads, in drawing order, into s.opaqueKey: same key, same picture.
// False when the picture cannot be cached: an opaque material shows a render texture, which any camera
// may redraw without a version change.
static bool BuildOpaqueKey(GlRenderer::State& s, const Camera& cam, const Matrix4x4& viewProj) {
    std::vector<std::uint32_t>& k = s.opaqueKey;
    k.clear();
    k.push_back(static_cast<std::uint32_t>(s.targetWidth));
    k.push_back(static_cast<std::uint32_t>(s.targetHeight));
    const Color bg = cam.GetBackgroundColor();
    for (float v : {bg.r, bg.g, bg.b, bg.a}) PushKey(k, v);
    for (float v : viewProj.m) PushKey(k, v);
    const Vector3 eye = cam.GetTransform().GetPosition();
    for (float v : {eye.x, eye.y, eye.z}) PushKey(k, v);

    k.push_back(s.shadowOn ? 1u : 0u);
    k.push_back(static_cast<std::uint32_t>(s.shadowMapDraws));
    for (float v : s.lightViewProj.m) PushKey(k, v);
    if (const Light* light = Light::Main()) {
        const Vector3 dir = light->GetDirection();
        const Color c = light->GetColor();
        k.push_back(static_cast<std::uint32_t>(light->GetShadows()));
        for (float v : {dir.x, dir.y, dir.z, c.r, c.g, c.b, light->GetIntensity(), light->GetShadowStrength(),
                        light->GetShadowBias()})
            PushKey(k, v);
    } else {
        k.push_back(~0u);
    }
    for (const Color& c : {RenderSettings::ambientSkyColor, RenderSettings::ambientGroundColor})
        for (float v : {c.r, c.g, c.b}) PushKey(k, v);
    PushKey(k, RenderSettings::ambientIntensity);

    for (const MeshBatch& b : s.opaqueBatches) {
        const Material& m = *b.material;
        PushKey(k, b.mesh->id);
        PushKey(k, b.mesh->version);
        k.push_back(static_cast<std::uint32_t>(m.GetShading()));
        k.push_back(m.IsDoubleSided() ? 1u : 0u);
        if (const auto& tex = m.GetMainTexture()) {
            if (tex->IsRenderTexture()) return false;
            PushKey(k, tex->GetId());
            PushKey(k, tex->GetVersion());
        } else {
            PushKey(k, std::uint64_t{0});
        }
        // Model and normal matrices, colour, emission and shadow receiving of each instance.
        k.push_back(static_cast<std::uint32_t>(b.instanceCount));
        const auto first =
            s.instances.begin() + static_cast<std::ptrdiff_t>(b.firstInstance) * InstanceFloats;
        for (auto it = first; it != first + static_cast<std::ptrdiff_t>(b.instanceCount) * InstanceFloats;
             ++it)
            PushKey(k, *it);
    }
    for (std::size_t i = 0; i < s.outlineBatches.size(); ++i) {
        const MeshBatch& b = s.outlineBatches[i];
        PushKey(k, b.mesh->id);
        PushKey(k, b.mesh->version);
        PushKey(k, s.outlineWidths[i]);
        const auto first =
            s.instances.begin() + static_cast<std::ptrdiff_t>(b.firstInstance) * InstanceFloats;
        for (auto it = first; it != first + InstanceFloats; ++it) PushKey(k, *it);
    }
    return true;
}

// Copies the opaque picture and outlines out of the multisampled target: colour resolved, depth of one
// sample.
static void CaptureOpaque(GlRenderer::State& s) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.cacheFbo);
    glBlitFramebuffer(0, 0, s.targetWidth, s.targetHeight, 0, 0, s.targetWidth, s.targetHeight,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
}

static void RestoreOpaque(GlRenderer::State& s, RenderStats& stats) {
    glUseProgram(s.restore.id);
    s.boundLit = 0;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, s.cacheColor);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, s.cacheDepth);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_ALWAYS);  // depth writes need the test on
    glBindVertexArray(s.restoreVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LEQUAL);
    ++stats.drawCalls;
}

// Outlines: mark the object in the stencil, then draw the widened hull only outside the mark. They write no
// depth.
static void DrawOutlines(GlRenderer::State& s, const Matrix4x4& viewProj, int w, int h, RenderStats& stats) {
    if (!s.outlineBatches.empty()) {
        glEnable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        const float heightScale = static_cast<float>(h) / 960.0f;
        for (std::size_t i = 0; i < s.outlineBatches.size(); ++i) {
            const MeshBatch& b = s.outlineBatches[i];
            glBindVertexArray(b.mesh->vao);
            SetInstanceAttributes(s.instanceVbo, b.firstInstance);
            glUseProgram(s.depth.id);
            glUniformMatrix4fv(s.depth.viewProj, 1, GL_FALSE, viewProj.m.data());
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glUseProgram(s.outline.id);
            glUniformMatrix4fv(s.outline.viewProj, 1, GL_FALSE, viewProj.m.data());
            glUniform2f(s.outline.viewport, static_cast<float>(w), static_cast<float>(h));
            glUniform1f(s.outline.width, s.outlineWidths[i] * heightScale);
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
            stats.drawCalls += 2;
        }
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_TRUE);
    }
}

static void DrawCamera(GlRenderer::State& s, Camera& cam, RenderStats& stats) {
    int w = s.targetWidth, h = s.targetHeight;
    if (const auto& rt = cam.GetTargetTexture()) {
        GpuTexture* g = UploadTexture(s, rt);
        glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
        w = g->width;
        h = g->height;
        if (rt->TakeClearRequest()) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
    }
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (cam.GetClearFlags() == CameraClearFlags::SolidColor) {
        Color bg = cam.GetBackgroundColor();
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.GetClearFlags() != CameraClearFlags::Nothing) glClear(clear);

    const Matrix4x4 viewProj = cam.GetViewProjectionMatrix();
    BuildCameraBatches(s, cam, viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    UseLit(s, cam, viewProj);
    // The first screen camera that clears its picture may reuse last frame's opaque meshes and outlines.
    // Outlines belong to the picture: drawn over a restored one, they would leave the resolved edge colour
    // between object and outline. Blended things are drawn over it each frame.
    const bool cacheable = !cam.GetTargetTexture() && cam.GetClearFlags() == CameraClearFlags::SolidColor &&
                           !s.opaqueCacheTaken && BuildOpaqueKey(s, cam, viewProj);
    s.opaqueCacheTaken = s.opaqueCacheTaken || cacheable;
    const bool same = cacheable && s.opaqueKey == s.opaqueCacheKey;
    if (same && s.opaqueCaptured) {
        RestoreOpaque(s, stats);
    } else {
        const int before = stats.drawCalls;
        for (const MeshBatch& b : s.opaqueBatches) DrawMeshBatch(s, b, stats);
        stats.opaqueDrawCalls += stats.drawCalls - before;
        DrawOutlines(s, viewProj, w, h, stats);
        if (same) {
            CaptureOpaque(s);
            s.opaqueCaptured = true;
        } else if (cacheable) {
            std::swap(s.opaqueKey, s.opaqueCacheKey);
            s.opaqueCaptured = false;
        }
    }

    // Blended things: tested against depth, never writing it.
    CollectTransparent(s, cam);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo);
    const auto bytes = static_cast<GLsizeiptr>(s.dynamicVertices.size() * sizeof(float));
    if (bytes > s.dynamicCapacity) s.dynamicCapacity = std::max<GLsizeiptr>(bytes, s.dynamicCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, s.dynamicCapacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.dynamicVertices.data());
    glDepthMask(GL_FALSE);
    const Program* current = nullptr;
    for (const TransparentItem& t : s.transparent) {
        SetBlend(t.blend);
        if (t.kind == TransparentItem::MeshKind) {
            if (current != &s.lit[0]) {
                glUseProgram(s.lit[0].id);
                s.boundLit = s.lit[0].id;
            }
            current = &s.lit[0];
            DrawMeshBatch(s, t.mesh, stats);
        } else {
            if (current != &s.unlit) {
                glUseProgram(s.unlit.id);
                glUniformMatrix4fv(s.unlit.viewProj, 1, GL_FALSE, viewProj.m.data());
                glUniform1i(s.unlit.tex, 0);
                glBindVertexArray(s.dynamicVao);
                glDisable(GL_CULL_FACE);
                current = &s.unlit;
            }
            BindTexture(s, s.unlit, t.texture);
            glDrawArrays(GL_TRIANGLES, t.firstVertex, t.vertexCount);
            ++stats.drawCalls;
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::RenderFrame() {
    State& s = *state;
    stats = {};
    window.RefreshSize();
    EnsureTargets(s, window.GetDrawableWidth(), window.GetDrawableHeight());
    if (++s.frameCounter % 120 == 0) CollectGarbage(s);

    for (const ParticleSystem* p : ParticleSystem::All().Items()) stats.particles += p->GetParticleCount();
    CollectMeshes(s);
    const Light* light = Light::Main();
    s.shadowOn = light && light->GetShadows() != LightShadows::None && light->GetShadowStrength() > 0;
    if (s.shadowOn) FitShadow(s, *light, Camera::Main());
    if (s.shadowOn && BuildShadowCasters(s, Camera::Main())) DrawShadowPass(s, stats);
    if (!s.shadowOn) s.shadowMapValid = false;

    // Render-texture cameras first, so screen cameras can show what they drew.
    s.cameras.assign(Camera::All().Items().begin(), Camera::All().Items().end());
    auto cameraLess = [](const Camera* a, const Camera* b) {
        if (static_cast<bool>(a->GetTargetTexture()) != static_cast<bool>(b->GetTargetTexture()))
            return static_cast<bool>(a->GetTargetTexture());
        return a->GetDepth() < b->GetDepth();
    };
    // Insertion sort: stable without the buffer std::stable_sort allocates, and there are only a few.
    for (std::size_t i = 1; i < s.cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameraLess(s.cameras[j], s.cameras[j - 1]); --j)
            std::swap(s.cameras[j], s.cameras[j - 1]);
    glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
    glViewport(0, 0, s.targetWidth, s.targetHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    s.opaqueCacheTaken = false;
    for (Camera* cam : s.cameras) DrawCamera(s, *cam, stats);
    glBindVertexArray(0);
    if (overlay) {
        overlay(s.targetWidth, s.targetHeight, [&s](const std::shared_ptr<Texture>& tex) -> unsigned {
            GpuTexture* g = UploadTexture(s, tex);
            // A render texture's first upload binds the default framebuffer.
            glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFbo);
            return g ? g->texture : s.whiteTexture;
        });
        glBindVertexArray(0);
        glUseProgram(0);
    }

    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
    glBlitFramebuffer(0, 0, s.targetWidth, s.targetHeight, 0, 0, s.targetWidth, s.targetHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.targetWidth, s.targetHeight, 0, 0, s.targetWidth, s.targetHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.frameDrawn = true;
    window.SwapBuffers();
}

std::optional<Image> GlRenderer::CaptureFrame() {
    State& s = *state;
    if (!s.frameDrawn) return std::nullopt;
    Image img;
    img.width = s.targetWidth;
    img.height = s.targetHeight;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(img.width) * img.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; images store the top row first.
    img.rgba.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.rgba.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(img.height - 1 - y) * stride, stride);
    return img;
}

}  // namespace engine
